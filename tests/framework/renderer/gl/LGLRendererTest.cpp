#include "framework/renderer/LGLRenderer.h"
#include "framework/platform/EventLoop.h"
#include "framework/platform/MessageBox.h"
#include "framework/platform/NativeWindow.h"
#include "framework/renderer/LFont.h"
#include "framework/renderer/LFontFileInfo.h"
#include "framework/system/OSWindow.h"
#include "framework/utilities/StringConversion.h"
#include "tests/support/ReferenceImage.h"
#include "tests/support/RenderScenes.h"
#include "tests/support/ThrownMessage.h"
#include "tests/support/XvfbTest.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Orvo
{
namespace
{

using Testing::Black;

// Mesa's GL driver keeps what it allocates once per process; SDL unloads it before the sanitizer
// builds' leak check, which would leave those allocations without a name to match in
// tests/lsan.supp. Kept loaded, they keep the driver's name.
void KeepGLDriverLoaded()
{
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*)
        {
            if (std::strstr(info->dlpi_name, "_dri.so") != nullptr)
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}
using Testing::ImageTolerance;
using Testing::MatchesReference;
using Testing::Pattern;
using Testing::Red;
using Testing::White;

// The same pictures as the 2D back-end's, drawn by Mesa's software GL and compared with the 2D
// references. Fills, bitmaps and clips land on the same whole pixels, where a channel may differ
// by 3 at most (GL and Cairo round blended values differently). Beyond that only antialiasing may
// differ: GL smooths lines (the 2D back-end does not), which changes the edge pixels of the
// slanted lines and outlines (3% of the shapes scene), and filters scaled bitmaps linearly (the 2D
// back-end takes the nearest pixel), which changes the two stretched parts of the bitmaps scene
// (4% of it). A shape or part misplaced by one pixel, or a wrong colour, changes far more.
constexpr ImageTolerance ShapeTolerance{3, 0.04};
// Glyphs are rasterised by FreeType's own hinting here and by Cairo's slight hinting there: the
// glyph pixels of the three rows (5% of the picture) may differ; the boxes around them may not.
constexpr ImageTolerance TextTolerance{48, 0.08};

constexpr const char* ReferenceFolder = "framework/renderer/reference";

class LGLRendererTest : public Test::XvfbTest
{
protected:
    static void SetUpTestSuite()
    {
        // Mesa's software rasteriser, whatever the machine's graphics.
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        XvfbTest::SetUpTestSuite();
        // As the application names it: "Arial" is drawn in the system font's family.
        LFontFileInfo::SetSystemFontName(L"Liberation Sans");
    }

    static void TearDownTestSuite()
    {
        s_loop.reset();
        XvfbTest::TearDownTestSuite();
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
        if (!s_loop)
            s_loop = std::make_unique<Platform::EventLoop>();
        Platform::WindowDescription description;
        description.title = "GL renderer test";
        description.client = {0, 0, WindowWidth, WindowHeight};
        description.openGl = true;
        std::string error;
        m_window = Platform::NativeWindow::Create(*s_loop, description, &error);
        ASSERT_NE(m_window, nullptr) << error;
        m_window->Show();
        m_renderer = RCPtr<LGLRenderer>(LRenderer::Create(0, m_window.get()));
        ASSERT_TRUE(m_renderer);
        KeepGLDriverLoaded();
        ASSERT_EQ(
            m_renderer->InitRenderContextInfo({0, 0, WindowWidth, WindowHeight}, m_window.get(), m_info), 0);
        LFont::SetMeasurementRenderer(m_renderer.Get());
    }

    void TearDown() override
    {
        LFont::SetMeasurementRenderer(nullptr);
        m_info = nullptr;
        m_renderer = nullptr;
        m_window.reset();
        m_boxes.reset();
    }

    // One frame over the whole width x height target on a white background.
    RCPtr<LBitmap> Render(std::int32_t width, std::int32_t height,
                          const std::function<void(LRenderer&)>& draw)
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
    // One loop for the suite: SDL's video stays up between tests.
    static std::unique_ptr<Platform::EventLoop> s_loop;
    std::unique_ptr<Platform::NativeWindow> m_window;
    RCPtr<LGLRenderer> m_renderer;
    RCPtr<LRenderContextInfo> m_info;
};

std::unique_ptr<Platform::EventLoop> LGLRendererTest::s_loop;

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
        EXPECT_TRUE(MatchesReference(ReferenceFolder, scene.name,
                                     Render(scene.width, scene.height, scene.draw), scene.tolerance));
    }
    EXPECT_TRUE(m_shown.empty());
}

