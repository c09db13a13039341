/*
 * Tests LClipboard against a fake desktop clipboard that counts changes and keeps one text, and
 * against an editing control that logs the operations it is asked to perform. The fixture builds
 * the clipboard on a notification distributor. It hands it a callback that reports m_active as the
 * active root window and gives it ownership of the fake desktop, keeping a raw pointer for the
 * tests. The tests check when GetData returns the very object given to SetData and when it reads
 * the desktop instead, how a non-text object appears on the desktop, and which edit requests on
 * the distributor reach a focused control.
 */
#include "framework/system/LClipboard.h"

#include "framework/controlbase/LControl.h"
#include "framework/notification/LNotification.h"
#include "framework/notification/NotificationIds.h"
#include "framework/utilities/StringConversion.h"
#include "tests/framework/controlbase/ControlTestHost.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace Orvo
{
namespace
{

using Orvo::Test::FakeRootWindow;

// The desktop's clipboard as other programs would change it.
class FakeDesktop : public Platform::Clipboard
{
public:
    std::uint32_t GetChangeCount() const override { return changes; }
    bool HasText() const override { return text.has_value(); }
    std::optional<std::string> GetText() const override { return text; }
    // A write from the clipboard itself: it advances the change count like any other copy, and
    // also bumps sets, which only these writes touch.
    bool SetText(const std::string& value) override
    {
        ++changes;
        ++sets;
        text = value;
        return true;
    }

    // Stands for another program's copy: the count moves and the text is replaced, or removed with
    // nullopt, while sets is left alone.
    void OtherProgramCopies(std::optional<std::string> value)
    {
        ++changes;
        text = std::move(value);
    }

    std::uint32_t changes = 7;
    int sets = 0;
    std::optional<std::string> text;
};

// A control that edits and writes down the operations it is asked to do.
class EditingControl : public LControl
{
public:
    EditingControl() : LControl(nullptr, L"editor") {}

    bool SupportsEditing() const override { return supports; }
    // Delete arrives as operation 0 (see the last case of the edit test), so it still passes the
    // non-negative check.
    bool IsEditPossible(std::int32_t operation) override { return possible && operation >= 0; }
    HRESULT PerformEdit(std::int32_t operation) override
    {
        performed.push_back(operation);
        return S_OK;
    }

    bool supports = true;
    bool possible = true;
    std::vector<std::int32_t> performed;
};

class LClipboardTest : public ::testing::Test
{
protected:
    LClipboardTest()
    {
        auto desktop = std::make_unique<FakeDesktop>();
        m_desktop = desktop.get();
        // The lambda reads m_active on every call, so a test picks the active window just by
        // assigning that member; the clipboard takes ownership of the desktop, which is why
        // m_desktop was copied out first.
        m_clipboard = MakeRC<LClipboard>(
            m_distributor.Get(), [this] { return m_active; }, std::move(desktop));
        EXPECT_EQ(m_clipboard->Initialize(), S_OK);
    }
    // Runs before the members are destroyed, while the distributor the clipboard was built on
    // still exists.
    ~LClipboardTest() override { m_clipboard->ReleaseInternalReferences(); }

    static RCPtr<LClipboardText> Text(const char* text) { return MakeRC<LClipboardText>(Wide(text)); }
    static std::string TextOf(const RCPtr<LRefCountedObject>& object)
    {
        const auto* text = dynamic_cast<const LClipboardText*>(object.Get());
        // A non-text object, or none, yields a string no test expects, so the comparison fails
        // instead of dereferencing null.
        return text != nullptr ? Narrow(text->GetValue()) : "(not text)";
    }
    void Request(const wchar_t* identifier)
    {
        // Goes through the same distributor the clipboard was constructed with, as any other
        // sender of an edit request would.
        m_distributor->Distribute(LNotification::Create(identifier).Get());
    }

    RCPtr<LNotificationDistributor> m_distributor = MakeRC<LNotificationDistributor>();
    FakeRootWindow m_window;
    IRootWindow* m_active = nullptr;
    FakeDesktop* m_desktop = nullptr;
    RCPtr<LClipboard> m_clipboard;
};

TEST_F(LClipboardTest, CopiedTextIsTheSameObjectUntilAnotherProgramCopies)
{
    const RCPtr<LClipboardText> copied = Text("Grüße, 東京");
    EXPECT_EQ(m_clipboard->SetData(copied), S_OK);
    EXPECT_EQ(m_desktop->text, std::optional<std::string>("Grüße, 東京"));
    // Nothing changed on the desktop since SetData, so the original object comes back rather than
    // a new object made from its text.
    EXPECT_EQ(m_clipboard->GetData().Get(), copied.Get());

    m_desktop->OtherProgramCopies("from elsewhere");
    const RCPtr<LRefCountedObject> read = m_clipboard->GetData();
    EXPECT_EQ(TextOf(read), "from elsewhere");
    // A second read with no new desktop change returns the same object as the first.
    EXPECT_EQ(m_clipboard->GetData().Get(), read.Get());

    m_desktop->OtherProgramCopies(std::nullopt);
    // No text on the desktop reads back as a null object.
    EXPECT_FALSE(m_clipboard->GetData());
}

TEST_F(LClipboardTest, APrivateObjectStaysWhileTheMarkerIsOnTheDesktop)
{
    const RCPtr<LRefCountedObject> own = MakeRC<LTaggableObject>();
    EXPECT_EQ(m_clipboard->SetData(own), S_OK);
    // A non-text object cannot go onto the desktop as text, so the marker string stands for it
    // there.
    EXPECT_EQ(m_desktop->text, std::optional<std::string>(LClipboard::PrivateMarker));
    m_desktop->OtherProgramCopies(LClipboard::PrivateMarker);
    // The change count moved, yet the desktop still holds the marker, and that is enough for the
    // private object to be returned.
    EXPECT_EQ(m_clipboard->GetData().Get(), own.Get());
    m_desktop->OtherProgramCopies("text");
    EXPECT_EQ(TextOf(m_clipboard->GetData()), "text");
}

TEST_F(LClipboardTest, SettingNothingEmptiesTheContentAndLeavesTheDesktopAlone)
{
    m_clipboard->SetData(Text("first"));
    const int sets = m_desktop->sets;
    EXPECT_EQ(m_clipboard->SetData(nullptr), S_OK);
    // SetData(nullptr) must not write to the desktop: sets stays as it was after the first write.
    EXPECT_EQ(m_desktop->sets, sets);
    EXPECT_FALSE(m_clipboard->GetData());
    EXPECT_EQ(m_clipboard->SetData(Text("second")), S_OK);
    EXPECT_EQ(TextOf(m_clipboard->GetData()), "second");
}

TEST_F(LClipboardTest, EditRequestsReachTheFocusedControlWhenItCanDoThem)
{
    const RCPtr<EditingControl> editor = MakeRC<EditingControl>();
    struct Case
    {
        const char* what;
        bool active;
        bool focused;
        bool supports;
        bool possible;
        std::vector<std::int32_t> performed;
    };
    // Each row removes one condition; only the last meets all four: active window, focused
    // control, editing support and an operation possible now.
    const Case cases[] = {
        {"no active window", false, true, true, true, {}},
        {"no focused control", true, false, true, true, {}},
        {"a control that does not edit", true, true, false, true, {}},
        {"an operation not possible now", true, true, true, false, {}},
        {"cut, copy, paste, delete", true, true, true, true, {1, 2, 3, 0}},
    };
    for (const Case& row : cases)
    {
        m_active = row.active ? &m_window : nullptr;
        m_window.focus = row.focused ? editor.Get() : nullptr;
        editor->supports = row.supports;
        editor->possible = row.possible;
        editor->performed.clear();
        for (const wchar_t* request :
             {Nid::EditCutReq, Nid::EditCopyReq, Nid::EditPasteReq, Nid::EditDeleteReq})
            Request(request);
        EXPECT_EQ(editor->performed, row.performed) << row.what;
    }
    // Clears the window's focus before editor goes out of scope at the end of the test body.
    m_window.focus = nullptr;
}

} // namespace
} // namespace Orvo
