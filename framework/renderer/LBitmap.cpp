/*
 * Implements the framework bitmap: loading pictures by name through a shared upper-case name
 * table, building root bitmaps from pixel words, cutting sub-bitmaps that point at their root, and
 * making filled, gradient and tinted bitmaps. A root owns its m_pixels and handle, while a
 * sub-bitmap keeps only a source rectangle and its root. Every pixel read goes through
 * GetImageOwner to the root's buffer. The tint helpers rewrite a pixel's colour bytes and keep its
 * alpha byte.
 */
#include "framework/renderer/LBitmap.h"

#include "framework/renderer/GraphicsHandle.h"
#include "framework/renderer/LBitmapData.h"
#include "framework/renderer/PngCodec.h"
#include "framework/utilities/Exception.h"
#include "framework/utilities/ResourceCatalog.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace Orvo
{

namespace
{

constexpr std::string_view BitmapFile = "Utilities\\Graphics\\Bitmap";

// Keys are the names in upper case. Each entry holds a counted reference that the bitmap counts as
// internal, so the table alone never keeps a bitmap alive.
std::map<std::string, RCPtr<LBitmap>>& NameTable()
{
    static std::map<std::string, RCPtr<LBitmap>> s_table;
    return s_table;
}

// A name starting with "::" names an embedded resource: the rest is upper-cased and its dots and
// spaces become underscores, so "::Close Button.png" is looked up as CLOSE_BUTTON_PNG in the
// "GDIPLUS" group. Any other name is decoded from the file at that path.
std::optional<DecodedImage> DecodeName(const std::string& name)
{
    if (!name.starts_with("::"))
        return PngCodec::DecodeFile(name);
    std::string resourceName = StringU8(name.c_str() + 2).ToUpper().GetData();
    std::replace(resourceName.begin(), resourceName.end(), '.', '_');
    std::replace(resourceName.begin(), resourceName.end(), ' ', '_');
    const EmbeddedResource* resource = ResourceCatalog::Find("GDIPLUS", resourceName);
    if (resource == nullptr)
        return std::nullopt;
    return PngCodec::Decode({resource->data, resource->size});
}

// Where a pixel centre falls between the gradient's start (0) and end (1), padded beyond both.
double GradientPosition(const ColorizerValues& gradient, std::int32_t width, std::int32_t height, double x,
                        double y)
{
    // Start and end are fractions of the bitmap size. A linear gradient projects the pixel onto
    // the start-to-end vector, and other kinds use the pixel's distance from the start over the
    // vector's length. Example: linear from x 0 to x 1 on a width of 10 gives t = 0.25 at the
    // pixel centre 2.5.
    const double startX = gradient.startX * width;
    const double startY = gradient.startY * height;
    const double dx = gradient.endX * width - startX;
    const double dy = gradient.endY * height - startY;
    const double lengthSquared = dx * dx + dy * dy;
    // A zero-length gradient puts every pixel at the end colour.
    if (lengthSquared <= 0.0)
        return 1.0;
    const double t = gradient.kind == ColorizerValues::Kind::LinearGradient
                         ? ((x - startX) * dx + (y - startY) * dy) / lengthSquared
                         : std::hypot(x - startX, y - startY) / std::sqrt(lengthSquared);
    return std::clamp(t, 0.0, 1.0);
}

LColor Blend(const LColor& from, const LColor& to, double t)
{
    auto mix = [t](float a, float b) { return static_cast<float>(a + (b - a) * t); };
    return {mix(from.red, to.red), mix(from.green, to.green), mix(from.blue, to.blue),
            mix(from.alpha, to.alpha)};
}

std::uint8_t Channel(std::uint32_t argb, int shift)
{
    return static_cast<std::uint8_t>((argb >> shift) & 0xFF);
}

// channel / 255 × (1 − c) + tint, back to 0..255 as the skins' tint has always been computed.
std::uint32_t TintChannel(std::uint8_t channel, float coverage, float tint)
{
    // Adding 0.5 and truncating rounds halves upward. Example: channel 200, coverage 0.25, tint
    // 0.25 (red 1) gives (0.784 × 0.75 + 0.25) × 255 + 0.5 = 214.25, so 214. The clamp holds an
    // overshooting tint at 255.
    const double value = (channel / 255.0 * (1.0 - coverage) + tint) * 255.0 + 0.5;
    return static_cast<std::uint32_t>(std::clamp(std::trunc(value), 0.0, 255.0));
}

std::uint32_t TintPixel(std::uint32_t pixel, const LColor& color, float coverage)
{
    // Each colour byte gets the colour channel scaled by coverage as its tint, so coverage 0
    // leaves the pixel as it was and coverage 1 replaces it with the colour.
    return (pixel & 0xFF000000u) | TintChannel(Channel(pixel, 16), coverage, color.red * coverage) << 16 |
           TintChannel(Channel(pixel, 8), coverage, color.green * coverage) << 8 |
           TintChannel(Channel(pixel, 0), coverage, color.blue * coverage);
}

} // namespace

// A hit returns the bitmap already in the table, so a name loaded twice is decoded once. On a
// miss, the decoded picture becomes a new root. Its key is stored so ReleaseInternalReferences can
// find the entry, and the table's reference is marked internal right after insertion.
RCPtr<LBitmap> LBitmap::Load(const StringW& name)
{
    const std::string utf8 = name.Convert().GetData();
    std::string key = StringU8(utf8.c_str()).ToUpper().GetData();
    auto& table = NameTable();
    if (auto found = table.find(key); found != table.end())
        return found->second;

    std::optional<DecodedImage> decoded = DecodeName(utf8);
    if (!decoded)
        return nullptr;
    RCPtr<LBitmap> bitmap = CreateFromPixels(decoded->width, decoded->height, std::move(decoded->pixels));
    bitmap->m_name = name;
    bitmap->m_tableKey = key;
    table.emplace(std::move(key), bitmap);
    bitmap->AddInternalReference();
    return bitmap;
}

HRESULT LBitmap::ReleaseInternalReferences()
{
    // Only bitmaps that entered the table have a key, so sub-bitmaps and made bitmaps skip this.
    if (!m_tableKey.empty())
    {
        // The table's entry is the last reference besides the one being released: leave the table.
        RemoveInternalReference();
        // The extracted node drops its reference when entry leaves the block, after the internal
        // mark is gone. Emptying m_tableKey makes a second call leave the table alone.
        const auto entry = NameTable().extract(std::exchange(m_tableKey, std::string()));
    }
    return LRefCountedObject::ReleaseInternalReferences();
}

RCPtr<LBitmap> LBitmap::CreateFromPixels(std::int32_t width, std::int32_t height,
                                         std::vector<std::uint32_t> pixels)
{
    RCPtr<LBitmap> bitmap(new LBitmap());
    bitmap->m_source = {0, 0, width, height};
    bitmap->m_pixels = std::move(pixels);
    // Negative sizes count as 0, and the buffer is cut or zero-padded to exactly width × height
    // words. A 2 × 3 bitmap given 4 words gets two zero words at the end.
    bitmap->m_pixels.resize(static_cast<std::size_t>(std::max(width, 0)) *
                            static_cast<std::size_t>(std::max(height, 0)));
    bitmap->m_handle = NewGraphicsHandle();
    return bitmap;
}

RCPtr<LBitmap> LBitmap::CreateSubBitmap(std::int32_t x, std::int32_t y, std::int32_t width,
                                        std::int32_t height) const
{
    RCPtr<LBitmap> bitmap(new LBitmap());
    // x and y are relative to this bitmap's own rectangle, so a cut at (5, 5) from a sub-bitmap at
    // (10, 10) starts at (15, 15) of the image. Parts outside the image read as 0.
    if (width <= 0 || height <= 0)
        bitmap->m_source = m_source;
    else
        bitmap->m_source = {m_source.x + x, m_source.y + y, width, height};
    // m_root always names the root itself, never an intermediate sub-bitmap, so owner lookups take
    // one step. The handle, table key and dense variant keep their defaults.
    bitmap->m_root = m_root ? m_root : ConstRCPtr<LBitmap>(this);
    bitmap->m_name = m_name;
    return bitmap;
}

std::vector<std::uint32_t> LBitmap::CopySourcePixels() const
{
    // Reading through GetPixelARGB means parts of the rectangle outside the image come out as 0.
    std::vector<std::uint32_t> pixels;
    pixels.reserve(static_cast<std::size_t>(std::max(m_source.width, 0)) *
                   static_cast<std::size_t>(std::max(m_source.height, 0)));
    for (std::int32_t y = 0; y < m_source.height; ++y)
        for (std::int32_t x = 0; x < m_source.width; ++x)
            pixels.push_back(GetPixelARGB(x, y));
    return pixels;
}

void LBitmap::SetDenseVariant(const ConstRCPtr<LBitmap>& dense, std::int32_t factor)
{
    m_dense = dense;
    // Without a dense variant, the factor is held at 1 whatever was passed.
    m_denseFactor = dense ? factor : 1;
}

RCPtr<LBitmap> LBitmap::Duplicate() const
{
    return CreateFromPixels(m_source.width, m_source.height, CopySourcePixels());
}

std::uint32_t LBitmap::GetPixelARGB(std::int32_t x, std::int32_t y) const
{
    const LBitmap& owner = GetImageOwner();
    // The sum is widened to 64 bits so an offset plus a coordinate cannot overflow. Bounds are the
    // whole image's, not this rectangle's, so coordinates past the rectangle read neighbouring
    // image pixels.
    const std::int64_t imageX = std::int64_t{x} + m_source.x;
    const std::int64_t imageY = std::int64_t{y} + m_source.y;
    if (imageX < 0 || imageY < 0 || imageX >= owner.m_source.width || imageY >= owner.m_source.height)
        return 0;
    return owner.m_pixels[static_cast<std::size_t>(imageY * owner.m_source.width + imageX)];
}

LColor LBitmap::GetPixel(std::int32_t x, std::int32_t y) const
{
    return FromARGB(GetPixelARGB(x, y));
}

RCPtr<LBitmapData> LBitmap::Lock() const
{
    // Covers the whole root image, not this bitmap's rectangle.
    return MakeRC<LBitmapData>(ConstRCPtr<LBitmap>(&GetImageOwner()));
}

HRESULT LBitmap::SavePng(const StringW& path) const
{
    // Only this bitmap's rectangle is written.
    const DecodedImage image{m_source.width, m_source.height, CopySourcePixels()};
    return PngCodec::EncodeFile(path.Convert().GetData(), image) ? S_OK : E_FAIL;
}

RCPtr<LBitmap> LBitmap::CreateFilledBitmap(std::int32_t width, std::int32_t height, const LColor& color)
{
    if (width <= 0 || height <= 0)
        Throw<std::runtime_error>(ThrowSite{"Orvo::LBitmap::CreateFilledBitmap", BitmapFile, 320});
    return CreateFromPixels(
        width, height,
        std::vector<std::uint32_t>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                                   ToARGB(color)));
}

