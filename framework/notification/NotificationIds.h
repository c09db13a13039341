/*
 * Keeps the text of each notification identifier in one place so that senders and receivers spell
 * it the same way. The constants are plain wide strings, not identifiers. A kind's identifier is
 * the registry copy that InternNotificationId returns, which it finds by comparing text, so two
 * separate literals with the same text intern to one identifier. Comparing a constant's own
 * address with a notification's identifier is therefore no test of equality. Each queue makes one
 * notification from Idle when it is built, and distributes it after draining whenever Process is
 * called with idle set.
 */
#pragma once

namespace Orvo::Nid
{

// Every notification identifier the system uses, as the texts senders and receivers pass to
// Create, Register and Post. Interning turns them into comparable identifiers.

// Queues and the application.
inline constexpr const wchar_t* Idle = L"NID_IDLE";
// The registry treats every text alike, so nothing in an identifier's wording changes how it is
// queued or delivered.
inline constexpr const wchar_t* AppExitReq = L"NID_APP_EXIT_REQ";

// Scrolling.
inline constexpr const wchar_t* ClientExtentChange = L"NID_CLIENT_EXTENT_CHANGE";
inline constexpr const wchar_t* ScrollOffsetChange = L"NID_SCROLL_OFFSET_CHANGE";

// Mouse (LPointWithModifiersParam, LMouseButtonParam).
inline constexpr const wchar_t* MouseMove = L"NID_MOUSE_MOVE";
// The button and click notifications carry an LMouseButtonParam, whose button field is 1, 2 or 4
// for left, middle or right.
inline constexpr const wchar_t* MouseDown = L"NID_MOUSE_DOWN";
inline constexpr const wchar_t* MouseUp = L"NID_MOUSE_UP";
inline constexpr const wchar_t* LeftClick = L"NID_LEFT_CLICK";
inline constexpr const wchar_t* MiddleClick = L"NID_MIDDLE_CLICK";
inline constexpr const wchar_t* RightClick = L"NID_RIGHT_CLICK";
inline constexpr const wchar_t* ButtonAutorepeat = L"NID_BUTTON_AUTOREPEAT";
inline constexpr const wchar_t* SimulateClick = L"NID_SIMULATE_CLICK";

// Condition changes of a control (LConditionsParam).
inline constexpr const wchar_t* ConditionChange = L"NID_CONDITION_CHANGE";
// The focus, hover, capture, drag, enabled and visibility changes carry an LConditionsParam, as
// the general condition change does, so a receiver reads the previous and current condition sets
// the same way for each.
inline constexpr const wchar_t* HasFocusConditionChange = L"NID_HAS_FOCUS_CONDITION_CHANGE";
inline constexpr const wchar_t* ContainsFocusConditionChange = L"NID_CONTAINS_FOCUS_CONDITION_CHANGE";
inline constexpr const wchar_t* HoverConditionChange = L"NID_HOVER_CONDITION_CHANGE";
inline constexpr const wchar_t* CaptureConditionChange = L"NID_CAPTURE_CONDITION_CHANGE";
inline constexpr const wchar_t* LeftDragConditionChange = L"NID_LEFT_DRAG_CONDITION_CHANGE";
inline constexpr const wchar_t* MiddleDragConditionChange = L"NID_MIDDLE_DRAG_CONDITION_CHANGE";
inline constexpr const wchar_t* RightDragConditionChange = L"NID_RIGHT_DRAG_CONDITION_CHANGE";
inline constexpr const wchar_t* EnabledConditionChange = L"NID_ENABLED_CONDITION_CHANGE";
// The text is spelled this way throughout the system.
inline constexpr const wchar_t* VisibilityConditionChange = L"NID_VISIBLITY_CONDITION_CHANGE";

// Keys.
inline constexpr const wchar_t* SiblingKey = L"NID_SIBLING_KEY";

// Values and selection.
inline constexpr const wchar_t* ValueChange = L"NID_VALUE_CHANGE";
inline constexpr const wchar_t* ValueChangeCapture = L"NID_VALUE_CHANGE_CAPTURE";
inline constexpr const wchar_t* ValueChangeKeyDown = L"NID_VALUE_CHANGE_KEY_DOWN";
inline constexpr const wchar_t* ValueChangeKeyUp = L"NID_VALUE_CHANGE_KEY_UP";
inline constexpr const wchar_t* SelectionChange = L"NID_SELECTION_CHANGE";

// Items of lists and menus.
inline constexpr const wchar_t* ItemActivated = L"NID_ITEM_ACTIVATED";
inline constexpr const wchar_t* ItemDoubleClicked = L"NID_ITEM_DOUBLE_CLICKED";
// List boxes send item condition changes with an LItemConditionsParam, whose lookSlot is -1 when
// the item shows no look slot.
inline constexpr const wchar_t* ItemHoverConditionChange = L"NID_ITEM_HOVER_CONDITION_CHANGE";
inline constexpr const wchar_t* ItemLeftDragConditionChange = L"NID_ITEM_LEFT_DRAG_CONDITION_CHANGE";
// Checked list boxes send these with an LIndexedDataWithValueParam holding the row, the object
// shown there and the new check value.
inline constexpr const wchar_t* ItemCheckChange = L"NID_ITEM_CHECK_CHANGE";
inline constexpr const wchar_t* ItemCheckboxClicked = L"NID_ITEM_CHECKBOX_CLICKED";
inline constexpr const wchar_t* DropdownOpening = L"NID_DROPDOWN_OPENING";
// Files dropped from the desktop on a file-drop target.
inline constexpr const wchar_t* FilesDropped = L"NID_FILES_DROPPED";
inline constexpr const wchar_t* TabSelected = L"NID_TAB_SELECTED";

// Text boxes and editing.
inline constexpr const wchar_t* TextboxTextChange = L"NID_TEXTBOX_TEXT_CHANGE";
// Both validation notifications carry an LTextValidationParams; comparing its text with
// originalText shows whether a receiver replaced the text.
inline constexpr const wchar_t* TextboxValidating = L"NID_TEXTBOX_VALIDATING";
inline constexpr const wchar_t* TextboxValidated = L"NID_TEXTBOX_VALIDATED";
inline constexpr const wchar_t* EditCutReq = L"NID_EDIT_CUT_REQ";
inline constexpr const wchar_t* EditCopyReq = L"NID_EDIT_COPY_REQ";
inline constexpr const wchar_t* EditPasteReq = L"NID_EDIT_PASTE_REQ";
inline constexpr const wchar_t* EditDeleteReq = L"NID_EDIT_DELETE_REQ";

// Dialogs, status bar, level meter.
inline constexpr const wchar_t* DialogClosing = L"NID_DIALOG_CLOSING";
inline constexpr const wchar_t* DialogClosed = L"NID_DIALOG_CLOSED";
inline constexpr const wchar_t* SetStatusText = L"NID_SET_STATUS_TEXT";
inline constexpr const wchar_t* CliplightUnlatched = L"NID_CLIPLIGHT_UNLATCHED";

// Device parameters and the control panel.
inline constexpr const wchar_t* ParamModuleChangeReq = L"NID_PARAM_MODULE_CHANGE_REQ";
inline constexpr const wchar_t* ParamModuleStateChange = L"NID_PARAM_MODULE_STATE_CHANGE";
inline constexpr const wchar_t* SampleRateChange = L"NID_SAMPLE_RATE_CHANGE";
inline constexpr const wchar_t* SampleRateChanged = L"NID_SAMPLE_RATE_CHANGED";
inline constexpr const wchar_t* BufferSizeChange = L"NID_BUFFER_SIZE_CHANGE";
inline constexpr const wchar_t* GlobalStreamingStatusChanged = L"NID_GLOBAL_STREAMING_STATUS_CHANGED";

} // namespace Orvo::Nid
