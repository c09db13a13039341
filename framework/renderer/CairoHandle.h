#pragma once

#include <memory>

struct _cairo;
struct _cairo_surface;
struct _cairo_pattern;
struct cairo_path;
struct _cairo_font_face;
struct _cairo_scaled_font;
struct _cairo_font_options;

namespace Orvo
{

// Gives one reference of a Cairo object back to Cairo. Declared without cairo.h, so that headers
// of the 2D back-end can hold Cairo objects while only its sources see Cairo itself.
struct CairoRelease
{
    void operator()(_cairo* context) const noexcept;
    void operator()(_cairo_surface* surface) const noexcept;
    void operator()(_cairo_pattern* pattern) const noexcept;
    void operator()(cairo_path* path) const noexcept;
    void operator()(_cairo_font_face* face) const noexcept;
    void operator()(_cairo_scaled_font* font) const noexcept;
    void operator()(_cairo_font_options* options) const noexcept;
};

// The 2D back-end's owners of Cairo objects: each holds one reference (or, for paths and font
// options, the object itself) and gives it back when it goes, also when a later step throws.
template <class T> using CairoHandle = std::unique_ptr<T, CairoRelease>;

using CairoContext = CairoHandle<_cairo>;
using CairoSurface = CairoHandle<_cairo_surface>;
using CairoPattern = CairoHandle<_cairo_pattern>;
using CairoPath = CairoHandle<cairo_path>;
using CairoFontFace = CairoHandle<_cairo_font_face>;
using CairoScaledFont = CairoHandle<_cairo_scaled_font>;
using CairoFontOptions = CairoHandle<_cairo_font_options>;

} // namespace Orvo
