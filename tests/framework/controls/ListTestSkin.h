#pragma once

#include "framework/controls/LListBox.h"
#include "tests/framework/controls/ScrollTestSkin.h"

#include <cstdint>
#include <string>

namespace Orvo::Test
{

// Looks for list tests on top of ControlLookDefinitions: "Frame", dark blue, has a client area one
// pixel in from the top and bottom (a non-client height of 2).
inline std::string ListLookDefinitions()
{
    return "<Looks><Look Name=\"Frame\"><ClientPart Name=\"Slot5\" OffsetLeft=\"0\" OffsetTop=\"1\" "
           "OffsetRight=\"0\" OffsetBottom=\"-1\"/></Look></Looks>"
           "<LookLists><LookList Name=\"Frame\" NumLooks=\"1\"><Look Name=\"Frame\" Index=\"0\"/></LookList>"
           "</LookLists>";
}

// The check box of a checked list row or combo box: a 10-pixel button at the left.
inline std::string CheckBoxXml()
{
    return "<SubControl Class=\"Framework.Button\" Name=\"checkBox\" XSizeAbs=\"10\" YSizeAbs=\"10\">"
           "<Skin Name=\"checkBox\" LookList=\"Button\"/></SubControl>";
}

// A list box of the given size with rows 16 pixels high cloned from its template item, and a
// vertical bar 12 wide placed at the right edge of its client area. A checked list's rows hold a
// check box.
inline std::string ListBoxXml(const std::string& name, int width, int height,
                              const std::string& attributes = "", const std::string& look = "Label.NoText",
                              bool checked = false)
{
    const std::string listClass = checked ? "Framework.CheckedListBox" : "Framework.ListBox";
    const std::string itemClass = checked ? "Framework.CheckedListBoxItem" : "Framework.ListBoxItem";
    return "<SubControl Class=\"" + listClass + "\" Name=\"" + name + "\" XSizeAbs=\"" +
           std::to_string(width) + "\" YSizeAbs=\"" + std::to_string(height) + "\" " + attributes +
           "><Skin Name=\"" + name + "\" LookList=\"" + look + "\"/>" +
           ScrollbarXml(
               "vBar", true, height, 12,
               "XIsDocked=\"True\" YIsDocked=\"True\" XPositionToControl=\"Client\" XPositionRel=\"1\" "
               "XPositionAbs=\"0\" YPositionAbs=\"0\"") +
           "<SubControl Class=\"" + itemClass +
           "\" Name=\"templateItem\" XSizeToControl=\"Client\" XSizeRel=\"1\" XSizeAbs=\"0\" YSizeAbs=\"16\">"
           "<Skin Name=\"templateItem\" LookList=\"Button\"/>" +
           (checked ? CheckBoxXml() : std::string()) + "</SubControl></SubControl>";
}

// Gives the list that many rows, named "row0", "row1" and so on.
inline void FillRows(LListBox& list, std::int32_t rows)
{
    list.SetItemCount(rows);
    for (std::int32_t row = 0; row < rows; ++row)
        list.SetItemText(row, StringW((L"row" + std::to_wstring(row)).c_str()));
}

} // namespace Orvo::Test
