/*
 * Builds and copies single menu entries. A separator is an item with empty text and command whose
 * flag makes IsSelectable false even though it stays enabled. Copies carry over the text, command,
 * hot key, all three flags and the tag.
 */
#include "framework/controlbase/LMenuItemDescriptor.h"

#include "framework/notification/KeyNames.h"

namespace Orvo
{

LMenuItemDescriptor::LMenuItemDescriptor(const StringW& text, const StringW& command, const KeyCode& hotKey)
    : m_text(text), m_command(command), m_hotKey(hotKey)
{
}

RCPtr<LMenuItemDescriptor> LMenuItemDescriptor::MakeSeparator()
{
    // The hot key is left at its default, so HasHotKey is false for a separator.
    RCPtr<LMenuItemDescriptor> separator = MakeRC<LMenuItemDescriptor>(StringW(), StringW());
    separator->m_separator = true;
    return separator;
}

StringW LMenuItemDescriptor::GetHotKeyText() const
{
    return HasHotKey() ? KeyNames::ToText(m_hotKey) : StringW();
}

RCPtr<LRefCountedObject> LMenuItemDescriptor::CreateCopy() const
{
    RCPtr<LMenuItemDescriptor> copy = MakeRC<LMenuItemDescriptor>(m_text, m_command, m_hotKey);
    copy->m_enabled = m_enabled;
    copy->m_checked = m_checked;
    copy->m_separator = m_separator;
    copy->SetTag(GetTag());
    return copy;
}

} // namespace Orvo