RCPtr<LBitmap> LBitmap::CreateGradientFilledBitmap(std::int32_t width, std::int32_t height,
                                                   const ColorizerValues& gradient)
{
    // Solid colours go through CreateFilledBitmap instead, as CreateColorizedBitmap does.
    if (width <= 0 || height <= 0 || gradient.kind == ColorizerValues::Kind::Solid)
        Throw<std::domain_error>(ThrowSite{"Orvo::LBitmap::CreateGradientFilledBitmap", BitmapFile, 355});
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
        {
            // Sampling is at pixel centres, so column 0 sits at 0.5.
            const double t = GradientPosition(gradient, width, height, x + 0.5, y + 0.5);
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                   static_cast<std::size_t>(x)] = ToARGB(Blend(gradient.color, gradient.endColor, t));
        }
    return CreateFromPixels(width, height, std::move(pixels));
}

RCPtr<LBitmap> LBitmap::CreateColorizedBitmap(const ColorizerValues& colorizer, float alphaModifier,
                                              std::int32_t width, std::int32_t height)
{
    if (width <= 0 || height <= 0)
        Throw<std::runtime_error>(ThrowSite{"Orvo::LBitmap::CreateColorizedBitmap", BitmapFile, 291});
    if (colorizer.IsGradient())
    {
        // The modifier scales both end colours' alpha, so 0.5 halves the opacity of the whole
        // gradient.
        ColorizerValues faded = colorizer;
        faded.color.alpha *= alphaModifier;
        faded.endColor.alpha *= alphaModifier;
        return CreateGradientFilledBitmap(width, height, faded);
    }
    LColor color = colorizer.color;
    color.alpha *= alphaModifier;
    return CreateFilledBitmap(width, height, color);
}

