/*
 * Lays out, draws and measures text with FreeType. One process-wide state (library, cache manager,
 * char-map cache, image cache) is counted by the renderers alive: the first sets it up and scans
 * the font files, the last tears it down and empties the tables. Faces are opened on demand by the
 * cache manager from the font-file tables, through face identifiers shifted by one. RenderText
 * walks the characters from startCount, asks the processor what each glyph needs, loads, measures
 * and rasterises only that, applies kerning and advances the pen. GetFontMetrics turns the size's
 * 26.6 fixed-point metrics into whole pixels, ascent negative.
 */
#include "framework/renderer/LFreetypeFontRenderer.h"

#include "framework/renderer/LFontFileInfo.h"
#include "framework/utilities/Result.h"
#include "framework/utilities/StringConversion.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_CACHE_H
#include FT_GLYPH_H

#include <algorithm>
#include <cstdint>

namespace Orvo
{

namespace
{

constexpr FT_UInt MaxFaces = 8;
constexpr FT_UInt MaxSizes = 16;
constexpr FT_ULong MaxBytes = 0x400000;
// Resolution handed to the scaler, so a size in points becomes points * 96 / 72 pixels: 12 points
// become 16.
constexpr FT_UInt DotsPerInch = 96;
// Fonts below this size are rasterised one bit per pixel.
constexpr float AntiAliasedFrom = 8.0f;

// Reached only through State(); each handle stays null when its creation failed, and LookupSize
// checks the manager for that.
struct FreetypeState
{
    // Font renderers alive: the first sets the state up, the last tears it down.
    int users = 0;
    FT_Library library = nullptr;
    FTC_Manager manager = nullptr;
    FTC_CMapCache charMaps = nullptr;
    FTC_ImageCache images = nullptr;
};

// A function-local static: built on first use and shared by every renderer.
FreetypeState& State()
{
    static FreetypeState state;
    return state;
}

// The cache manager's face identifiers are pointers that must not be null: the face identifier
// of the font files plus one.
FTC_FaceID ToFaceID(std::int32_t faceId)
{
    return reinterpret_cast<FTC_FaceID>(static_cast<std::intptr_t>(faceId) + 1);
}

// Cache-manager callback that opens a face the first time its identifier is asked for: it undoes
// ToFaceID's offset and opens face 0 of the file the tables name for it.
FT_Error RequestFace(FTC_FaceID faceId, FT_Library library, FT_Pointer, FT_Face* face)
{
    const auto id = static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(faceId) - 1);
    return FT_New_Face(library, Narrow(FontFilePath(id)).c_str(), 0, face);
}

// The font's size object, or null when FreeType cannot provide it.
FT_Size LookupSize(const LFont& font, FTC_FaceID faceId)
{
    FreetypeState& state = State();
    if (state.manager == nullptr)
        return nullptr;
    // Height in 26.6 fixed point with pixel 0 means points at x_res and y_res, and width 0 means
    // the same as the height; 10.5 points give 672.
    FTC_ScalerRec scaler{};
    scaler.face_id = faceId;
    scaler.width = 0;
    scaler.height = static_cast<FT_UInt>(font.GetSize() * 64.0f);
    scaler.pixel = 0;
    scaler.x_res = DotsPerInch;
    scaler.y_res = DotsPerInch;
    FT_Size size = nullptr;
    // Any non-zero FreeType error yields null.
    return FTC_Manager_LookupSize(state.manager, &scaler, &size) == 0 ? size : nullptr;
}

// Owns one FT_Glyph and frees it on destruction; copying is deleted so two owners never free the
// same glyph.
struct GlyphCopy
{
    FT_Glyph glyph = nullptr;

