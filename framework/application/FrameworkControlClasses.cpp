/*
 * Lists every control class name the framework registers, in registration order, with the create
 * function the factory calls for that name and the line number a failed registration reports.
 * Several names share one create function, such as the two list-box names and the two plain
 * combo-box names. The factory therefore makes the same kind of control under each of those names.
 * Some names come from a class's ClassName constant and the rest are written out. The table is
 * built at compile time and is reached only through GetFrameworkControlClasses, which the
 * application object walks to register each entry.
 */
#include "framework/application/FrameworkControlClasses.h"

#include "framework/controlbase/LStandInControl.h"
#include "framework/controls/LButton.h"
#include "framework/controls/LCheckedComboBox.h"
#include "framework/controls/LCheckedListBox.h"
#include "framework/controls/LCheckedListBoxItem.h"
#include "framework/controls/LComboBox.h"
#include "framework/controls/LComboMenu.h"
#include "framework/controls/LComboSlider.h"
#include "framework/controls/LFileDropper.h"
#include "framework/controls/LKnob.h"
#include "framework/controls/LLabel.h"
#include "framework/controls/LLevelMeter.h"
#include "framework/controls/LListBox.h"
#include "framework/controls/LListBoxItem.h"
#include "framework/controls/LMainMenu.h"
#include "framework/controls/LMenuListBoxItem.h"
#include "framework/controls/LMultiColumnListBox.h"
#include "framework/controls/LNumericUpDown.h"
#include "framework/controls/LPanel.h"
#include "framework/controls/LPopupMenu.h"
#include "framework/controls/LProgressBar.h"
#include "framework/controls/LScrollbar.h"
#include "framework/controls/LSlider.h"
#include "framework/controls/LSplitter.h"
#include "framework/controls/LStatusBar.h"
#include "framework/controls/LTabControl.h"
#include "framework/controls/LTextBox.h"
#include "framework/controls/LToolTip.h"

#include <array>

namespace Orvo
{

namespace
{

// Classes not built yet are stood in for by a plain control; each entry changes to its own
// class's create function as the class lands.
constexpr std::array<FrameworkControlClass, 35> Classes{{
    {L"Framework.Button", &LButton::Create, 91},
    {L"Framework.OverlayButton", &LListBoxItem::Create, 94},
    {L"Framework.ListBox", &LListBox::Create, 96},
    {L"Framework.listboxNoScroll", &LListBox::Create, 97},
    {L"Framework.ListBoxItem", &LListBoxItem::Create, 98},
    {L"Framework.CheckedListBox", &LCheckedListBox::Create, 99},
    {L"Framework.CheckedListBoxItem", &LCheckedListBoxItem::Create, 100},
    {L"Framework.ListBoxWithIcons", &LCheckedListBox::Create, 101},
    {L"Framework.listbox2ColumnSortable", &LMultiColumnListBox::Create, 102},
    {L"Framework.ScrollBar", &LScrollbar::Create, 103},
    {L"Framework.ScrollChannel", &LPanel::Create, 104},
    {L"Framework.ComboBox", &LComboBox::Create, 105},
    {L"Framework.ComboTextBox", &LComboBox::Create, 106},
    {L"Framework.CheckedComboBox", &LCheckedComboBox::Create, 107},
    {L"Framework.ComboBoxWithIcons", &LCheckedComboBox::Create, 108},
    {L"Framework.ComboSlider", &LComboSlider::Create, 109},
    {L"Framework.ComboSlider.DropDownPanel", &LPanel::Create, 110},
    {L"Framework.Slider", &LSlider::Create, 111},
    {L"Framework.Knob", &LKnob::Create, 112},
    {LTabControl::ClassName, &LTabControl::Create, 113},
    {L"Framework.Label", &LLabel::Create, 114},
    {LTextBox::ClassName, &LTextBox::Create, 115},
    {LNumericUpDown::ClassName, &LNumericUpDown::Create, 116},
    {L"Framework.Panel", &LPanel::Create, 117},
    {LToolTip::ClassName, &LToolTip::Create, 118},
    {LPopupMenu::ClassName, &LPopupMenu::Create, 119},
    {LMenuListBoxItem::ClassName, &LMenuListBoxItem::Create, 120},
    {LComboMenu::ClassName, &LComboMenu::Create, 121},
    {LMainMenu::ClassName, &LMainMenu::Create, 122},
    {LFileDropper::ClassName, &LFileDropper::Create, 123},
    {LStatusBar::ClassName, &LStatusBar::Create, 124},
    {LSplitterH::ClassName, &LSplitterH::Create, 125},
    {LSplitterV::ClassName, &LSplitterV::Create, 126},
    {LLevelMeter::ClassName, &LLevelMeter::Create, 127},
    {LProgressBar::ClassName, &LProgressBar::Create, 128},
}};

} // namespace

// The span views a static array that lives for the whole program, so callers may keep it. It
// always covers all 35 entries, and reordering the table changes the order in which the classes
// are registered.
std::span<const FrameworkControlClass> GetFrameworkControlClasses()
{
    // The array converts to a read-only span of its entries without copying them.
    return Classes;
}

} // namespace Orvo
