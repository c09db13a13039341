/*
 * Places a look's parts inside its size and draws them clipped to the update region.
 * InitFromDescriptor creates the client, non-client and text-foreground parts and a text object
 * from the descriptor. Layout then computes the client rectangle, one rectangle per non-client
 * part in the same order as the parts, and the text box; SetSize reruns Layout when the size
 * changes. Drawing goes through GetVisitedRects, which narrows the update region to the optional
 * draw region, and DrawPart, which pushes one render state per visited rectangle. GetColorAtPoint
 * samples the non-client parts first, then the overlay, then the client part.
 */
#include "framework/controlbase/LLook.h"

#include "framework/controlbase/ScopedRenderState.h"
#include "framework/renderer/LBitmap.h"
#include "framework/renderer/LRenderer.h"
#include "framework/utilities/Exception.h"

#include <algorithm>
#include <cmath>

namespace Orvo
{

namespace
{

constexpr std::string_view LookFile = "ControlBase\\Look";

std::int32_t ClampToRange(std::int32_t value, std::int32_t high)
{
    // Clamps to [0, high]; a negative high gives 0, since the outer max runs last.
    return std::max(0, std::min(value, high));
}

RectD ToRectD(const RectL& rect)
{
    return {static_cast<double>(rect.x), static_cast<double>(rect.y), static_cast<double>(rect.width),
            static_cast<double>(rect.height)};
}

RectD MoveBy(const RectD& rect, double dx, double dy)
{
    return {rect.x + dx, rect.y + dy, rect.width, rect.height};
}

bool IsVisible(std::uint32_t argb)
{
    return (argb & 0xFF000000u) != 0;
}

// A docked edge sits at its offset from that edge of the look, and an undocked one lies the part's
// size away from the opposite edge; an axis docked on neither side centres the part. For a
// 100-wide look and a 20-wide part, docking only the right edge at -5 gives x 75 to 95, no
// horizontal edge gives 40 to 60, and both edges stretch the part and ignore its width.
RectL PlaceDockedPart(const LDockedPart& docked, std::int32_t width, std::int32_t height)
{
    const DockingRecord& docking = docked.docking;
    const bool hasLeft = (docking.edges & DockingRecord::EdgeLeft) != 0;
    const bool hasTop = (docking.edges & DockingRecord::EdgeTop) != 0;
    const bool hasRight = (docking.edges & DockingRecord::EdgeRight) != 0;
    const bool hasBottom = (docking.edges & DockingRecord::EdgeBottom) != 0;
    const std::int32_t partWidth = docking.hasWidth ? docking.width : docked.part->width;
    const std::int32_t partHeight = docking.hasHeight ? docking.height : docked.part->height;

    std::int32_t left = hasLeft ? docking.left : 0;
    std::int32_t top = hasTop ? docking.top : 0;
    std::int32_t right = hasRight ? width + docking.right : width;
    std::int32_t bottom = hasBottom ? height + docking.bottom : height;
    if (!hasLeft)
        left = right - partWidth;
    if (!hasTop)
        top = bottom - partHeight;
    if (!hasRight)
        right = left + partWidth;
    if (!hasBottom)
        bottom = top + partHeight;
    if (!hasLeft && !hasRight)
    {
        left = (width - partWidth) / 2;
        right = left + partWidth;
    }
    if (!hasTop && !hasBottom)
    {
        top = (height - partHeight) / 2;
        bottom = top + partHeight;
    }
    return {left, top, right - left, bottom - top};
}

} // namespace

void LLook::InitFromDescriptor(const RCPtr<LLookDescriptor>& descriptor, bool wrap,
                               const ConstRCPtr<LFont>& font)
{
    m_descriptor = descriptor;
    m_textForeground = nullptr;
    m_text = nullptr;
    if (descriptor->hasTextProperties)
    {
        const TextProperties& properties = descriptor->text;
        if (properties.foregroundPart)
            m_textForeground = LVisualPart::FromDescriptor(properties.foregroundPart);
        m_text = MakeRC<LFontText>(StringW(), font);
        m_text->SetHAlign(properties.hAlign);
        m_text->SetVAlign(properties.vAlign);
        m_text->SetWrap(wrap);
    }
    // A client docking without a part draws nothing, but Layout still takes its offsets.
    const RCPtr<LDockedPart>& client = descriptor->clientPart;
    m_clientPart = client && client->part ? LVisualPart::FromDescriptor(client->part) : nullptr;
    m_nonClientParts.clear();
    // Parts are pushed in descriptor order, so index i matches the rectangle Layout computes for
    // the same entry.
    for (const LDockedPart* docked : descriptor->nonClientParts)
        m_nonClientParts.push_back(LVisualPart::FromDescriptor(docked->part));
    Layout();
}

bool LLook::SetSize(std::int32_t width, std::int32_t height)
{
    if (width == m_width && height == m_height)
        return false;
    m_width = width;
    m_height = height;
    Layout();
    return true;
}

void LLook::Layout()
{
    if (!m_descriptor)
        return;
    // The client offsets apply whatever the client's edge flags say; without a client part they
    // are all 0 and the client fills the look. A 100-wide look with left 4 and right -4 gives x 4
    // and width 92, and the clamps keep the rectangle inside the look.
    DockingRecord offsets;
    if (m_descriptor->clientPart)
        offsets = m_descriptor->clientPart->docking;
    const std::int32_t left = ClampToRange(offsets.left, m_width);
    const std::int32_t top = ClampToRange(offsets.top, m_height);
    m_clientRect = {left, top, ClampToRange(m_width + offsets.right - left, m_width - left),
                    ClampToRange(m_height + offsets.bottom - top, m_height - top)};

    m_nonClientRects.clear();
    for (const LDockedPart* docked : m_descriptor->nonClientParts)
        m_nonClientRects.push_back(PlaceDockedPart(*docked, m_width, m_height));

    if (!m_text)
        return;
    const TextProperties& text = m_descriptor->text;
    const auto width = static_cast<float>(m_width);
    const auto height = static_cast<float>(m_height);
    // Each text edge is an absolute offset plus a fraction of the look's size: in a 200-wide look,
    // left 10 + 0 and right -10 + 1 give x 10 and box width 180. The box size is rounded but the
    // position is truncated.
    const float x0 = static_cast<float>(text.leftAbs) + text.leftRel * width;
    const float y0 = static_cast<float>(text.topAbs) + text.topRel * height;
    const float x1 = static_cast<float>(text.rightAbs) + text.rightRel * width;
    const float y1 = static_cast<float>(text.bottomAbs) + text.bottomRel * height;
    m_text->SetBoxSize(RoundToInt(x1 - x0), RoundToInt(y1 - y0));
    m_textPosition = {static_cast<std::int32_t>(x0), static_cast<std::int32_t>(y0)};
}

bool LLook::SetText(const StringW& text)
{
    return m_text ? m_text->SetText(text) : true;
}

bool LLook::SetFont(const ConstRCPtr<LFont>& font)
{
    return m_text ? m_text->SetFont(font) : true;
}

void LLook::SetOverlayImage(const ConstRCPtr<LBitmap>& bitmap, ResizeType resizeType, bool replaceClient)
{
    if (!bitmap)
    {
        m_overlay = nullptr;
        return;
    }
    // The overlay part takes the bitmap's own size and is drawn over the client rectangle with the
    // given resize type.
    m_overlay = MakeRC<LVisualPart>(StringW(), bitmap, bitmap->GetWidth(), bitmap->GetHeight(), resizeType,
                                    nullptr, 1.0f, nullptr);
    m_overlayReplacesClient = replaceClient;
}

void LLook::SetDrawRegion(std::vector<RectL> region)
{
    m_drawRegion = std::move(region);
}

void LLook::ClearDrawRegion()
{
    m_drawRegion.clear();
}

RectL LLook::GetTextRect() const
{
    if (!m_text)
        return {};
    return {m_textPosition.x, m_textPosition.y, m_text->GetBoxWidth(), m_text->GetBoxHeight()};
}

std::uint32_t LLook::GetColorAtPoint(const PointL& point) const
{
    // The point is in look coordinates; each part is sampled relative to its own rectangle and
    // size.
    auto colorIn = [&point](const LVisualPart& part, const RectL& rect)
    {
        return part.GetColorAtPoint(
            PointF{static_cast<float>(point.x - rect.x), static_cast<float>(point.y - rect.y)},
            static_cast<float>(rect.width), static_cast<float>(rect.height));
    };
    // The first colour with non-zero alpha wins, but the client part's colour is returned even
    // when it is fully transparent.
    for (std::size_t i = 0; i < m_nonClientParts.size(); ++i)
        if (const std::uint32_t color = colorIn(*m_nonClientParts[i], m_nonClientRects[i]); IsVisible(color))
            return color;
    if (m_overlay)
        if (const std::uint32_t color = colorIn(*m_overlay, m_clientRect); IsVisible(color))
            return color;
    if (m_clientPart)
        return colorIn(*m_clientPart, m_clientRect);
    return NoColorARGB;
}

std::vector<RectD> LLook::GetVisitedRects(const LRenderer& renderer,
                                          std::span<const RectL> updateRegion) const
{
    std::vector<RectD> visited;
    if (m_drawRegion.empty())
    {
        for (const RectL& rect : updateRegion)
            visited.push_back(ToRectD(rect));
        return visited;
    }
    // The draw region is in look coordinates and the update region in renderer coordinates, so
    // each allowed rectangle is moved by the origin before intersecting. Every overlapping pair
    // adds one rectangle.
    const PointD& origin = renderer.GetOrigin();
    for (const RectL& allowed : m_drawRegion)
        for (const RectL& rect : updateRegion)
            if (const RectD both = Intersect(MoveBy(ToRectD(allowed), origin.x, origin.y), ToRectD(rect));
                !IsEmpty(both))
                visited.push_back(both);
    return visited;
}

void LLook::DrawPart(LRenderer& renderer, const LVisualPart& part, const RectL& rect,
                     const std::vector<RectD>& visited) const
{
    const RectD area = ToRectD(rect);
    for (const RectD& target : visited)
    {
        // Moving the visited rectangle back by the origin puts it in look coordinates so it can
        // clip against the part's rectangle. Rectangles outside the renderer's clip are skipped.
        const RectD clip = Intersect(area, MoveBy(target, -renderer.GetOrigin().x, -renderer.GetOrigin().y));
        if (IsEmpty(clip) || IsEmpty(Intersect(clip, renderer.GetClipRect())))
            continue;
        renderer.PushState(area, clip, nullptr, true);
        // Pops the state pushed above at the end of each pass, so every visited rectangle draws
        // the part once with its own clip.
        const ScopedRenderState pop(renderer);
        part.Draw(renderer, static_cast<float>(rect.width), static_cast<float>(rect.height));
    }
}

void LLook::DrawNonClientParts(LRenderer& renderer, std::span<const RectL> updateRegion) const
{
    const std::vector<RectD> visited = GetVisitedRects(renderer, updateRegion);
    for (std::size_t i = 0; i < m_nonClientParts.size(); ++i)
        DrawPart(renderer, *m_nonClientParts[i], m_nonClientRects[i], visited);
}

void LLook::DrawClientPart(LRenderer& renderer, std::span<const RectL> updateRegion) const
{
    const std::vector<RectD> visited = GetVisitedRects(renderer, updateRegion);
    // A replacing overlay stops the client part from being drawn; otherwise the overlay is drawn
    // over it.
    if (m_clientPart && !(m_overlay && m_overlayReplacesClient))
        DrawPart(renderer, *m_clientPart, m_clientRect, visited);
    if (m_overlay)
        DrawPart(renderer, *m_overlay, m_clientRect, visited);
}

void LLook::DrawLabelText(LRenderer& renderer, std::span<const RectL> updateRegion,
                          const PointD& scrollOffset) const
{
    if (!m_text)
        return;
    const RectL textRect = GetTextRect();
    const RectD textArea = ToRectD(textRect);
    const RectD lookArea{0.0, 0.0, static_cast<double>(m_width), static_cast<double>(m_height)};
    for (const RectD& target : GetVisitedRects(renderer, updateRegion))
    {
        const RectD clip =
            Intersect(textArea, MoveBy(target, -renderer.GetOrigin().x, -renderer.GetOrigin().y));
        if (IsEmpty(clip) || IsEmpty(Intersect(clip, renderer.GetClipRect())))
            continue;
        // The state frames the whole look with the clip in the text box; DrawLines pushes the text
        // box itself on top of it.
        renderer.PushState(lookArea, clip, nullptr, true);
        const ScopedRenderState pop(renderer);
        if (m_textForeground && m_textForeground->GetBitmap())
            Throw<std::domain_error>("Bitmap fill for text foreground part not yet implemented.",
                                     ThrowSite{"Orvo::LLook::DrawLabelText", LookFile, 286});
        // Text is drawn only with a foreground part that has a colorizer.
        if (!m_textForeground || !m_textForeground->GetColorizer())
            continue;
        DrawLines(renderer, textRect, scrollOffset);
    }
}

void LLook::DrawLines(LRenderer& renderer, const RectL& textRect, const PointD& scrollOffset) const
{
    const RectD textArea = ToRectD(textRect);
    renderer.PushState(textArea, textArea, nullptr, true);
    const ScopedRenderState pop(renderer);
    // One colour serves all the text, sampled at the foreground part's origin.
    const LColor color = FromARGB(m_textForeground->GetColorAtPoint(PointL{0, 0}));
    const std::int32_t count = m_text->GetLineCount();
    for (std::int32_t i = 0; i < count; ++i)
    {
        const RectF& line = m_text->GetLineRect(i);
        // Line rectangles are relative to the text box; the scroll offset shifts them and the
        // result is rounded to whole pixels.
        renderer.DrawText(m_text->GetLine(i), m_text->GetFont(),
                          RoundPoint({line.x - scrollOffset.x, line.y - scrollOffset.y}), color);
    }
}

std::int32_t LLook::GetTextHeightForWidth(std::int32_t width) const
{
    // All three text measures are 0 or empty without a text object.
    return m_text ? m_text->GetHeightForWidth(width) : 0;
}

std::int32_t LLook::GetNaturalTextWidth() const
{
    return m_text ? m_text->GetNaturalWidth() : 0;
}

SizeL LLook::GetTextBounds() const
{
    return m_text ? m_text->GetBounds() : SizeL{};
}

} // namespace Orvo
