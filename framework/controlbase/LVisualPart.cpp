/*
 * Turns part descriptors into drawable parts and answers drawing and hit-test colour queries for
 * them. FromDescriptor loads the image rectangle, with a double-density copy on denser screens,
 * and the mask, then builds the part and caches it in the descriptor. The constructor bakes any
 * colorizer that meets a bitmap, mask or gradient into one bitmap. Draw and GetColorAtPoint then
 * apply the same resize rule: stretch, tile or centre. A part with neither bitmap nor colorizer
 * throws on both.
 */
#include "framework/controlbase/LVisualPart.h"

#include "framework/renderer/ColorizerValues.h"
#include "framework/renderer/DisplayScale.h"
#include "framework/renderer/LBitmap.h"
#include "framework/renderer/LRenderer.h"
#include "framework/utilities/Exception.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

namespace Orvo
{

namespace
{

constexpr std::string_view VisualPartFile = "ControlBase\\VisualPart";
// Drawn sizes this close to the part's own size count as unscaled in GetColorAtPoint.
constexpr float SizeTolerance = 1.1920929e-6f;

LColor ToLColor(const ColorF& color)
{
    return {color.red, color.green, color.blue, color.alpha};
}

ColorizerValues ToColorizerValues(const LColorizer& colorizer)
{
    ColorizerValues values;
    // The kind is converted by its numeric value, so both enums must list their kinds in the same
    // order.
    values.kind = static_cast<ColorizerValues::Kind>(colorizer.kind);
    values.color = ToLColor(colorizer.color);
    values.endColor = ToLColor(colorizer.endColor);
    values.startX = colorizer.gradientStartX;
    values.startY = colorizer.gradientStartY;
    values.endX = colorizer.gradientEndX;
    values.endY = colorizer.gradientEndY;
    return values;
}

// "Name@2x.ext" beside "Name.ext": the picture drawn at twice the density.
StringW DenseFileName(const StringW& file)
{
    const std::wstring_view name(file.GetData(), static_cast<std::size_t>(file.GetLength()));
    const std::size_t dot = name.rfind(L'.');
    const std::size_t slash = name.find_last_of(L"/:");
    const std::size_t stemEnd =
        dot != std::wstring_view::npos && (slash == std::wstring_view::npos || dot > slash) ? dot
                                                                                            : name.size();
    std::wstring dense(name.substr(0, stemEnd));
    dense.append(L"@2x").append(name.substr(stemEnd));
    return StringW(dense.c_str());
}

RCPtr<LBitmap> LoadImage(const ImageReference& reference)
{
    if (reference.IsEmpty())
        return nullptr;
    const RCPtr<LBitmap> image = LBitmap::Load(reference.file);
    if (!image)
        return nullptr;
    const RCPtr<LBitmap> part =
        image->CreateSubBitmap(reference.x, reference.y, reference.width, reference.height);
    // Only a denser screen pays for decoding the denser copy.
    if (DisplayScale::Get() > 1.0)
    {
        constexpr std::int32_t Factor = 2;
        const RCPtr<LBitmap> dense = LBitmap::Load(DenseFileName(reference.file));
        // The dense copy is used only when it is exactly twice the whole picture's size. Its cut
        // is the part's source rectangle doubled, so a part at 10,4 of 16×8 takes 20,8 of 32×16.
        if (dense && dense->GetWidth() == image->GetWidth() * Factor &&
            dense->GetHeight() == image->GetHeight() * Factor)
            part->SetDenseVariant(
                dense->CreateSubBitmap(part->GetSourceRect().x * Factor, part->GetSourceRect().y * Factor,
                                       part->GetWidth() * Factor, part->GetHeight() * Factor),
                Factor);
    }
    return part;
}

bool HasAlpha(std::uint32_t argb)
{
    // Any nonzero alpha byte counts as visible.
    return (argb & 0xFF000000u) != 0;
}

} // namespace

// With a bitmap, its own size wins over the width and height passed in.
LVisualPart::LVisualPart(const StringW& name, const ConstRCPtr<LBitmap>& bitmap, std::int32_t width,
                         std::int32_t height, ResizeType resizeType, const ConstRCPtr<LColorizer>& colorizer,
                         float alphaModifier, const ConstRCPtr<LBitmap>& mask)
    : m_name(name), m_bitmap(bitmap), m_width(bitmap ? bitmap->GetWidth() : width),
      m_height(bitmap ? bitmap->GetHeight() : height), m_resizeType(resizeType), m_colorizer(colorizer),
      m_alphaModifier(alphaModifier)
{
    // A solid colorizer without bitmap or mask stays a fill whose colour is computed at draw time.
    if (m_colorizer && (m_bitmap || mask || m_colorizer->kind != LColorizer::Kind::Solid))
        m_bitmap = LBitmap::CreateColorizedPartBitmap(m_bitmap, mask, ToColorizerValues(*m_colorizer),
                                                      m_alphaModifier, m_width, m_height);
}

RCPtr<LVisualPart> LVisualPart::FromDescriptor(const RCPtr<LVisualPartDescriptor>& descriptor)
{
    // A cached part is returned as is, so later changes to the descriptor do not reach it.
    if (RCPtr<LVisualPart> cached(descriptor->bitmapCache); cached)
        return cached;
    ConstRCPtr<LBitmap> image = LoadImage(descriptor->image);
    // A named image that fails to load becomes a filled bitmap at least 1×1, so a width of 0
    // yields a 1-pixel part.
    if (!image && !descriptor->image.IsEmpty())
        image =
            LBitmap::CreateFilledBitmap(std::max(descriptor->width, 1), std::max(descriptor->height, 1), {});
    const RCPtr<LVisualPart> part =
        MakeRC<LVisualPart>(descriptor->name, image, descriptor->width, descriptor->height,
                            static_cast<ResizeType>(descriptor->resizeType), descriptor->colorizer,
                            descriptor->alphaModifier, LoadImage(descriptor->mask));
    descriptor->bitmapCache = part;
    return part;
}

LColor LVisualPart::GetFillColor() const
{
    // Requires a colorizer. Example: colour alpha 0.8 with modifier 0.5 gives 0.4.
    LColor color = ToLColor(m_colorizer->color);
    color.alpha *= m_alphaModifier;
    return color;
}

std::int32_t LVisualPart::Draw(LRenderer& renderer, float width, float height) const
{
    if (m_bitmap)
        return renderer.DrawBitmap(m_bitmap, {0, 0, RoundToInt(width), RoundToInt(height)}, m_resizeType);
    if (!m_colorizer)
        Throw<std::runtime_error>(ThrowSite{"Orvo::LVisualPart::Draw", VisualPartFile, 220});
    const LColor color = GetFillColor();
    // Written as a negated comparison so that a NaN alpha also skips the fill.
    if (!(color.alpha > 0.0f))
        return S_OK;
    RectL area{0, 0, RoundToInt(width), RoundToInt(height)};
    // Example: area 100×40 and part 20×10 give 40,15,20,10.
    if (m_resizeType == ResizeType::Center)
        area = {(area.width - m_width) / 2, (area.height - m_height) / 2, m_width, m_height};
    renderer.FillRect(area, color);
    return S_OK;
}

std::uint32_t LVisualPart::GetColorAtPoint(const PointL& point) const
{
    if (point.x < 0 || point.y < 0 || point.x >= m_width || point.y >= m_height)
        return NoColorARGB;
    if (m_bitmap)
        return m_bitmap->GetPixelARGB(point.x, point.y);
    if (!m_colorizer)
        Throw<std::runtime_error>(ThrowSite{"Orvo::LVisualPart::GetColorAtPoint", VisualPartFile, 93});
    return ToARGB(GetFillColor());
}

std::uint32_t LVisualPart::GetColorAtPoint(const PointF& point, float drawnWidth, float drawnHeight) const
{
    // The rounded point is checked against the part's own size.
    if (std::fabs(drawnWidth - static_cast<float>(m_width)) <= SizeTolerance &&
        std::fabs(drawnHeight - static_cast<float>(m_height)) <= SizeTolerance)
        return GetColorAtPoint(PointL{RoundToInt(point.x), RoundToInt(point.y)});
    if (point.x < 0.0f || point.y < 0.0f || point.x >= drawnWidth || point.y >= drawnHeight)
        return NoColorARGB;
    switch (m_resizeType)
    {
    case ResizeType::Tile:
        // A part without area shows nothing, however often it is repeated.
        if (m_width <= 0 || m_height <= 0)
            return NoColorARGB;
        // Example: a point at 65.6 rounds to 66, and with a part 30 wide this maps to column 6.
        return GetColorAtPoint(PointL{RoundToInt(point.x) % m_width, RoundToInt(point.y) % m_height});
    case ResizeType::Center:
        // Example: drawn 100 wide with a part 20 wide gives an offset of 40, so x 45 maps to
        // column 5.
        return GetColorAtPoint(
            PointL{RoundToInt(point.x - (drawnWidth - static_cast<float>(m_width)) / 2.0f),
                   RoundToInt(point.y - (drawnHeight - static_cast<float>(m_height)) / 2.0f)});
    case ResizeType::Stretch:
        return GetStretchedColor(point, drawnWidth, drawnHeight);
    }
    // Reached only for a resize type outside the three handled values.
    Throw<std::runtime_error>(ThrowSite{"Orvo::LVisualPart::GetColorAtPoint", VisualPartFile, 167});
}

std::uint32_t LVisualPart::GetStretchedColor(const PointF& point, float drawnWidth, float drawnHeight) const
{
    const float scaleX = static_cast<float>(m_width) / drawnWidth;
    const float scaleY = static_cast<float>(m_height) / drawnHeight;
    const float sourceX = scaleX * point.x;
    const float sourceY = scaleY * point.y;
    // Enlarged on both axes: the source coordinate is truncated. Example: a part 10 wide drawn 40
    // wide gives a scale of 0.25, so x 21 maps to 5.25 and then column 5.
    if (drawnWidth >= static_cast<float>(m_width) && drawnHeight >= static_cast<float>(m_height))
        return GetColorAtPoint(
            PointL{static_cast<std::int32_t>(sourceX), static_cast<std::int32_t>(sourceY)});
    // Shrunk: the pixel shown stands for several source pixels; any visible one makes it visible.
    const auto left = static_cast<std::int32_t>(std::floor(sourceX));
    const auto top = static_cast<std::int32_t>(std::floor(sourceY));
    // The max keeps at least one pixel on an axis that is enlarged. Example: a part 40 wide drawn
    // 10 wide gives a scale of 4, so x 2.5 scans columns 10 to 13. Columns are scanned in the
    // outer loop and rows in the inner one, and the first visible pixel found is returned.
    const auto right = static_cast<std::int32_t>(std::floor(sourceX + std::max(scaleX, 1.0f)));
    const auto bottom = static_cast<std::int32_t>(std::floor(sourceY + std::max(scaleY, 1.0f)));
    for (std::int32_t x = left; x < right; ++x)
        for (std::int32_t y = top; y < bottom; ++y)
            if (const std::uint32_t color = GetColorAtPoint(PointL{x, y}); HasAlpha(color))
                return color;
    return NoColorARGB;
}

} // namespace Orvo
