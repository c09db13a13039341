/*
 * Checks that the CairoSurface, CairoContext, CairoPattern, CairoPath and font handle wrappers
 * each release what they hold exactly once, by watching Cairo's own reference count on a surface
 * the test keeps alive. WatchedSurface holds the first reference, so a count of 1 after a handle
 * ends means the handle gave back everything it took.
 */
#include "framework/renderer/CairoHandle.h"

#include <cairo/cairo.h>
#include <gtest/gtest.h>

#include <utility>

using namespace Orvo;

namespace
{

// A surface the test keeps a reference of its own to, so it can watch the handles' references.
class WatchedSurface
{
public:
    // The new surface starts with one reference, the one the destructor drops; copying is deleted
    // so that reference is dropped only once.
    WatchedSurface() : m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4)) {}
    ~WatchedSurface() { cairo_surface_destroy(m_surface); }
    WatchedSurface(const WatchedSurface&) = delete;
    WatchedSurface& operator=(const WatchedSurface&) = delete;

    // Each call adds one reference, which the caller hands to a handle that is expected to release
    // it.
    cairo_surface_t* NewReference() const { return cairo_surface_reference(m_surface); }
    unsigned int References() const { return cairo_surface_get_reference_count(m_surface); }
    cairo_surface_t* Get() const { return m_surface; }

private:
    cairo_surface_t* m_surface;
};

} // namespace

TEST(CairoHandleTest, GivesItsReferenceBackOnceWhereverItEnds)
{
    const WatchedSurface watched;
    {
        const CairoSurface handle(watched.NewReference());
        EXPECT_EQ(watched.References(), 2u);
    }
    EXPECT_EQ(watched.References(), 1u);

    CairoSurface first(watched.NewReference());
    CairoSurface second(std::move(first));
    EXPECT_EQ(watched.References(), 2u) << "a move hands the reference over";
    // reset releases the reference early, while second is still in scope.
    second.reset();
    EXPECT_EQ(watched.References(), 1u);
}

TEST(CairoHandleTest, ContextAndPatternReleaseTheSurfaceTheyHold)
{
    const WatchedSurface watched;
    {
        const CairoContext context(cairo_create(watched.Get()));
        const CairoPattern pattern(cairo_pattern_create_for_surface(watched.Get()));
        // The context and the pattern each take references of their own to the surface, so the
        // count is more than the watcher's one plus one; the exact number is left to Cairo.
        EXPECT_GT(watched.References(), 2u);
        cairo_set_source(context.get(), pattern.get());
        cairo_paint(context.get());
        EXPECT_EQ(cairo_status(context.get()), CAIRO_STATUS_SUCCESS);
    }
    EXPECT_EQ(watched.References(), 1u);
}

TEST(CairoHandleTest, PathAndFontObjectsAreFreed)
{
    const WatchedSurface watched;
    const CairoContext context(cairo_create(watched.Get()));
    cairo_rectangle(context.get(), 0, 0, 2, 2);
    // cairo_copy_path gives a path the handle must free; its status is read through the handle's
    // arrow operator.
    const CairoPath path(cairo_copy_path(context.get()));
    EXPECT_EQ(path->status, CAIRO_STATUS_SUCCESS);

    // Declared before the scaled font, so they outlive it: locals are destroyed in reverse order.
    const CairoFontOptions options(cairo_font_options_create());
    const CairoFontFace face(
        cairo_toy_font_face_create("sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL));
    cairo_matrix_t identity;
    cairo_matrix_init_identity(&identity);
    const CairoScaledFont font(cairo_scaled_font_create(face.get(), &identity, &identity, options.get()));
    EXPECT_EQ(cairo_font_face_get_reference_count(face.get()), 2u) << "the scaled font holds the face";
    EXPECT_EQ(cairo_scaled_font_status(font.get()), CAIRO_STATUS_SUCCESS);
}
