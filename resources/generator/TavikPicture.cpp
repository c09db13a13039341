// Draws the application skins' pictures at build time: "Tavik.png", cut into the parts of both
// skins, and "TavikDetailed.png", the detailed skin's background, each at a given scale (1 for
// ordinary screens, 2 for the high-density copies named "...@2x.png"); the application's icon;
// and "Gallery.png", the knob of the framework's gallery.
//
// Every piece lies at the rectangle its Part element in Skins.xml cuts out of the 512 x 512
// picture; the rest stays transparent. Pieces that a look tiles (the combo-box centre, the
// pop-up frame's edges and centre) are drawn so that they repeat without seams: they vary
// only across the tiling direction.
//
//   TavikPicture <Tavik.png> <TavikDetailed.png> <scale>
//   TavikPicture --icon <size> <out.png>   the application's icon, <size> pixels square
//   TavikPicture --gallery <out.png>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{

struct Rgb
{
    double r, g, b;
};

constexpr Rgb Hex(unsigned value)
{
    return {((value >> 16) & 0xFF) / 255.0, ((value >> 8) & 0xFF) / 255.0, (value & 0xFF) / 255.0};
}

void SetColor(cairo_t* cr, Rgb c, double alpha = 1.0)
{
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r)
{
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void VerticalGradient(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom)
{
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

// A 1-pixel line between pixel centres, so that it covers whole pixels.
void Line(cairo_t* cr, double x0, double y0, double x1, double y1, Rgb c, double alpha = 1.0)
{
    cairo_move_to(cr, x0 + 0.5, y0 + 0.5);
    cairo_line_to(cr, x1 + 0.5, y1 + 0.5);
    SetColor(cr, c, alpha);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// Runs draw with the origin at (x, y) and everything outside w x h clipped away, so no piece
// can spill into its neighbour.
template <class Draw> void Piece(cairo_t* cr, int x, int y, int w, int h, Draw draw)
{
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_clip(cr);
    draw();
    cairo_restore(cr);
}

void DrawKnob(cairo_t* cr, double cx, double cy, double radius, double angle, Rgb light, Rgb dark, Rgb edge,
              Rgb pointer)
{
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - radius / 3, cy - radius / 3, 0, cx, cy, radius);
    cairo_pattern_add_color_stop_rgb(p, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(p, 1, dark.r, dark.g, dark.b);
    cairo_arc(cr, cx, cy, radius - 0.5, 0, 2 * M_PI);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetColor(cr, edge);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);

    cairo_move_to(cr, cx + std::cos(angle) * radius * 0.25, cy + std::sin(angle) * radius * 0.25);
    cairo_line_to(cr, cx + std::cos(angle) * (radius - 2), cy + std::sin(angle) * (radius - 2));
    SetColor(cr, pointer);
    cairo_set_line_width(cr, 1.4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

// A combined XLR and quarter-inch input socket.
void DrawComboJack(cairo_t* cr, double cx, double cy)
{
    cairo_arc(cr, cx, cy, 10, 0, 2 * M_PI);
    SetColor(cr, Hex(0x1A1C20));
    cairo_fill(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, cy - 9, 0, cy + 9);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.70, 0.72, 0.75);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.42, 0.44, 0.47);
    cairo_arc(cr, cx, cy, 8.5, 0, 2 * M_PI);
    cairo_set_source(cr, p);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_pattern_destroy(p);
    cairo_arc(cr, cx, cy, 7.5, 0, 2 * M_PI);
    SetColor(cr, Hex(0x111215));
    cairo_fill(cr);
    for (double degrees : {90.0, 210.0, 330.0})
    {
        const double a = degrees * M_PI / 180;
        cairo_arc(cr, cx + std::cos(a) * 5.2, cy - std::sin(a) * 5.2, 1.1, 0, 2 * M_PI);
        SetColor(cr, Hex(0x45484E));
        cairo_fill(cr);
    }
    cairo_arc(cr, cx, cy, 2.6, 0, 2 * M_PI);
    SetColor(cr, Hex(0x5C6067));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// The device views' common ground: a graphite header for the product name and a light body of
// the given height, with the maker's mark and the product picture's shadow. Text and controls are
// drawn by the skin on top.
void DrawViewGround(cairo_t* cr, int h)
{
    constexpr int w = 324, header = 46;

    VerticalGradient(cr, header, h, Hex(0xF0F1F3), Hex(0xE2E4E8));
    cairo_rectangle(cr, 0, header, w, h - header);
    cairo_fill(cr);

    VerticalGradient(cr, 0, header, Hex(0x353A42), Hex(0x24272C));
    cairo_rectangle(cr, 0, 0, w, header);
    cairo_fill(cr);
    Line(cr, 0, 0, w - 1, 0, Hex(0x4A505A));
    Line(cr, 0, header - 1, w - 1, header - 1, Hex(0x17191C));
    Line(cr, 0, header, w - 1, header, Hex(0xFFFFFF), 0.7);

    // Maker's mark: three level bars in a rounded square, on the header's left.
    RoundedRect(cr, 12.5, 12.5, 21, 21, 4);
    SetColor(cr, Hex(0x7F93A8));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    const int bars[] = {7, 11, 15};
    for (int i = 0; i < 3; ++i)
    {
        cairo_rectangle(cr, 17 + 5 * i, 30 - bars[i], 3, bars[i]);
        SetColor(cr, Hex(0x9DB1C6));
        cairo_fill(cr);
    }

    // Soft ground shadow under the product picture (70..110, centred).
    cairo_save(cr);
    cairo_translate(cr, w / 2.0, 111);
    cairo_scale(cr, 74, 3.5);
    cairo_pattern_t* shadow = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(shadow, 0, 0, 0, 0, 0.22);
    cairo_pattern_add_color_stop_rgba(shadow, 1, 0, 0, 0, 0);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_set_source(cr, shadow);
    cairo_fill(cr);
    cairo_pattern_destroy(shadow);
    cairo_restore(cr);
}

// A settings card: white, with a 1-pixel border and a highlight along its top.
void DrawCard(cairo_t* cr, double x, double y, double w, double h)
{
    RoundedRect(cr, x + 0.5, y + 0.5, w, h, 4);
    SetColor(cr, Hex(0xF8F9FA));
    cairo_fill_preserve(cr);
    SetColor(cr, Hex(0xCDD1D7));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    Line(cr, x + 4, y + 1, x + w - 3, y + 1, Hex(0xFFFFFF));
}

// The default skin's device view, 324 x 200.
void DrawDeviceView(cairo_t* cr)
{
    DrawViewGround(cr, 200);
    // Settings card behind "panelDriverStandardProperties" (49..315 x 135..175).
    DrawCard(cr, 42, 129, 276, 48);
    // Divider between the sample-rate and buffer-size groups.
    Line(cr, 158, 137, 158, 170, Hex(0xDDE0E4));
}

// The detailed skin's device view, 324 x 330: one card behind "panelDriverStandardProperties"
// (14..310 x 135..295), its rows parted by dividers: rate and buffer size, clock source and its
// warnings, latencies.
void DrawDetailedView(cairo_t* cr)
{
    DrawViewGround(cr, 330);
    DrawCard(cr, 7, 129, 310, 170);
    Line(cr, 124, 137, 124, 170, Hex(0xDDE0E4));
    Line(cr, 14, 176, 310, 176, Hex(0xDDE0E4));
    Line(cr, 14, 221, 310, 221, Hex(0xDDE0E4));
}

// The product: a desktop audio interface seen from the front.
void DrawProduct(cairo_t* cr)
{
    RoundedRect(cr, 1.5, 2.5, 151, 35, 4);
    VerticalGradient(cr, 2, 38, Hex(0x4B5058), Hex(0x2D3035));
    cairo_fill_preserve(cr);
    SetColor(cr, Hex(0x1B1D21));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    Line(cr, 5, 3, 148, 3, Hex(0x737A84));

    DrawComboJack(cr, 19.5, 20.5);
    DrawComboJack(cr, 44.5, 20.5);

    const double gainAngle = -M_PI / 2 + 0.5;
    DrawKnob(cr, 69.5, 16.5, 6.5, gainAngle, Hex(0x4A4E55), Hex(0x1F2125), Hex(0x121315), Hex(0xE8EAED));
    DrawKnob(cr, 88.5, 16.5, 6.5, gainAngle - 0.9, Hex(0x4A4E55), Hex(0x1F2125), Hex(0x121315),
             Hex(0xE8EAED));
    for (double x : {69.5, 88.5})
    {
        cairo_arc(cr, x, 30.5, 1.6, 0, 2 * M_PI);
        SetColor(cr, Hex(0x7BC98A));
        cairo_fill(cr);
    }

    // Output meter: lit from the bottom.
    const Rgb ledOn[] = {Hex(0x7BC98A), Hex(0x7BC98A), Hex(0x7BC98A), Hex(0xE3B560), Hex(0xD9695F)};
    for (int i = 0; i < 5; ++i)
    {
        cairo_rectangle(cr, 102, 30 - 5 * i, 5, 3);
        SetColor(cr, ledOn[i], i < 3 ? 1.0 : 0.35);
        cairo_fill(cr);
    }

    DrawKnob(cr, 126.5, 20.5, 11.5, -M_PI / 2 - 0.6, Hex(0xE4E7EA), Hex(0x959BA3), Hex(0x50555C),
             Hex(0x3A3E44));

    // Power light and headphone socket.
    cairo_arc(cr, 146.5, 9.5, 1.6, 0, 2 * M_PI);
    SetColor(cr, Hex(0xA8CBEF));
    cairo_fill(cr);
    cairo_arc(cr, 146.5, 29.5, 3.5, 0, 2 * M_PI);
    SetColor(cr, Hex(0x8F959D));
    cairo_fill(cr);
    cairo_arc(cr, 146.5, 29.5, 1.8, 0, 2 * M_PI);
    SetColor(cr, Hex(0x111215));
    cairo_fill(cr);
}

void DrawSliderTrack(cairo_t* cr)
{
    RoundedRect(cr, 0.5, 4.5, 99, 3, 1.5);
    SetColor(cr, Hex(0xC3C8CF));
    cairo_fill_preserve(cr);
    SetColor(cr, Hex(0x979EA7));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    Line(cr, 2, 8, 97, 8, Hex(0xFFFFFF), 0.9);
}

void DrawSliderThumb(cairo_t* cr)
{
    RoundedRect(cr, 0.5, 0.5, 12, 11, 2.5);
    VerticalGradient(cr, 0, 12, Hex(0xFFFFFF), Hex(0xD9DDE2));
    cairo_fill_preserve(cr);
    SetColor(cr, Hex(0x838A94));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    for (int x : {4, 6, 8})
        Line(cr, x, 3, x, 8, Hex(0xA0A7B0));
}

struct ComboStyle
{
    Rgb faceTop, faceBottom, border, divider, arrow;
};

// One combo-box face, 27 x 20: left cap 0..3, centre 4..13 (tiled), arrow cap 14..26.
void DrawComboFace(cairo_t* cr, const ComboStyle& style)
{
    RoundedRect(cr, 0.5, 0.5, 26, 19, 3);
    VerticalGradient(cr, 0, 20, style.faceTop, style.faceBottom);
    cairo_fill_preserve(cr);
    SetColor(cr, style.border);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    Line(cr, 15, 4, 15, 15, style.divider);

    cairo_move_to(cr, 18, 8.5);
    cairo_line_to(cr, 21, 11.5);
    cairo_line_to(cr, 24, 8.5);
    SetColor(cr, style.arrow);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

// The pop-up frame, 82 x 74, cut into nine pieces by the looks: a white card with a 1-pixel
// border and a soft shadow below and to the right. Client insets are 10 left, top and right
// and 12 at the bottom, so the card sits inside those margins.
void DrawPopupFrame(cairo_t* cr)
{
    constexpr int w = 82, h = 74;
    constexpr double left = 4, top = 3, right = 76, bottom = 66;
    constexpr double shadowDx = 1, shadowDy = 2, shadowReach = 6, shadowAlpha = 0.20;

    // Shadow alpha depends only on the distance to the offset card, so the edge pieces stay
    // uniform along their tiling direction.
    // Written pixel by pixel in device space, which is the picture's scale times larger.
    cairo_surface_t* target = cairo_get_target(cr);
    cairo_surface_flush(target);
    unsigned char* pixels = cairo_image_surface_get_data(target);
    const int stride = cairo_image_surface_get_stride(target);
    double ox = 0, oy = 0;
    cairo_user_to_device(cr, &ox, &oy);
    double scale = 1, unused = 0;
    cairo_user_to_device_distance(cr, &scale, &unused);
    const int deviceWidth = static_cast<int>(std::lround(w * scale));
    const int deviceHeight = static_cast<int>(std::lround(h * scale));
    for (int y = 0; y < deviceHeight; ++y)
        for (int x = 0; x < deviceWidth; ++x)
        {
            const double px = (x + 0.5) / scale, py = (y + 0.5) / scale;
            const double dx = std::max({left + shadowDx - px, 0.0, px - (right + 1 + shadowDx)});
            const double dy = std::max({top + shadowDy - py, 0.0, py - (bottom + 1 + shadowDy)});
            const double d = std::hypot(dx, dy);
            const double falloff = std::max(0.0, 1.0 - d / shadowReach);
            const auto a = static_cast<unsigned char>(std::lround(255 * shadowAlpha * falloff * falloff));
            auto* pixel = reinterpret_cast<std::uint32_t*>(pixels + (static_cast<int>(oy) + y) * stride) +
                          static_cast<int>(ox) + x;
            *pixel = static_cast<std::uint32_t>(a) << 24; // premultiplied black
        }
    cairo_surface_mark_dirty(target);

    cairo_rectangle(cr, left, top, right - left + 1, bottom - top + 1);
    SetColor(cr, Hex(0xFFFFFF));
    cairo_fill(cr);
    cairo_rectangle(cr, left + 0.5, top + 0.5, right - left, bottom - top);
    SetColor(cr, Hex(0xA6ADB6));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// The application's icon: the interface's dark face with its gain knob, drawn on a 64-unit grid
// so that every size shows the same shapes.
void DrawIcon(cairo_t* cr, int size)
{
    const double scale = size / 64.0;
    cairo_scale(cr, scale, scale);
    RoundedRect(cr, 2, 6, 60, 52, 9);
    VerticalGradient(cr, 6, 58, Hex(0x4B5058), Hex(0x24272C));
    cairo_fill_preserve(cr);
    SetColor(cr, Hex(0x121315));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);

    cairo_pattern_t* p = cairo_pattern_create_radial(24, 24, 0, 32, 32, 20);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.55, 0.58, 0.62);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.12, 0.13, 0.15);
    cairo_arc(cr, 32, 32, 19, 0, 2 * M_PI);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);

    // The level arc around the knob, in the panel's blue.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_arc(cr, 32, 32, 23.5, 0.75 * M_PI, 1.9 * M_PI);
    SetColor(cr, Hex(0x9DB1C6));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_move_to(cr, 32 + std::cos(1.9 * M_PI) * 6, 32 + std::sin(1.9 * M_PI) * 6);
    cairo_line_to(cr, 32 + std::cos(1.9 * M_PI) * 16, 32 + std::sin(1.9 * M_PI) * 16);
    SetColor(cr, Hex(0xE8EAED));
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
}

int WritePng(cairo_surface_t* surface, const char* path)
{
    const cairo_status_t status = cairo_surface_write_to_png(surface, path);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS)
    {
        std::fprintf(stderr, "TavikPicture: cannot write %s: %s\n", path, cairo_status_to_string(status));
        return 1;
    }
    return 0;
}