// Clip rectangles become GL scissor boxes counted from the window's bottom-left corner.
TEST_F(LGLRendererTest, ClipRectanglesBecomeScissorBoxes)
{
    const struct
    {
        RectD clip;
        RectL scissor;
    } cases[] = {
        {{0, 0, 0, 50}, {100, 0, 1, 1}},     // empty: a box outside the window
        {{-10, 0, 50, 20}, {0, 60, 40, 20}}, // left of the window: cut at x 0
        {{10, 70, 20, 20}, {10, 0, 20, 10}}, // below the window: cut at y 0
        {{5, 5, 10, 10}, {5, 65, 10, 10}},
    };
    m_info->SetTargetRect({0, 0, 100, 80});
    m_info->SetUpdateRegion({{0, 0, 100, 80}});
    m_renderer->BeginDraw(m_info);
    for (const auto& c : cases)
    {
        m_renderer->SetClipRect(c.clip);
        EXPECT_EQ(m_renderer->GetScissorBox(), c.scissor) << c.clip.x << "," << c.clip.width;
    }
    m_renderer->EndDraw();
}

TEST_F(LGLRendererTest, BitmapsAreTiledCentredAndStretchedFromOneTexture)
{
    const RCPtr<LBitmap> tile = Pattern(10, 10);
    const struct
    {
        RectL destination;
        ResizeType type;
        std::int32_t quads;
    } cases[] = {
        {{0, 0, 25, 25}, ResizeType::Tile, 9}, // three by three, the last cut at the edge
        {{0, 0, 10, 10}, ResizeType::Tile, 1}, // the source's own size: as Stretch
        {{0, 0, 10, 10}, ResizeType::Center, 1}, {{0, 0, 25, 25}, ResizeType::Center, 1},
        {{0, 0, 0, 25}, ResizeType::Tile, 0},
    };
    for (const auto& c : cases)
    {
        const std::int32_t before = m_renderer->GetCacheStatistics().quadsDrawn;
        Render(40, 40, [&](LRenderer& r) { r.DrawBitmap(tile, c.destination, c.type); });
        EXPECT_EQ(m_renderer->GetCacheStatistics().quadsDrawn - before, c.quads) << c.destination.width;
    }
    // Centred 10 x 10 in 25 x 25 at (0, 0) sits at (7, 7).
    const RCPtr<LBitmap> centred = Render(40, 40,
                                          [&](LRenderer& r) {
                                              r.DrawBitmap(tile, {0, 0, 25, 25}, ResizeType::Center);
                                          });
    EXPECT_EQ(centred->GetPixelARGB(6, 7), 0xFFFFFFFFu);
    EXPECT_NE(centred->GetPixelARGB(7, 7), 0xFFFFFFFFu);
    EXPECT_NE(centred->GetPixelARGB(16, 16), 0xFFFFFFFFu);
    EXPECT_EQ(centred->GetPixelARGB(17, 16), 0xFFFFFFFFu);

    // Parts cut from one image share its texture.
    const RCPtr<LBitmap> image = Pattern(40, 20);
    const std::int32_t made = m_renderer->GetCacheStatistics().texturesMade;
    Render(60, 30,
           [&](LRenderer& r)
           {
               r.DrawBitmap(image->CreateSubBitmap(0, 0, 20, 20), {0, 0, 20, 20}, ResizeType::Stretch);
               r.DrawBitmap(image->CreateSubBitmap(20, 0, 20, 20), {30, 0, 20, 20}, ResizeType::Stretch);
           });
    EXPECT_EQ(m_renderer->GetCacheStatistics().texturesMade, made + 1);
    EXPECT_EQ(m_shown.size(), 0u);
}

