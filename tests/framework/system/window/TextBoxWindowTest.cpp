/*
 * Drives a real text box window through the desktop clipboard from both sides. The host builds a
 * clipboard on a notification distributor and gives it a callback that returns the current root
 * window. The fixture opens the window, stores its root window in the host and clicks the box to
 * focus it. Tests send edit requests through the distributor. A separate X11 selection client, on
 * its own thread, reads what the window offers or offers text for the window to paste.
 */
#include "framework/controls/LTextBox.h"
#include "framework/notification/LNotification.h"
#include "framework/notification/NotificationIds.h"
#include "framework/system/LClipboard.h"
#include "framework/utilities/StringConversion.h"
#include "tests/framework/system/SystemTestSkin.h"
#include "tests/framework/system/window/RealWindowTest.h"
#include "tests/support/X11Selection.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <thread>

namespace Orvo
{
namespace
{

using namespace std::chrono_literals;

// One text box of 200x24 at (20,20) in a 300x100 window; every slot a white field with black text.
std::string TextBoxWindowSkin()
{
    std::string list = "<LookList Name=\"TextBox\" NumLooks=\"12\">";
    for (int slot = 0; slot < 12; ++slot)
        list += "<Look Name=\"Field\" Index=\"" + std::to_string(slot) + "\"/>";
    return "<Orvo_Skin_Definitions><Colorizers>"
           "<Colorizer Name=\"White\" ColorType=\"SolidFill\" Color=\"0xFFFFFFFF\"/>"
           "<Colorizer Name=\"Black\" ColorType=\"SolidFill\" Color=\"0xFF000000\"/></Colorizers><Parts>"
           "<Part Name=\"White\" Width=\"8\" Height=\"8\" ResizeType=\"Tile\" ColorizerName=\"White\"/>"
           "<Part Name=\"Black\" Width=\"8\" Height=\"8\" ResizeType=\"Tile\" "
           "ColorizerName=\"Black\"/></Parts>"
           "<Looks><Look Name=\"Field\"><ClientPart Name=\"White\" OffsetLeft=\"0\" OffsetTop=\"0\" "
           "OffsetRight=\"0\" OffsetBottom=\"0\"/><TextProperties TextLeftRel=\"0\" TextLeftAbs=\"2\" "
           "TextRightRel=\"1\" TextRightAbs=\"-2\" TextHAlign=\"0\" TextTopRel=\"0\" TextTopAbs=\"0\" "
           "TextBottomRel=\"1\" TextBottomAbs=\"0\" TextVAlign=\"0.5\" TextForegroundPart=\"Black\"/></Look>"
           "</Looks><LookLists>" +
           list +
           "</LookList><LookList Name=\"Plain\" NumLooks=\"1\"><Look Name=\"Field\" Index=\"0\"/></LookList>"
           "</LookLists><Skins><Skin Name=\"TextBox\">"
           "<SubControl Class=\"Test.Control\" Name=\"editor\" XSizeAbs=\"300\" YSizeAbs=\"100\">"
           "<Skin Name=\"editor\" LookList=\"Plain\"/>"
           "<SubControl Class=\"Framework.TextBox\" Name=\"box\" XPositionAbs=\"20\" YPositionAbs=\"20\" "
           "XSizeAbs=\"200\" YSizeAbs=\"24\" TabStop=\"1\"><Skin Name=\"box\" LookList=\"TextBox\"/>"
           "</SubControl></SubControl></Skin></Skins></Orvo_Skin_Definitions>";
}

// The system tests' host with the text box, its skin and a clipboard on the real desktop whose
// edit requests go to the window the test opens.
class TextBoxWindowTestHost : public Orvo::Test::SystemTestHost
{
public:
    TextBoxWindowTestHost()
    {
        LControlFactory& factory = *GetHostFactory();
        factory.RegisterControlClass(LTextBox::ClassName, &LTextBox::Create);
        const std::string document = TextBoxWindowSkin();
        const std::span<const unsigned char> bytes(reinterpret_cast<const unsigned char*>(document.data()),
                                                   document.size());
        EXPECT_EQ(factory.LoadSkinsFromMemory(bytes, L"textbox.xml"), S_OK);
        factory.SetCurrentSkinIndex(factory.GetSkinCount() - 1);
        EXPECT_EQ(clipboard->Initialize(), S_OK);
    }
    ~TextBoxWindowTestHost() override { clipboard->ReleaseInternalReferences(); }

    IClipboard* GetClipboard() const override { return clipboard.Get(); }

