#include "framework/platform/EventLoop.h"
#include "framework/platform/MessageBox.h"
#include "framework/platform/NativeWindow.h"
#include "framework/renderer/LFont.h"
#include "framework/renderer/LGLRenderer.h"
#include "tests/support/ReferenceImage.h"
#include "tests/support/RenderScenes.h"
#include "tests/support/ThrownMessage.h"
#include "tests/support/XvfbTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Orvo
{
namespace
{

using Testing::Black;
using Testing::ImageTolerance;
using Testing::MatchesReference;
using Testing::Pattern;
using Testing::Red;
using Testing::White;

// The same pictures as the 2D back-end's, drawn by Mesa's software GL and compared with the 2D
// references. Fills, bitmaps and clips land on the same whole pixels, so a channel may differ by
// 3 (GL and Cairo round blending differently); what may differ further is antialiasing, which
// only the edges of slanted lines, polygon outlines and glyphs show, at most 4% of the pixels of
// a scene with lines. A shape misplaced by one pixel, or a wrong colour, changes far more.
constexpr ImageTolerance ShapeTolerance{3, 0.04};
// Glyphs are rasterised by FreeType here and by Cairo there, hinted differently: only the
// text rows' pixels may differ, and those are under 12% of the picture.
constexpr ImageTolerance TextTolerance{48, 0.12};

constexpr const char* ReferenceFolder = "framework/renderer/reference";

class LGLRendererTest : public Test::XvfbTest
{
protected:
    static void SetUpTestSuite()
    {
        // Mesa's software rasteriser, whatever the machine's graphics.
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        XvfbTest::SetUpTestSuite();
    }

    void SetUp() override
    {
        XvfbTest::SetUp();
        m_boxes = std::make_unique<Platform::MessageBox::ScopedPresenter>(
            [this](const Platform::MessageBox::Request& request)
            {
                m_shown.push_back(request.text);
                return 1;
            });
        m_loop = std::make_unique<Platform::EventLoop>();
        Platform::WindowDescription description;
        description.title = "GL renderer test";
        description.client = {0, 0, WindowWidth, WindowHeight};
        description.openGl = true;
        std::string error;
        m_window = Platform::NativeWindow::Create(*m_loop, description, &error);
        ASSERT_NE(m_window, nullptr) << error;
        m_window->Show();
        m_renderer = RCPtr<LGLRenderer>(LRenderer::Create(0, m_window.get()));
        ASSERT_TRUE(m_renderer);
        ASSERT_EQ(m_renderer->InitRenderContextInfo({0, 0, WindowWidth, WindowHeight}, m_window.get(), m_info),
                  0);
        LFont::SetMeasurementRenderer(m_renderer.Get());
    }

    void TearDown() override
    {
        LFont::SetMeasurementRenderer(nullptr);
        m_info = nullptr;
        m_renderer = nullptr;
        m_window.reset();
        m_loop.reset();
        m_boxes.reset();
    }

    // One frame over the whole width x height target on a white background.
    RCPtr<LBitmap> Render(std::int32_t width, std::int32_t height, const std::function<void(LRenderer&)>& draw)
    {
        m_info->SetTargetRect({0, 0, width, height});
        m_info->SetUpdateRegion({{0, 0, width, height}});
        EXPECT_EQ(m_renderer->BeginDraw(m_info), 0);
        m_renderer->PushState({0, 0, 0, 0}, {0, 0, static_cast<double>(width), static_cast<double>(height)},
                              nullptr, false);
        m_renderer->FillRect({0, 0, width, height}, White);
        draw(*m_renderer);
        m_renderer->PopState();
        EXPECT_EQ(m_renderer->EndDraw(), 0);
        return m_renderer->CopyBackBuffer();
    }

    static constexpr int WindowWidth = 320;
    static constexpr int WindowHeight = 160;

    std::vector<std::string> m_shown;
    std::unique_ptr<Platform::MessageBox::ScopedPresenter> m_boxes;
    std::unique_ptr<Platform::EventLoop> m_loop;
    std::unique_ptr<Platform::NativeWindow> m_window;
    RCPtr<LGLRenderer> m_renderer;
    RCPtr<LRenderContextInfo> m_info;
};

TEST_F(LGLRendererTest, ReferenceScenesMatchThe2DBackEnd)
{
    const struct
    {
        const char* name;
        std::int32_t width;
        std::int32_t height;
        void (*draw)(LRenderer&);
        ImageTolerance tolerance;
    } scenes[] = {
        {"shapes", 220, 120, &Testing::DrawShapes, ShapeTolerance},
        {"clipping", 120, 80, &Testing::DrawClipping, ShapeTolerance},
        {"bitmaps", 260, 120, &Testing::DrawBitmaps, ShapeTolerance},
        {"colorized", 200, 64, &Testing::DrawColorized, ShapeTolerance},
        {"gradients", 200, 60, &Testing::DrawGradients, ShapeTolerance},
        {"text", 240, 100, &Testing::DrawTextRows, TextTolerance},
    };
    for (const auto& scene : scenes)
    {
        SCOPED_TRACE(scene.name);
        EXPECT_TRUE(MatchesReference(ReferenceFolder, scene.name, Render(scene.width, scene.height, scene.draw),
                                     scene.tolerance));
    }
    EXPECT_TRUE(m_shown.empty());
}

} // namespace
} // namespace Orvo
