#pragma once

#include "framework/notification/LNotificationClient.h"
#include "framework/objectbase/RCPtr.h"
#include "framework/utilities/StringT.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace Orvo
{

// The parameter records that notifications carry. Each is made by the sender, shared through the
// notification and read (some also answered) by receivers; receivers find the record they expect
// with LNotification::GetParameterAs. Coordinates are client pixels of the receiving window,
// modifiers the input layer's bit set.
//
// The records made for every mouse move, condition change and value change (those that declare
// operator new) take their memory from a per-class ReuseAllocator, so steady input allocates nothing.

class LPointParam : public virtual LRefCountedObject
{
public:
    LPointParam(std::int32_t x, std::int32_t y) : x(x), y(y) {}

    std::int32_t x;
    std::int32_t y;
};

// Carried by "NID_MOUSE_MOVE".
class LPointWithModifiersParam : public LPointParam
{
public:
    LPointWithModifiersParam(std::int32_t x, std::int32_t y, std::uint32_t modifiers)
        : LPointParam(x, y), modifiers(modifiers)
    {
    }

    static void* operator new(std::size_t size);
    static void operator delete(void* pointer);

    std::uint32_t modifiers;
};

// Mouse buttons: 1 left, 2 middle, 4 right. Carried by the button and click notifications.
class LMouseButtonParam : public LPointWithModifiersParam
{
public:
    LMouseButtonParam(std::int32_t x, std::int32_t y, std::uint32_t modifiers, std::uint32_t button,
                      bool doubleClick, std::uint32_t buttonsHeld)
        : LPointWithModifiersParam(x, y, modifiers), button(button), doubleClick(doubleClick),
          buttonsHeld(buttonsHeld)
    {
    }

    static void* operator new(std::size_t size);
    static void operator delete(void* pointer);

    std::uint32_t button;
    bool doubleClick;
    std::uint32_t buttonsHeld;
};

// Wheel directions: 0 vertical down, 1 vertical up, 2 horizontal left, 3 horizontal right.
class LMouseWheelParam : public LPointWithModifiersParam
{
public:
    LMouseWheelParam(std::int32_t x, std::int32_t y, std::uint32_t modifiers, std::uint32_t direction)
        : LPointWithModifiersParam(x, y, modifiers), direction(direction)
    {
    }

    static void* operator new(std::size_t size);
    static void operator delete(void* pointer);

    std::uint32_t direction;
};

// Carried by "NID_VALUE_CHANGE".
class LValueParam : public virtual LRefCountedObject
{
public:
    LValueParam(double normalizedValue, double scaledValue)
        : normalizedValue(normalizedValue), scaledValue(scaledValue)
    {
    }

    static void* operator new(std::size_t size);
    static void operator delete(void* pointer);

    // 0 to 1.
    double normalizedValue;
    // In the control's own range.
    double scaledValue;
};

// Carried by every condition-change notification of a control: the condition sets before and after,
// and the press point (parent coordinates) of the last capture.
class LConditionsParam : public virtual LRefCountedObject
{
public:
    LConditionsParam(std::uint32_t previousConditions, std::uint32_t currentConditions, double pressX,
                     double pressY)
        : previousConditions(previousConditions), currentConditions(currentConditions), pressX(pressX),
          pressY(pressY)
    {
    }

    static void* operator new(std::size_t size);
    static void operator delete(void* pointer);

    std::uint32_t previousConditions;
    std::uint32_t currentConditions;
    double pressX;
    double pressY;
};

// Carried by the item condition changes of list boxes.
class LItemConditionsParam : public LConditionsParam
{
public:
    LItemConditionsParam(std::uint32_t previousConditions, std::uint32_t currentConditions, double pressX,
                         double pressY, std::int32_t itemIndex, std::int32_t lookSlot, bool hovered)
        : LConditionsParam(previousConditions, currentConditions, pressX, pressY), itemIndex(itemIndex),
          lookSlot(lookSlot), hovered(hovered)
    {
    }

    std::int32_t itemIndex;
    // The item's shown look slot, -1 when none.
    std::int32_t lookSlot;
    bool hovered;
};

// The three words of a key code.
using KeyCodeWords = std::array<std::uint32_t, 3>;

// A keyboard event on its way through the control tree. Controls that have already seen it note
// themselves in seenBy so that the key is not handled twice.
class LKeyParam : public virtual LRefCountedObject
{
public:
    LKeyParam(const KeyCodeWords& keyCode, bool down) : keyCode(keyCode), down(down) {}

    bool HasBeenSeenBy(const LNotificationClient* client) const
    {
        return std::any_of(seenBy.begin(), seenBy.end(),
                           [client](const RCPtr<LNotificationClient>& seen) { return seen.Get() == client; });
    }

    KeyCodeWords keyCode;
    bool down;
    std::vector<RCPtr<LNotificationClient>> seenBy;
};

// Carried by "NID_SIBLING_KEY": a key a control did not use, offered to its siblings.
class LSiblingKeyParam : public virtual LRefCountedObject
{
public:
    LSiblingKeyParam(const KeyCodeWords& keyCode, LNotificationClient* origin)
        : keyCode(keyCode), origin(origin)
    {
    }

    KeyCodeWords keyCode;
    RCPtr<LNotificationClient> origin;
    std::int32_t index = -1;
    // Set by the sibling that acted on the key, so the control that sent it does not.
    bool handled = false;
};

// Carried by "NID_ITEM_ACTIVATED" from menus.
class LMenuActivationParam : public virtual LRefCountedObject
{
public:
    LMenuActivationParam(LRefCountedObject* menuItem, std::int32_t value) : menuItem(menuItem), value(value)
    {
    }

    static void* operator new(std::size_t size);
    static void operator delete(void* pointer);

    RCPtr<LRefCountedObject> menuItem;
    std::int32_t value;
};

// Carried by "NID_FILES_DROPPED": the files dropped from the desktop, as the desktop named them,
// and where the drop happened in the receiving control's coordinates.
class LDroppedFilesParam : public virtual LRefCountedObject
{
public:
    LDroppedFilesParam(std::vector<StringW> paths, double x, double y) : paths(std::move(paths)), x(x), y(y)
    {
    }

    std::vector<StringW> paths;
    double x;
    double y;
};

// Item notifications of list boxes: the row and the object shown there.
class LIndexedDataParam : public virtual LRefCountedObject
{
public:
    LIndexedDataParam(LRefCountedObject* data, std::int32_t index) : data(data), index(index) {}

    RCPtr<LRefCountedObject> data;
    std::int32_t index;
};

// Carried by the check notifications of checked list boxes: the row and its new check value.
class LIndexedDataWithValueParam : public LIndexedDataParam
{
public:
    LIndexedDataWithValueParam(LRefCountedObject* data, std::int32_t index, std::int64_t value)
        : LIndexedDataParam(data, index), value(value)
    {
    }

    std::int64_t value;
};

// Carried by "NID_TEXTBOX_VALIDATING" and "NID_TEXTBOX_VALIDATED". A receiver may replace text or
// clear accept to refuse the change.
class LTextValidationParams : public LRefCountedObject
{
public:
    explicit LTextValidationParams(const StringW& text) : text(text), originalText(text) {}

    StringW text;
    StringW originalText;
    bool accept = true;
};

// Carried by "NID_DIALOG_CLOSING"; a receiver sets cancel to keep the dialog open.
class LCancelArgs : public LRefCountedObject
{
public:
    bool cancel = false;
};

} // namespace Orvo