    GlyphCopy() = default;
    GlyphCopy(const GlyphCopy&) = delete;
    GlyphCopy& operator=(const GlyphCopy&) = delete;
    ~GlyphCopy()
    {
        if (glyph != nullptr)
            FT_Done_Glyph(glyph);
    }
};

// Rasterises the copy in the mode the size asks for, else the other one; false when neither works.
bool Rasterise(GlyphCopy& copy, bool antiAliased)
{
    // Each try renders a copy, so a failed conversion leaves the outline intact for the other
    // mode; on success the outline is freed and replaced by the bitmap glyph.
    for (const bool smooth : {antiAliased, !antiAliased})
    {
        FT_Glyph attempt = nullptr;
        // A failed copy gives up at once, without trying the other mode.
        if (FT_Glyph_Copy(copy.glyph, &attempt) != 0)
            return false;
        if (FT_Glyph_To_Bitmap(&attempt, smooth ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO, nullptr, 1) ==
            0)
        {
            FT_Done_Glyph(copy.glyph);
            copy.glyph = attempt;
            return true;
        }
        FT_Done_Glyph(attempt);
    }
    return false;
}

// An 8-bit coverage view of a rendered glyph: a one-bit image is expanded into its own buffer.
RCPtr<LPixelBuffer<std::uint8_t>> CoverageOf(const FT_Bitmap& bitmap)
{
    const auto width = static_cast<std::int32_t>(bitmap.width);
    const auto rows = static_cast<std::int32_t>(bitmap.rows);
    // A grey bitmap is handed over with its own buffer and pitch; only a one-bit image gets a new
    // buffer.
    if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY)
        return MakeRC<LPixelBuffer<std::uint8_t>>(bitmap.buffer, width, rows, bitmap.pitch);
    auto expanded = MakeRC<LPixelBuffer<std::uint8_t>>(width, rows);
    for (std::int32_t y = 0; y < rows; ++y)
    {
        const std::uint8_t* source = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        std::uint8_t* target = expanded->GetRow(y);
        // One-bit rows pack eight pixels per byte, highest bit first: pixel 10 is bit 0x20 of byte
        // 1; a set bit becomes full coverage 255.
        for (std::int32_t x = 0; x < width; ++x)
            target[x] = (source[x / 8] & (0x80u >> (x % 8))) != 0 ? 255 : 0;
    }
    return expanded;
}

} // namespace

LFreetypeFontRenderer::LFreetypeFontRenderer(const RCPtr<LGlyphProcessor>& processor)
    : LFontRenderer(processor)
{
    FreetypeState& state = State();
    // Only the renderer that finds no user (users was 0) sets up; later ones just count
    // themselves.
    if (state.users++ > 0)
        return;
    // The tables are filled before FreeType starts, and stay filled whether or not the steps below
    // succeed.
    ScanSystemFonts();
    // On a failed step the handle is nulled and setup stops; with no manager LookupSize returns
    // null, so metrics fail and RenderText returns 0.
    if (FT_Init_FreeType(&state.library) != 0)
    {
        state.library = nullptr;
        return;
    }
    if (FTC_Manager_New(state.library, MaxFaces, MaxSizes, MaxBytes, &RequestFace, nullptr, &state.manager) !=
        0)
    {
        state.manager = nullptr;
        return;
    }
    // The image cache is made only once the char-map cache exists.
    if (FTC_CMapCache_New(state.manager, &state.charMaps) == 0)
        FTC_ImageCache_New(state.manager, &state.images);
}

LFreetypeFontRenderer::~LFreetypeFontRenderer()
{
    FreetypeState& state = State();
    // Only the last renderer tears down; the manager, which holds the cached faces, is done before
    // the library it was made from.
    if (--state.users > 0)
        return;
    if (state.manager != nullptr)
        FTC_Manager_Done(state.manager);
    if (state.library != nullptr)
        FT_Done_FreeType(state.library);
    // Back to defaults, users included, so the next renderer sets everything up afresh and rescans
    // the font files.
    state = {};
    ClearFontFileTables();
}

std::int32_t LFreetypeFontRenderer::GetFontMetrics(const ConstRCPtr<LFont>& font, std::int32_t& height,
                                                   std::int32_t& ascent, std::int32_t& descent)
{
    const FT_Size size = LookupSize(*font, ToFaceID(LFontFileInfo::GetFileID(*font)));
    if (size == nullptr)
        return E_FAIL;
    const FT_Size_Metrics& metrics = size->metrics;
    // Metrics are 26.6 fixed point and >> 6 drops the fraction; FreeType's descender is negative,
    // so ascender 992 and descender -256 give ascent -15 and descent 4.
    ascent = -static_cast<std::int32_t>(metrics.ascender >> 6);
    descent = -static_cast<std::int32_t>(metrics.descender >> 6);
    // The larger of the line height and the em in pixels (points * 96 / 72), then at least the
    // ascent-to-descent span: 12 points with a 14-pixel line give 16, and a span of 19 raises it
    // to 19.
    height = std::max(static_cast<std::int32_t>(metrics.height >> 6),
                      static_cast<std::int32_t>(96.0f * font->GetSize() / 72.0f));
    if (height < descent - ascent)
        height = descent - ascent;
    return 0;
}