TEST_F(LGLRendererTest, KeptGeometryIsCompiledOnceUntilItChanges)
{
    PolylineF line({{0, 0}, {20, 10}, {30, 0}}, 1.0f);
    const auto draw = [&](LRenderer& r) { r.DrawPolyline(line, Black, {5, 5}, {1, 1}, true); };
    const RCPtr<LBitmap> first = Render(40, 20, draw);
    const std::int32_t compiled = m_renderer->GetCacheStatistics().listsCompiled;
    const RCPtr<LBitmap> replayed = Render(40, 20, draw);
    EXPECT_EQ(m_renderer->GetCacheStatistics().listsCompiled, compiled) << "the list is replayed";
    EXPECT_EQ(first->GetPixelARGB(25, 10), replayed->GetPixelARGB(25, 10));

    line.points = {{0, 10}, {30, 10}};
    line.changed = true;
    const RCPtr<LBitmap> changed = Render(40, 20, draw);
    EXPECT_EQ(m_renderer->GetCacheStatistics().listsCompiled, compiled + 1);
    EXPECT_FALSE(line.changed);
    EXPECT_EQ(changed->GetPixelARGB(20, 15), 0xFF000000u) << "the new line is drawn";

    // Not kept: drawn directly and its list released.
    Render(40, 20, [&](LRenderer& r) { r.DrawPolyline(line, Black, {5, 5}, {1, 1}, false); });
    EXPECT_EQ(m_renderer->GetCacheStatistics().lists, 0);
}

TEST_F(LGLRendererTest, UnusedTexturesArePurgedAfter7200Frames)
{
    const RCPtr<LBitmap> kept = Pattern(4, 4);
    const RCPtr<LBitmap> dropped = Pattern(4, 4);
    Render(10, 10,
           [&](LRenderer& r)
           {
               r.DrawBitmap(kept, {0, 0, 4, 4}, ResizeType::Stretch);
               r.DrawBitmap(dropped, {4, 4, 4, 4}, ResizeType::Stretch);
           });
    EXPECT_EQ(m_renderer->GetCacheStatistics().textures, 2);
    // The first purge takes nothing used since the start; the second what was not drawn since.
    m_info->SetUpdateRegion({{0, 0, 1, 1}});
    for (std::uint32_t frame = 0; frame < 2 * LGLRenderer::PurgeFrames + 2; ++frame)
    {
        m_renderer->BeginDraw(m_info);
        if (frame > LGLRenderer::PurgeFrames)
            m_renderer->DrawBitmap(kept, {0, 0, 4, 4}, ResizeType::Stretch);
        m_renderer->EndDraw();
    }
    EXPECT_EQ(m_renderer->GetCacheStatistics().textures, 1);
}

TEST_F(LGLRendererTest, BackBufferKeepsWhatTheUpdateRegionDoesNotCover)
{
    Render(50, 50, [](LRenderer& r) { r.FillRect({0, 0, 50, 50}, Red); });
    m_info->SetUpdateRegion({{0, 0, 10, 10}});
    m_renderer->BeginDraw(m_info);
    m_renderer->PushState({0, 0, 0, 0}, {0, 0, 10, 10}, nullptr, false);
    m_renderer->FillRect({0, 0, 50, 50}, Black);
    m_renderer->PopState();
    m_renderer->EndDraw();
    const RCPtr<LBitmap> frame = m_renderer->CopyBackBuffer();
    EXPECT_EQ(frame->GetPixelARGB(5, 5), 0xFF000000u);
    EXPECT_EQ(frame->GetPixelARGB(30, 30), 0xFFFF0000u);
}

