#pragma once

#include "framework/controls/LDropDownControl.h"
#include "framework/notification/LNotificationHandler.h"
#include "framework/objectbase/RCPtr.h"

#include <cstdint>

namespace Orvo
{

class LMenuDescriptor;
class LPopupMenu;

// A button face that opens a pop-up menu (its child "popupMenu") below itself, or above when the
// window has no room below. A press on the face, Down, Return or Space opens it; the picked item
// becomes the face's label (unless the face is a menu bar's title, which keeps its own) and its
// "NID_ITEM_ACTIVATED" is passed on to the face's clients. Items come from the face's string table
// ("ITEM.n" entries, see LMenuDescriptor::Load) or from SetMenu. Owned by its parent; the menu is
// its child and, while open, the window's popup.
class LComboMenu : public LDropDownControl
{
public:
    static constexpr const wchar_t* ClassName = L"Framework.ComboMenu";

    LComboMenu(LControl* parent, const StringW& name);

    static RCPtr<LControl> Create(const RCPtr<LControl>& parent, const RCPtr<LControlDescriptor>& descriptor);

    LPopupMenu* GetPopupMenu() const { return m_menu; }
    void SetMenu(const RCPtr<LMenuDescriptor>& menu);
    // The index of the item picked last, -1 before the first pick.
    std::int32_t GetSelection() const { return m_selection; }
    // A menu bar's title keeps its label when an item is picked.
    void SetShowsChoice(bool shows) { m_showsChoice = shows; }

    bool IsOpen() const override;
    HRESULT OpenOrClose(bool open) override;
    HRESULT Receive(LNotificationDistributor* sender, LNotification* notification) override;

protected:
    void Initialize() override;
    HRESULT OnKeyHook(LKeyParam* key) override;

private:
    HRESULT OnMenuVisibility(LNotificationDistributor* sender, LNotification* notification);
    HRESULT OnItemActivated(LNotificationDistributor* sender, LNotification* notification);

    // Found at initialise; the face owns it as a child.
    LPopupMenu* m_menu = nullptr;
    std::int32_t m_selection = -1;
    bool m_showsChoice = true;
    RCPtr<LNotificationHandler<LComboMenu>> m_handler;
};

} // namespace Orvo
