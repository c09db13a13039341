#pragma once

#include "framework/controlbase/StringLess.h"
#include "framework/notification/KeyCode.h"
#include "framework/objectbase/RCPtr.h"
#include "framework/utilities/Result.h"
#include "framework/utilities/StringT.h"

#include <map>
#include <vector>

namespace Orvo
{

class LNotificationReceiver;
class LStringTable;

// A hot-key table: command names (interned, so each is also a notification identifier) with the
// key codes bound to them. Handling a bound key creates the command's notification and hands it to
// the receiver the owner attached. The application keeps the global table (loaded from its string
// table under "GHK"); root windows and controls keep tables of their own. User-interface thread.
class LHotKeyManager : public virtual LRefCountedObject
{
public:
    // Every entry "<prefix>.<...>.<command>" of the table binds the key its text names.
    // E_INVALIDARG without a table; otherwise S_OK whatever the single bindings gave.
    HRESULT Load(const LStringTable* strings, const StringW& prefix);
    // E_INVALIDARG when the key is bound already or the command is empty.
    HRESULT Register(const KeyCode& code, const StringW& command);
    // The command bound to a matching key code, or empty.
    StringW Lookup(const KeyCode& code) const;
    // S_OK when a command is bound (its notification went to the receiver, if one is attached),
    // S_FALSE when none is.
    HRESULT Handle(const KeyCode& code);

    // Not owned: the owner attaches itself and detaches before it goes.
    void SetReceiver(LNotificationReceiver* receiver) { m_receiver = receiver; }

private:
    std::map<StringW, std::vector<KeyCode>, StringLess> m_commands;
    LNotificationReceiver* m_receiver = nullptr;
};

} // namespace Orvo
