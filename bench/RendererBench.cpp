// The device view's frame (324 x 200: background, product picture, three combo boxes, ten labels)
// drawn through the 2D renderer, cold and steady, and a one-rectangle update; each against the
// same drawing done with Cairo directly, which is the cost floor the framework adds to.
#include "framework/renderer/LFont.h"
#include "framework/renderer/LGDIRenderer.h"
#include "resources/EmbeddedResources.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstring>
#include <vector>

namespace
{

using namespace Orvo;

// The frame size used by every part, by FakeWindow's buffer and by the Cairo back buffer.
constexpr std::int32_t Width = 324;
constexpr std::int32_t Height = 200;

// The picture is addressed by a catalog path, so the catalog is registered first; each frame built
// calls this once.
RCPtr<LBitmap> EmbeddedPicture()
{
    ResourceCatalog::Register(EmbeddedResources());
    return LBitmap::Load(L"::Tavik.png");
}

// One image part of the frame: where it is cut from the picture and where it is drawn.
struct Part
{
    // In the picture's pixel coordinates.
    RectL source;
    // In the frame's coordinates; it also bounds the clip and the skip test in Draw.
    RectL destination;
    // How the source fills the destination when their sizes differ.
    ResizeType resizeType;
};

struct Label
{
    const wchar_t* text;
    PointL position;
};

std::vector<Part> FrameParts()
{
    // The background tiles a 324 x 200 source area over the whole frame; the second part has equal
    // source and destination sizes, so its stretch scales 1:1.
    std::vector<Part> parts{{{188, 312, 324, 200}, {0, 0, Width, Height}, ResizeType::Tile},
                            {{358, 200, 154, 40}, {160, 12, 154, 40}, ResizeType::Stretch}};
    for (int i = 0; i < 3; ++i)
    {
        // Rows at y 80, 110 and 140; each is a 4-wide left edge at x 190, a 10-wide middle tiled
        // over 103 pixels from x 194, and a 13-wide end at x 297, spanning 190 to 310.
        const std::int32_t y = 80 + 30 * i;
        parts.push_back({{296, 0, 4, 20}, {190, y, 4, 20}, ResizeType::Tile});
        parts.push_back({{300, 0, 10, 20}, {194, y, 103, 20}, ResizeType::Tile});
        parts.push_back({{310, 0, 13, 20}, {297, y, 13, 20}, ResizeType::Tile});
    }
    return parts;
}

// Each label is drawn in a fixed 90 x 16 box from its position, in both frames.
const std::vector<Label> FrameLabels{{L"Tavik", {12, 14}},          {L"Attached", {12, 34}},
                                     {L"Sample rate", {100, 84}},   {L"Buffer size", {100, 114}},
                                     {L"Clock source", {100, 144}}, {L"44100 Hz", {200, 84}},
                                     {L"256 samples", {200, 114}},  {L"Internal", {200, 144}},
                                     {L"Driver 1.4.2", {12, 176}},  {L"Streaming", {240, 176}}};

// Copies presented rectangles into a window-sized buffer, as the window layer does.
struct FakeWindow
{
    // Row-major 32-bit pixels with rows Width pixels long.
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(Width * Height);

    // The source offset steps stride bytes per row and 4 bytes per pixel; nothing is clipped, so
    // rect must lie within the frame. ComboRect copies 20 rows of 480 bytes.
    void Copy(const std::uint8_t* source, std::int32_t stride, const RectL& rect)
    {
        for (std::int32_t y = rect.y; y < rect.GetBottom(); ++y)
            std::memcpy(&pixels[static_cast<std::size_t>(y) * Width + rect.x],
                        source + y * stride + rect.x * 4, static_cast<std::size_t>(rect.width) * 4);
    }
};

class FrameworkFrame
{
public:
    FrameworkFrame()
    {
        // Fills info for a Width x Height target. The presenter then copies each back-buffer view
        // and rectangle it receives into window; the dynamic_cast throws if info is of another
        // type.
        renderer->InitRenderContextInfo({0, 0, Width, Height}, nullptr, info);
        dynamic_cast<LGDIRenderContextInfo&>(*info).SetPresenter(
            [this](const BackBufferView& view, const RectL& rect)
            { window.Copy(view.pixels, view.stride, rect); });
        // Sub-bitmaps are cut once, in the same order as parts, so Draw indexes both by i.
        for (const Part& part : parts)
            bitmaps.push_back(picture->CreateSubBitmap(part.source.x, part.source.y, part.source.width,
                                                       part.source.height));
    }