    // Declared before clipboard: members are built in order, so requests and window already exist
    // when clipboard's initializer uses them.
    RCPtr<LNotificationDistributor> requests = MakeRC<LNotificationDistributor>();
    IRootWindow* window = nullptr;
    // The lambda reads window on every call, so the clipboard follows whatever SetUp stores later
    // and gets null after TearDown.
    RCPtr<LClipboard> clipboard = MakeRC<LClipboard>(requests.Get(), [this] { return window; });
};

class TextBoxWindowTest : public Orvo::Test::RealWindowTest
{
protected:
    void SetUp() override
    {
        RealWindowTest::SetUp();
        // OpenWindow can fail with a fatal assertion; the early return keeps the rest of SetUp
        // from touching a window that is not there.
        OpenWindow("text box window test", {100, 100, 300, 100}, L"editor");
        if (HasFatalFailure())
            return;
        // Handed to the host only now, because the clipboard's callback asks for the root window
        // and none exists before the window opens.
        m_host.window = m_window->GetRootWindow().Get();
        m_box = m_top->FindChild<LTextBox>(L"box");
        ASSERT_NE(m_box, nullptr);
        // A real pointer click on the box focuses it, and the key presses in the tests go to the
        // focused control.
        const PointL inside = ScreenPointOf(*m_box);
        ASSERT_TRUE(m_user.MoveTo(inside.x, inside.y));
        ASSERT_TRUE(m_user.Click(1));
        ASSERT_TRUE(RunUntil([&] { return m_box->HasFocus(); })) << "the click did not focus the text box";
    }
    void TearDown() override
    {
        // Cleared before the window is torn down, so the clipboard's callback never returns a
        // closed window.
        m_host.window = nullptr;
        RealWindowTest::TearDown();
    }

    void Request(const wchar_t* identifier)
    {
        m_host.requests->Distribute(LNotification::Create(identifier).Get());
    }

    // What another program reads from the clipboard, while this one answers it.
    std::optional<std::string> ReadAsAnotherProgram()
    {
        // The read runs on its own thread because this process owns the selection and can answer
        // the request only while its event loop runs; RunUntil keeps that loop going until the
        // reader is done.
        Orvo::Test::X11Selection reader;
        std::atomic<bool> done{false};
        std::optional<std::string> text;
        std::thread thread(
            [&]
            {
                text = reader.ReadClipboard(3s);
                done = true;
            });
        // If RunUntil gives up first, join still waits for ReadClipboard, which was given a
        // 3-second limit; join also makes the thread's write to text visible here.
        RunUntil([&] { return done.load(); });
        thread.join();
        return text;
    }

    TextBoxWindowTestHost m_host;
    LTextBox* m_box = nullptr;
};

TEST_F(TextBoxWindowTest, TypedTextIsCopiedToTheDesktop)
{
    for (const char* key : {"a", "b", "c"})
        ASSERT_TRUE(m_user.TapKey(key));
    // Keys arrive as desktop events, so the label changes only after events are pumped, which
    // RunUntil does while it waits.
    ASSERT_TRUE(RunUntil([&] { return Narrow(m_box->GetLabel()) == "abc"; })) << Narrow(m_box->GetLabel());
    // With Shift held, Home selects from the caret at the end back to the start, which covers all
    // three characters.
    ASSERT_TRUE(m_user.PressKey("Shift_L"));
    ASSERT_TRUE(m_user.TapKey("Home"));
    ASSERT_TRUE(m_user.ReleaseKey("Shift_L"));
    ASSERT_TRUE(RunUntil([&] { return m_box->GetSelectionLength() == 3; }));
    Request(Nid::EditCopyReq);
    EXPECT_EQ(ReadAsAnotherProgram(), std::optional<std::string>("abc"));
}

TEST_F(TextBoxWindowTest, TextOutsideAsciiSurvivesTheDesktopClipboardBothWays)
{
    // Set directly rather than typed, so no keyboard layout is needed; the reader then compares
    // UTF-8 bytes.
    m_box->SetText(L"Grüße, 東京");
    m_box->SetSelection(0, m_box->GetLabel().GetLength(), 0);
    Request(Nid::EditCopyReq);
    EXPECT_EQ(ReadAsAnotherProgram(), std::optional<std::string>("Grüße, 東京"));

    // Another client takes the clipboard with the two halves swapped, so text left over from the
    // copy above cannot pass the final check.
    Orvo::Test::X11Selection owner;
    ASSERT_TRUE(owner.OwnClipboard("東京, Grüße"));
    std::atomic<bool> stop{false};
    // Serve answers requests on its own thread until stop is set, so the paste below can be
    // answered while this thread is inside it.
    std::thread server([&] { owner.Serve(stop); });
    // The window hears that it lost the clipboard before it asks for the new text.
    const std::uint32_t before = Platform::Clipboard().GetChangeCount();
    RunUntil([&] { return Platform::Clipboard().GetChangeCount() != before; }, 2s);
    m_box->SetText(L"");
    Request(Nid::EditPasteReq);
    // Stopped only after the paste has returned, because the server must be running while the
    // window fetches the text.
    stop = true;
    server.join();
    EXPECT_EQ(Narrow(m_box->GetLabel()), "東京, Grüße");
}

} // namespace
} // namespace Orvo
