/*
 * Binds key codes to command names and turns a handled key into a notification for the attached
 * receiver. Load reads bindings from a string table through Register, which refuses any key that
 * already matches a binding; Handle finds the command through Lookup.
 */
#include "framework/controlbase/LHotKeyManager.h"

#include "framework/controlbase/LStringTable.h"
#include "framework/notification/KeyNames.h"
#include "framework/notification/LNotification.h"
#include "framework/notification/LNotificationReceiver.h"
#include "framework/notification/NotificationId.h"

namespace Orvo
{

HRESULT LHotKeyManager::Load(const LStringTable* strings, const StringW& prefix)
{
    if (strings == nullptr)
        return E_INVALIDARG;
    const StringW fullPrefix = prefix + StringW(L".");
    for (const auto& [identifier, text] : strings->GetEntries())
    {
        if (identifier.GetLength() < fullPrefix.GetLength() ||
            identifier.Left(fullPrefix.GetLength()) != fullPrefix)
            continue;
        const std::wstring_view id(identifier.GetData(), static_cast<std::size_t>(identifier.GetLength()));
        // The command is what follows the last dot, so "GHK.Edit.Copy" gives "Copy". Since the
        // prefix ends in a dot, rfind always finds one.
        const StringW command(id.data() + id.rfind(L'.') + 1);
        const KeyCode code = KeyNames::FromText(text);
        // A key text whose code carries NoTextBit binds nothing, and a refused Register is ignored
        // too.
        if ((code.GetWords()[0] & KeyCode::NoTextBit) == 0)
            Register(code, command);
    }
    return S_OK;
}

HRESULT LHotKeyManager::Register(const KeyCode& code, const StringW& command)
{
    if (!Lookup(code).IsEmpty() || command.IsEmpty())
        return E_INVALIDARG;
    InternNotificationId(command.GetData());
    m_commands[command].push_back(code);
    return S_OK;
}

StringW LHotKeyManager::Lookup(const KeyCode& code) const
{
    // Commands are tried in StringLess order, each command's newest binding first; the first match
    // wins.
    for (const auto& [command, codes] : m_commands)
    {
        for (auto bound = codes.rbegin(); bound != codes.rend(); ++bound)
        {
            if (bound->Matches(code))
                return command;
        }
    }
    return {};
}

HRESULT LHotKeyManager::Handle(const KeyCode& code)
{
    const StringW command = Lookup(code);
    if (command.IsEmpty())
        return S_FALSE;
    // The notification is created even with no receiver attached, and it is passed with a null
    // first argument.
    const RCPtr<LNotification> notification = LNotification::Create(command.GetData());
    if (m_receiver != nullptr)
        m_receiver->Receive(nullptr, notification.Get());
    return S_OK;
}

} // namespace Orvo
