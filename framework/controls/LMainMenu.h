#pragma once

#include "framework/controlbase/LControl.h"
#include "framework/notification/LNotificationHandler.h"
#include "framework/objectbase/RCPtr.h"

#include <cstdint>
#include <vector>

namespace Orvo
{

class LComboMenu;

// A menu bar: its titles are its combo-menu children, in creation order, each opening its own
// pop-up menu. While one menu is open, Left and Right open the title beside it (wrapping) and the
// pointer moving onto another title opens that one instead. A pick in any menu is passed on as
// "NID_ITEM_ACTIVATED" to the bar's clients; the titles keep their labels. Owned by its parent;
// the titles are its children.
class LMainMenu : public LControl
{
public:
    static constexpr const wchar_t* ClassName = L"Framework.MainMenu";

    LMainMenu(LControl* parent, const StringW& name);

    static RCPtr<LControl> Create(const RCPtr<LControl>& parent, const RCPtr<LControlDescriptor>& descriptor);

    std::int32_t GetTitleCount() const { return static_cast<std::int32_t>(m_titles.size()); }
    LComboMenu* GetTitle(std::int32_t index) const;
    // The title whose menu is open, or -1.
    std::int32_t GetOpenTitle() const;
    // Closes any open menu and opens the title's; -1 only closes.
    HRESULT OpenTitle(std::int32_t index);

    HRESULT HandleParentKey(LKeyParam* key, LControl* from) override;
    HRESULT Receive(LNotificationDistributor* sender, LNotification* notification) override;

protected:
    void Initialize() override;

private:
    HRESULT OnItemActivated(LNotificationDistributor* sender, LNotification* notification);
    HRESULT OnTitleHover(LNotificationDistributor* sender, LNotification* notification);

    // Children of this bar, found at initialise.
    std::vector<LComboMenu*> m_titles;
    RCPtr<LNotificationHandler<LMainMenu>> m_handler;
};

} // namespace Orvo