std::uint32_t LFreetypeFontRenderer::RenderText(const StringW& text, const ConstRCPtr<LFont>& font,
                                                LGlyphProcessor& processor, std::uint32_t startCount,
                                                float /*widthLimit*/, std::uint32_t flags)
{
    // GetFileID raises a runtime error when neither the font's family nor the system font's is
    // known.
    const FTC_FaceID faceId = ToFaceID(LFontFileInfo::GetFileID(*font));
    const FT_Size size = LookupSize(*font, faceId);
    if (size == nullptr)
        return 0;
    FreetypeState& state = State();
    const FT_Face face = size->face;
    const bool kerning = FT_HAS_KERNING(face);
    const bool antiAliased = font->GetSize() >= AntiAliasedFrom;

    processor.Begin(font, flags);
    LGlyphProcessor::SGlyph glyph;
    FT_UInt previous = 0;
    // Starts at startCount, so a text with nothing after startCount returns startCount unchanged.
    std::uint32_t consumed = startCount;
    const std::int32_t length = text.GetLength();
    for (std::int32_t position = static_cast<std::int32_t>(startCount); position < length; ++position)
    {
        consumed = static_cast<std::uint32_t>(position + 1);
        glyph.count = consumed;
        glyph.character = static_cast<std::uint32_t>(text.GetData()[position]);
        glyph.box = {};
        glyph.image = nullptr;
        // When the processor needs nothing, the glyph index already held in glyph is used and
        // nothing is loaded or measured.
        const std::uint32_t needs = processor.PrepareGlyph(glyph);
        FT_UInt index = glyph.glyphIndex;
        if (needs != 0)
            index = FTC_CMapCache_Lookup(state.charMaps, faceId, -1, glyph.character);
        if (index == 0)
            continue;

        GlyphCopy copy;
        if (needs != 0)
        {
            if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0 ||
                FT_Get_Glyph(face->glyph, &copy.glyph) != 0)
                continue;
            glyph.glyphIndex = index;
            // Both 26.6 advances share one word, x in the low half and y in the high half, each
            // cut to 16 bits: x 640 (10 pixels) and y 0 give 640.
            const auto advanceX = static_cast<std::uint32_t>(face->glyph->advance.x) & 0xFFFFu;
            const auto advanceY = static_cast<std::uint32_t>(face->glyph->advance.y) & 0xFFFFu;
            glyph.advance = advanceX | advanceY << 16;
        }
        if ((needs & (LGlyphProcessor::NeedBox | LGlyphProcessor::NeedImage)) != 0)
        {
            FT_BBox box;
            // Pixel box with y up in FreeType, negated into the text's y-down space and kept in 8
            // bits: yMax 11 becomes top -11.
            FT_Glyph_Get_CBox(copy.glyph, FT_GLYPH_BBOX_PIXELS, &box);
            glyph.box = {static_cast<std::int8_t>(box.xMin), static_cast<std::int8_t>(-box.yMax),
                         static_cast<std::int8_t>(box.xMax), static_cast<std::int8_t>(-box.yMin)};
        }
        if ((needs & LGlyphProcessor::NeedImage) != 0)
        {
            // A glyph that cannot be rasterised in either mode is skipped, pen unmoved.
            if (!Rasterise(copy, antiAliased))
                continue;
            // After Rasterise the copy holds a bitmap glyph, which is why the cast is valid.
            glyph.image = CoverageOf(reinterpret_cast<FT_BitmapGlyph>(copy.glyph)->bitmap);
        }
        if (kerning)
        {
            // Kerning between the previous glyph and this one moves the pen before drawing, cut to
            // whole pixels toward zero (-150 gives -2); on the first glyph of a kerning face a
            // negative left bound shifts the pen right instead.
            if (previous != 0)
            {
                FT_Vector delta{};
                FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &delta);
                glyph.penX += static_cast<float>(delta.x / 64);
            }
            else if (glyph.box.left < 0)
                glyph.penX -= glyph.box.left;
        }
        processor.ProcessGlyph(glyph);
        // The pen moves only after the processor has had the glyph; advances go from 26.6 to
        // pixels.
        glyph.penX += static_cast<float>(LGlyphProcessor::AdvanceX(glyph.advance)) / 64.0f;
        glyph.penY += static_cast<float>(LGlyphProcessor::AdvanceY(glyph.advance)) / 64.0f;
        // The coverage buffer is let go before copy frees its glyph at the end of the iteration.
        glyph.image = nullptr;
        previous = index;
    }
    // End pairs with Begin once per call, even when every character was skipped.
    processor.End();
    // The position after the last character examined: the text length whenever startCount is below
    // it.
    return consumed;
}

} // namespace Orvo
