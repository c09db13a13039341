/*
 * Each overload passes its object to the matching Cairo destroy function. CairoHandle's unique_ptr
 * calls the overload for its pointer type when it releases a non-null pointer, so each owned
 * reference is returned exactly once.
 */
#include "framework/renderer/CairoHandle.h"

#include <cairo.h>

namespace Orvo
{

void CairoRelease::operator()(cairo_t* context) const noexcept
{
    cairo_destroy(context);
}

void CairoRelease::operator()(cairo_surface_t* surface) const noexcept
{
    cairo_surface_destroy(surface);
}

void CairoRelease::operator()(cairo_pattern_t* pattern) const noexcept
{
    cairo_pattern_destroy(pattern);
}

void CairoRelease::operator()(cairo_path_t* path) const noexcept
{
    cairo_path_destroy(path);
}

void CairoRelease::operator()(cairo_font_face_t* face) const noexcept
{
    cairo_font_face_destroy(face);
}

void CairoRelease::operator()(cairo_scaled_font_t* font) const noexcept
{
    cairo_scaled_font_destroy(font);
}

void CairoRelease::operator()(cairo_font_options_t* options) const noexcept
{
    cairo_font_options_destroy(options);
}

} // namespace Orvo