TEST_F(LGLRendererTest, MeasuredTextHoldsWhatIsDrawn)
{
    const ConstRCPtr<LFont> font = LFont::GetFont(L"Arial", 16.0f, LFont::Bold);
    for (const wchar_t* text : {L"AVWAy", L"Tavik: attached", L"j"})
    {
        RectF extent;
        m_renderer->MeasureText(extent, text, font);
        const PointL position{10, 10};
        const RCPtr<LBitmap> frame =
            Render(200, 50, [&](LRenderer& r) { r.DrawText(text, font, position, Black); });
        RectL ink{200, 50, -200, -50};
        for (std::int32_t y = 0; y < 50; ++y)
            for (std::int32_t x = 0; x < 200; ++x)
                if (frame->GetPixelARGB(x, y) != 0xFFFFFFFFu)
                    ink = {std::min(ink.x, x), std::min(ink.y, y), std::max(ink.width, x + 1),
                           std::max(ink.height, y + 1)};
        // The measured box on the target: the baseline lies the font's ascent below the position.
        const float baseline = static_cast<float>(position.y - font->GetAscent());
        const float left = static_cast<float>(position.x) + extent.x;
        const float top = baseline + extent.y;
        SCOPED_TRACE(Narrow(StringW(text)));
        EXPECT_GE(static_cast<float>(ink.x), left);
        EXPECT_LE(static_cast<float>(ink.x), left + 2.0f);
        EXPECT_GE(static_cast<float>(ink.y), top);
        EXPECT_LE(static_cast<float>(ink.width), left + extent.width);
        EXPECT_GE(static_cast<float>(ink.width), left + extent.width - 4.0f);
        EXPECT_LE(static_cast<float>(ink.height), top + extent.height);
    }
}

TEST_F(LGLRendererTest, Failures)
{
    EXPECT_EQ(
        Orvo::Test::ThrownMessage<std::exception>(
            [&] {
                Render(10, 10, [](LRenderer& r) { r.DrawBitmap(nullptr, {0, 0, 1, 1}, ResizeType::Tile); });
            }),
        "Failed Result : ORVORESULT = 80070057 : Orvo::LGLRenderer::DrawBitmap : "
        "Renderer\\OpenGL\\GLRenderer : Line 1401");
    m_renderer->PopState();
    m_renderer->EndDraw();
    EXPECT_EQ(Orvo::Test::ThrownMessage<std::logic_error>(
                  [&]
                  {
                      Render(10, 10,
                             [](LRenderer& r) {
                                 r.DrawBitmap(Pattern(2, 2), {0, 0, 4, 4}, static_cast<ResizeType>(7));
                             });
                  }),
              "Logic Error : Invalid ResizeType passed to DrawBitmap! : Orvo::LGLRenderer::DrawBitmap : "
              "Renderer\\OpenGL\\GLRenderer : Line 1453");
    m_renderer->PopState();
    m_renderer->EndDraw();

    // A window not made for OpenGL cannot take the renderer's pixel format.
    Platform::WindowDescription description;
    description.client = {0, 0, 20, 20};
    const auto plain = Platform::NativeWindow::Create(*s_loop, description);
    ASSERT_NE(plain, nullptr);
    RCPtr<LRenderContextInfo> info;
    EXPECT_EQ(
        Orvo::Test::ThrownMessage<std::runtime_error>(
            [&] {
                m_renderer->InitRenderContextInfo({0, 0, 20, 20}, plain.get(), info);
            }),
        "Runtime Error : Orvo::LGLRenderer::InitRenderContextInfo : Renderer\\OpenGL\\GLRenderer : Line 461");
    EXPECT_EQ(m_shown, (std::vector<std::string>{"GL_ERROR_MESSAGE_SET_PIXEL_FORMATGL_ERROR_UPDATE_DRIVER"}));
}

// A window the GL renderer cannot start on is drawn by the 2D renderer after the error box.
TEST_F(LGLRendererTest, TheWindowFallsBackToThe2DRendererWhenOpenGLCannotStart)
{
    Platform::WindowDescription description;
    description.client = {0, 0, 40, 40};
    OSWindow window(Platform::NativeWindow::Create(*s_loop, description), 0);
    ASSERT_TRUE(window.GetRenderer());
    EXPECT_EQ(window.GetRenderer()->GetRendererKind(), 1);
    EXPECT_EQ(m_shown,
              (std::vector<std::string>{"GL_ERROR_MESSAGE_CHOOSE_PIXEL_FORMATGL_ERROR_UPDATE_DRIVER"}));
    window.Close();
}

} // namespace
} // namespace Orvo