int WriteIcon(const char* sizeText, const char* path)
{
    const int size = std::atoi(sizeText);
    if (size < 16 || size > 1024)
    {
        std::fprintf(stderr, "TavikPicture: icon size %s is not between 16 and 1024\n", sizeText);
        return 2;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GRAY);
    DrawIcon(cr, size);
    cairo_destroy(cr);
    return WritePng(surface, path);
}

// The gallery's knob: 16 frames of 32 x 32 in two rows of eight, the pointer turning through
// 270 degrees from lower left to lower right.
void DrawGallery(cairo_t* cr)
{
    constexpr int Frames = 16;
    for (int frame = 0; frame < Frames; ++frame)
    {
        const double angle = M_PI * (0.75 + 1.5 * frame / (Frames - 1));
        Piece(cr, (frame % 8) * 32, (frame / 8) * 32, 32, 32,
              [&] {
                  DrawKnob(cr, 16, 16, 14, angle, Hex(0xF4F6F8), Hex(0xA9B1BB), Hex(0x5F6670), Hex(0x1F4E8C));
              });
    }
}

// One picture file, drawn in skin units onto a surface the scale times larger, so that a
// high-density screen gets real detail rather than stretched pixels.
struct PictureWriter
{
    const char* path;
    int width;
    int height;
    void (*draw)(cairo_t*);

