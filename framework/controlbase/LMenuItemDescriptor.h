#pragma once

#include "framework/notification/KeyCode.h"
#include "framework/objectbase/LTaggableObject.h"
#include "framework/objectbase/RCPtr.h"
#include "framework/utilities/StringT.h"

namespace Orvo
{

// One entry of a menu: its text, the command identifier sent to the application when it is
// chosen (none for an item whose menu's owner acts on it), the hot key shown beside it, and
// whether it is enabled, checked or a separator line. Shared by the menu descriptor that lists
// it and by the pop-up menu row that shows it; the tag carries an application object.
class LMenuItemDescriptor : public LTaggableObject
{
public:
    LMenuItemDescriptor(const StringW& text, const StringW& command, const KeyCode& hotKey = KeyCode());

    static RCPtr<LMenuItemDescriptor> MakeSeparator();

    const StringW& GetText() const { return m_text; }
    const StringW& GetCommand() const { return m_command; }
    const KeyCode& GetHotKey() const { return m_hotKey; }
    bool HasHotKey() const { return m_hotKey.GetWords()[0] != 0; }
    // "Ctrl+X" for the hot key, empty without one.
    StringW GetHotKeyText() const;
    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool IsChecked() const { return m_checked; }
    void SetChecked(bool checked) { m_checked = checked; }
    bool IsSeparator() const { return m_separator; }
    // Enabled, and not a separator.
    bool IsSelectable() const { return m_enabled && !m_separator; }

    StringW ToString() const override { return m_text; }
    RCPtr<LRefCountedObject> CreateCopy() const override;

private:
    StringW m_text;
    StringW m_command;
    KeyCode m_hotKey;
    bool m_enabled = true;
    bool m_checked = false;
    bool m_separator = false;
};

} // namespace Orvo
