/*
 * Tests LHotKeyManager, a table from key codes to command names. Bindings come from a string
 * table, taking entries under a given prefix, or from Register. Lookup returns the bound name or
 * an empty string. Handle sends a bound command as a notification to the receiver set with
 * SetReceiver.
 */
#include "framework/controlbase/LHotKeyManager.h"

#include "framework/controlbase/LStringTable.h"
#include "framework/notification/KeyNames.h"
#include "framework/notification/LNotification.h"
#include "framework/notification/LNotificationClient.h"
#include "framework/platform/InputCodes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Orvo
{
namespace
{

namespace Modifier = Platform::Modifier;

// Stores the identifier of each notification it receives, in arrival order, so a test can check
// what Handle sent.
class CommandRecorder : public LNotificationClient
{
public:
    HRESULT Receive(LNotificationDistributor*, LNotification* notification) override
    {
        commands.push_back(notification->GetIdentifier());
        return S_OK;
    }
    std::vector<NotificationId> commands;
};

TEST(LHotKeyManagerTest, LoadsBindingsUnderItsPrefix)
{
    const auto strings = MakeRC<LStringTable>();
    // Entries under the prefix bind the command named after the last dot, so "GHK.menu.NID_QUIT"
    // binds NID_QUIT. "GHKX." shares the letters but is not under the prefix, and modifier names
    // match in any case.
    strings->SetValue(L"GHK.NID_REFRESH", L"CTRL+VKEY_F5");
    strings->SetValue(L"GHK.menu.NID_QUIT", L"Ctrl+VKEY_Q");
    strings->SetValue(L"OTHER.NID_IGNORED", L"VKEY_F6");
    strings->SetValue(L"GHKX.NID_IGNORED_TOO", L"VKEY_F7");
    LHotKeyManager table;
    // Loading from a null table fails with E_INVALIDARG.
    EXPECT_EQ(table.Load(nullptr, L"GHK"), E_INVALIDARG);
    ASSERT_EQ(table.Load(strings.Get(), L"GHK"), S_OK);

    // A key built from a virtual-key code with the Control modifier finds the binding that was
    // parsed from text.
    EXPECT_TRUE(table.Lookup(KeyCode::FromVirtualKey(116, true, 7, Modifier::Control)) == L"NID_REFRESH");
    EXPECT_TRUE(table.Lookup(KeyNames::FromText(L"ctrl+vkey_q")) == L"NID_QUIT");
    EXPECT_TRUE(table.Lookup(KeyNames::FromText(L"VKEY_F6")).IsEmpty());
    EXPECT_TRUE(table.Lookup(KeyNames::FromText(L"VKEY_F7")).IsEmpty());
    EXPECT_TRUE(
        table.Lookup(KeyCode::FromVirtualKey(116, true, 0, 0)).IsEmpty()); // Control is part of a key's match
}

TEST(LHotKeyManagerTest, OneKeyOneCommandButACommandMayHaveSeveralKeys)
{
    LHotKeyManager table;
    const KeyCode f5 = KeyNames::FromText(L"VKEY_F5");
    ASSERT_EQ(table.Register(f5, L"NID_FIRST"), S_OK);
    // A key that is already bound cannot be rebound, and an empty command name is refused. Both
    // return E_INVALIDARG and leave the earlier binding in place.
    EXPECT_EQ(table.Register(f5, L"NID_SECOND"), E_INVALIDARG);
    EXPECT_EQ(table.Register(KeyNames::FromText(L"VKEY_F6"), L""), E_INVALIDARG);
    ASSERT_EQ(table.Register(KeyNames::FromText(L"VKEY_F6"), L"NID_FIRST"), S_OK);
    EXPECT_TRUE(table.Lookup(f5) == L"NID_FIRST");
    EXPECT_TRUE(table.Lookup(KeyNames::FromText(L"VKEY_F6")) == L"NID_FIRST");
}

TEST(LHotKeyManagerTest, ACharacterBindingMatchesWithControlOrShift)
{
    LHotKeyManager table;
    ASSERT_EQ(table.Register(KeyNames::FromText(L"x"), L"NID_X"), S_OK);
    // A binding written as a plain character also matches that character typed with Control or
    // with Shift, but not with Alt.
    EXPECT_TRUE(table.Lookup(KeyCode::FromCharacter('x', Modifier::Control)) == L"NID_X");
    EXPECT_TRUE(table.Lookup(KeyCode::FromCharacter('x', Modifier::Shift)) == L"NID_X");
    EXPECT_TRUE(table.Lookup(KeyCode::FromCharacter('x', Modifier::Alt)).IsEmpty());
}

TEST(LHotKeyManagerTest, HandlingSendsTheCommandToTheReceiver)
{
    LHotKeyManager table;
    const auto recorder = MakeRC<CommandRecorder>();
    table.Register(KeyNames::FromText(L"VKEY_F5"), L"NID_REFRESH");
    // Handle returns S_FALSE for an unbound key and S_OK for a bound one whether or not a receiver
    // is set. Only the call made with a receiver delivers a command, so the recorder holds exactly
    // one.
    EXPECT_EQ(table.Handle(KeyNames::FromText(L"VKEY_F9")), S_FALSE);
    EXPECT_EQ(table.Handle(KeyNames::FromText(L"VKEY_F5")), S_OK); // no receiver yet: still handled
    table.SetReceiver(recorder.Get());
    EXPECT_EQ(table.Handle(KeyNames::FromText(L"VKEY_F5")), S_OK);
    ASSERT_EQ(recorder->commands.size(), 1u);
    // The notification carries the interned identifier of the bound command's name.
    EXPECT_EQ(recorder->commands[0], InternNotificationId(L"NID_REFRESH"));
}

} // namespace
} // namespace Orvo