    bool Write(int scale) const
    {
        cairo_surface_t* surface =
            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width * scale, height * scale);
        cairo_t* cr = cairo_create(surface);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_GRAY);
        cairo_scale(cr, scale, scale);
        draw(cr);
        cairo_destroy(cr);
        return WritePng(surface, path) == 0;
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--icon") == 0)
        return WriteIcon(argv[2], argv[3]);
    if (argc == 3 && std::strcmp(argv[1], "--gallery") == 0)
        return PictureWriter{argv[2], 256, 64, DrawGallery}.Write(1) ? 0 : 1;
    const int scale = argc == 4 ? std::atoi(argv[3]) : 0;
    if (scale < 1 || scale > 4)
    {
        std::fprintf(stderr,
                     "usage: %s <Tavik.png> <TavikDetailed.png> <scale 1-4> | --icon <size> <out.png> | "
                     "--gallery <out.png>\n",
                     argv[0]);
        return 2;
    }
    constexpr int DetailedWidth = 324;
    constexpr int DetailedHeight = 330;
    const PictureWriter pictures[] = {
        {argv[1], 512, 512,
         [](cairo_t* cr)
         {
             Piece(cr, 0, 1, 100, 12, [&] { DrawSliderTrack(cr); });
             Piece(cr, 101, 1, 13, 12, [&] { DrawSliderThumb(cr); });
             Piece(cr, 0, 161, 82, 74, [&] { DrawPopupFrame(cr); });

             const ComboStyle closed{Hex(0xFFFFFF), Hex(0xECEEF1), Hex(0x9EA5AE), Hex(0xD5D9DE),
                                     Hex(0x555B63)};
             const ComboStyle open{Hex(0xE6E9ED), Hex(0xF6F7F9), Hex(0x6A88AD), Hex(0xC4CEDA), Hex(0x3C5A80)};
             const ComboStyle disabled{Hex(0xF6F7F8), Hex(0xF1F2F4), Hex(0xD0D4D9), Hex(0xE4E7EA),
                                       Hex(0xBCC1C8)};
             Piece(cr, 296, 0, 27, 20, [&] { DrawComboFace(cr, closed); });
             Piece(cr, 324, 0, 27, 20, [&] { DrawComboFace(cr, open); });
             Piece(cr, 352, 0, 27, 20, [&] { DrawComboFace(cr, disabled); });

             Piece(cr, 358, 200, 154, 40, [&] { DrawProduct(cr); });
             Piece(cr, 188, 312, 324, 200, [&] { DrawDeviceView(cr); });
         }},
        {argv[2], DetailedWidth, DetailedHeight,
         [](cairo_t* cr) { Piece(cr, 0, 0, DetailedWidth, DetailedHeight, [&] { DrawDetailedView(cr); }); }},
    };
    for (const PictureWriter& picture : pictures)
    {
        if (!picture.Write(scale))
            return 1;
    }
    return 0;
}