    // What the window bridge and the looks do: the root state, then one relative state per part
    // and label, skipping what lies outside the update rectangle.
    void Draw(const RectL& update)
    {
        // The region is passed as left, top, right and bottom, while clip below takes x, y, width
        // and height.
        info->SetUpdateRegion({{update.x, update.y, update.GetRight(), update.GetBottom()}});
        renderer->BeginDraw(info);
        const RectD clip{static_cast<double>(update.x), static_cast<double>(update.y),
                         static_cast<double>(update.width), static_cast<double>(update.height)};
        // The root state has an empty area and the update as its clip; each part and label then
        // pushes a state clipped to its own area and the update.
        renderer->PushState({0, 0, 0, 0}, clip, nullptr, false);
        for (std::size_t i = 0; i < parts.size(); ++i)
        {
            const RectL& d = parts[i].destination;
            const RectD area{static_cast<double>(d.x), static_cast<double>(d.y), static_cast<double>(d.width),
                             static_cast<double>(d.height)};
            // For ComboRect only the background and the first combo row's three pieces remain; the
            // picture (y 12 to 52) and the other rows miss it.
            if (IsEmpty(Intersect(area, clip)))
                continue;
            renderer->PushState(area, Intersect(area, clip), nullptr, true);
            // Drawn into the state's 0-based area at destination size, with the part's resize
            // type.
            renderer->DrawBitmap(bitmaps[i], {0, 0, d.width, d.height}, parts[i].resizeType);
            renderer->PopState();
        }
        for (const Label& label : FrameLabels)
        {
            // Labels are not measured; the fixed box both selects and clips them.
            const RectD area{static_cast<double>(label.position.x), static_cast<double>(label.position.y),
                             90.0, 16.0};
            if (IsEmpty(Intersect(area, clip)))
                continue;
            renderer->PushState(area, Intersect(area, clip), nullptr, true);
            renderer->DrawText(label.text, font, {0, 0}, {0, 0, 0, 1});
            renderer->PopState();
        }
        renderer->PopState();
        renderer->EndDraw();
    }

private:
    RCPtr<LBitmap> picture = EmbeddedPicture();
    ConstRCPtr<LFont> font = LFont::GetFont(L"Arial", 9.0f, 0);
    std::vector<Part> parts = FrameParts();
    std::vector<RCPtr<LBitmap>> bitmaps;
    // Each frame owns its renderer, so FullFrameColdCaches starts every iteration with a new one.
    RCPtr<LGDIRenderer> renderer = new LGDIRenderer();
    RCPtr<LRenderContextInfo> info;
    FakeWindow window;
};

// The same frame with Cairo alone: parts converted and pre-scaled once, text with one scaled font,
// a persistent back buffer, the update rectangle copied out.
class DirectCairoFrame
{
public:
    // All conversion and scaling happen once here, so Draw only places prepared surfaces.
    DirectCairoFrame()
    {
        const RCPtr<LBitmap> picture = EmbeddedPicture();
        for (const Part& part : FrameParts())
        {
            const RCPtr<LBitmap> piece =
                picture->CreateSubBitmap(part.source.x, part.source.y, part.source.width, part.source.height);
            // Cairo's ARGB32 format holds premultiplied alpha, so each pixel is rewritten with its
            // colour channels scaled by alpha.
            cairo_surface_t* source =
                cairo_image_surface_create(CAIRO_FORMAT_ARGB32, part.source.width, part.source.height);
            auto* data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(source));
            // The stride is in bytes; divided by 4 it indexes 32-bit pixels.
            const int stride = cairo_image_surface_get_stride(source) / 4;
            for (int y = 0; y < part.source.height; ++y)
                for (int x = 0; x < part.source.width; ++x)
                {
                    const std::uint32_t p = piece->GetPixelARGB(x, y);
                    const std::uint32_t a = p >> 24;
                    // Rounded scaling: alpha 128 on channel 255 gives (32640 + 127) / 255 = 128.
                    // Alpha 0 zeroes every channel.
                    const auto scale = [a](std::uint32_t c) { return (c * a + 127) / 255; };
                    data[y * stride + x] = a << 24 | scale((p >> 16) & 0xFF) << 16 |
                                           scale((p >> 8) & 0xFF) << 8 | scale(p & 0xFF);
                }
            // Required after writing the pixel data directly, before the surface is used as a
            // source.
            cairo_surface_mark_dirty(source);
            // The result has destination size. Stretch scales by destination over source; Tile
            // repeats the source unscaled, e.g. the 10-wide combo middle over 103 pixels.
            cairo_surface_t* scaled = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, part.destination.width,
                                                                 part.destination.height);
            cairo_t* cr = cairo_create(scaled);
            if (part.resizeType == ResizeType::Stretch)
                cairo_scale(cr, static_cast<double>(part.destination.width) / part.source.width,
                            static_cast<double>(part.destination.height) / part.source.height);
            cairo_set_source_surface(cr, source, 0, 0);
            // Nearest filtering copies source pixels without blending neighbours.
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
            if (part.resizeType == ResizeType::Tile)
                cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_REPEAT);
            cairo_paint(cr);
            cairo_destroy(cr);
            cairo_surface_destroy(source);
            // The scaled surface is owned by pieces and destroyed in the destructor.
            pieces.push_back({scaled, part.destination});
        }
        // The scaled font keeps its own reference to the face, and the options are destroyed after
        // it is created. The 12 x 12 matrix sets the glyph size, and the identity matrix matches
        // Draw's unscaled context.
        cairo_font_face_t* face =
            cairo_toy_font_face_create("Arial", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_matrix_t fontMatrix;
        cairo_matrix_t identity;
        cairo_matrix_init_scale(&fontMatrix, 12.0, 12.0);
        cairo_matrix_init_identity(&identity);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
        font = cairo_scaled_font_create(face, &fontMatrix, &identity, options);
        cairo_font_options_destroy(options);
        cairo_font_face_destroy(face);
        // Converted once and kept in FrameLabels order, so Draw indexes both by i.
        for (const Label& label : FrameLabels)
            labels.emplace_back(StringW(label.text).Convert().GetData());
    }
    ~DirectCairoFrame()
    {
        for (const Piece& piece : pieces)
            cairo_surface_destroy(piece.surface);
        cairo_scaled_font_destroy(font);
        cairo_surface_destroy(backBuffer);
    }
    DirectCairoFrame(const DirectCairoFrame&) = delete;
    DirectCairoFrame& operator=(const DirectCairoFrame&) = delete;

    void Draw(const RectL& update)
    {
        // The back buffer persists, and pixels outside the clip keep the previous frame. That is
        // why each benchmark draws the full frame once before timing.
        cairo_t* cr = cairo_create(backBuffer);
        // Affects the rectangle fills; text antialiasing comes from the scaled font's options.
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        cairo_rectangle(cr, update.x, update.y, update.width, update.height);
        cairo_clip(cr);
        for (const Piece& piece : pieces)
        {
            const RectL& d = piece.destination;
            // A half-open overlap test: a piece that only touches the update at an edge is
            // skipped.
            if (d.x >= update.GetRight() || d.GetRight() <= update.x || d.y >= update.GetBottom() ||
                d.GetBottom() <= update.y)
                continue;
            // The source is placed at the destination's origin, so filling the destination
            // rectangle paints exactly the prepared piece.
            cairo_set_source_surface(cr, piece.surface, d.x, d.y);
            cairo_rectangle(cr, d.x, d.y, d.width, d.height);
            cairo_fill(cr);
        }
        cairo_set_scaled_font(cr, font);
        cairo_set_source_rgb(cr, 0, 0, 0);
        for (std::size_t i = 0; i < labels.size(); ++i)
        {
            const PointL& p = FrameLabels[i].position;
            // For ComboRect only "44100 Hz" passes. "Sample rate" ends at x 190, the update's left
            // edge, so 190 <= 190 skips it.
            if (p.x >= update.GetRight() || p.x + 90 <= update.x || p.y >= update.GetBottom() ||
                p.y + 16 <= update.y)
                continue;
            cairo_save(cr);
            cairo_rectangle(cr, p.x, p.y, 90, 16);
            cairo_clip(cr);
            // The text's baseline sits 10 pixels below the box top.
            cairo_move_to(cr, p.x, p.y + 10);
            cairo_show_text(cr, labels[i].c_str());
            cairo_restore(cr);
        }
        cairo_destroy(cr);
        // Finishes pending drawing before window.Copy reads the image data directly.
        cairo_surface_flush(backBuffer);
        window.Copy(cairo_image_surface_get_data(backBuffer), cairo_image_surface_get_stride(backBuffer),
                    update);
    }