void LBitmap::ApplyColorizer(const RCPtr<LBitmap>& bitmap, const ColorizerValues* colorizer,
                             float alphaModifier)
{
    // Only a root bitmap may be tinted: its pixels are its own, never an image shared with others.
    if (!bitmap || colorizer == nullptr || bitmap->m_root)
        Throw<std::runtime_error>(ThrowSite{"Orvo::LBitmap::ApplyColorizer", BitmapFile, 367});
    std::vector<std::uint32_t>& pixels = bitmap->m_pixels;
    if (!colorizer->IsGradient())
    {
        // For a solid colour, coverage is the colour's alpha times the modifier, the same for
        // every pixel.
        const float coverage = colorizer->color.alpha * alphaModifier;
        for (std::uint32_t& pixel : pixels)
            pixel = TintPixel(pixel, colorizer->color, coverage);
        return;
    }
    // A gradient tints each pixel with the gradient's colour at that pixel.
    const RCPtr<LBitmap> tint =
        CreateGradientFilledBitmap(bitmap->GetWidth(), bitmap->GetHeight(), *colorizer);
    for (std::size_t i = 0; i < pixels.size(); ++i)
    {
        const LColor color = FromARGB(tint->m_pixels[i]);
        pixels[i] = TintPixel(pixels[i], color, color.alpha * alphaModifier);
    }
}

RCPtr<LBitmap> LBitmap::CreateColorizedPartBitmap(const ConstRCPtr<LBitmap>& image,
                                                  const ConstRCPtr<LBitmap>& mask,
                                                  const ColorizerValues& colorizer, float alphaModifier,
                                                  std::int32_t width, std::int32_t height)
{
    if (image && mask)
        Throw<std::domain_error>(ThrowSite{"Orvo::LBitmap::ApplyColorizer", BitmapFile, 433});
    // Duplicate yields a new root, which ApplyColorizer accepts. Width and height matter only when
    // neither image nor mask is given.
    const ConstRCPtr<LBitmap>& source = image ? image : mask;
    if (!source)
        return CreateColorizedBitmap(colorizer, alphaModifier, width, height);
    RCPtr<LBitmap> copy = source->Duplicate();
    ApplyColorizer(copy, &colorizer, alphaModifier);
    return copy;
}

} // namespace Orvo