private:
    struct Piece
    {
        cairo_surface_t* surface;
        RectL destination;
    };
    std::vector<Piece> pieces;
    std::vector<std::string> labels;
    cairo_scaled_font_t* font = nullptr;
    // RGB24 still uses 4 bytes per pixel, matching FakeWindow::Copy's pixel step.
    cairo_surface_t* backBuffer = cairo_image_surface_create(CAIRO_FORMAT_RGB24, Width, Height);
    FakeWindow window;
};

constexpr RectL FullFrame{0, 0, Width, Height};
// The sample-rate combo box, as when its selection changes.
constexpr RectL ComboRect{190, 80, 120, 20};

// A new frame each iteration, so loading the picture, cutting the parts, and creating the renderer
// and context are timed along with the draw.
void FullFrameColdCaches(benchmark::State& state)
{
    for (auto _ : state)
    {
        FrameworkFrame frame;
        frame.Draw(FullFrame);
    }
}
BENCHMARK(FullFrameColdCaches)->Unit(benchmark::kMillisecond);

void FullFrameSteady(benchmark::State& state)
{
    // One untimed draw first, so the timed draws reuse what it set up.
    FrameworkFrame frame;
    frame.Draw(FullFrame);
    for (auto _ : state)
        frame.Draw(FullFrame);
}
BENCHMARK(FullFrameSteady)->Unit(benchmark::kMicrosecond);

void FullFrameDirectCairo(benchmark::State& state)
{
    DirectCairoFrame frame;
    frame.Draw(FullFrame);
    for (auto _ : state)
        frame.Draw(FullFrame);
}
BENCHMARK(FullFrameDirectCairo)->Unit(benchmark::kMicrosecond);

// After one full draw, each iteration redraws and copies only the combo row's 120 x 20 rectangle.
void SmallRectUpdate(benchmark::State& state)
{
    FrameworkFrame frame;
    frame.Draw(FullFrame);
    for (auto _ : state)
        frame.Draw(ComboRect);
}
BENCHMARK(SmallRectUpdate)->Unit(benchmark::kMicrosecond);

void SmallRectUpdateDirectCairo(benchmark::State& state)
{
    DirectCairoFrame frame;
    frame.Draw(FullFrame);
    for (auto _ : state)
        frame.Draw(ComboRect);
}
BENCHMARK(SmallRectUpdateDirectCairo)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
