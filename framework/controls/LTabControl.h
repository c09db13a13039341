#pragma once

#include "framework/controls/LPanel.h"
#include "framework/notification/LNotificationHandler.h"
#include "framework/objectbase/RCPtr.h"

#include <cstdint>

namespace Orvo
{

// A panel that pairs the buttons in its child "buttonHolder" with the pages in its child
// "pageHolder" by name: the selected tab's button is on and its page shown, every other button
// off and page hidden. The first tab in tab order is selected at creation, silently; a click on
// a tab button selects its tab and sends "NID_TAB_SELECTED" with the page shown (none when no page
// bears the name). The selection survives a skin change. Owned by its parent like every control.
class LTabControl : public LPanel
{
public:
    static constexpr const wchar_t* ClassName = L"Framework.TabControl";
    static constexpr const wchar_t* ButtonHolderName = L"buttonHolder";
    static constexpr const wchar_t* PageHolderName = L"pageHolder";

    LTabControl(LControl* parent, const StringW& name);

    // The factory's create function for "Framework.TabControl".
    static RCPtr<LControl> Create(const RCPtr<LControl>& parent, const RCPtr<LControlDescriptor>& descriptor);

    // E_FAIL without a button holder or a page holder (the buttons are set before the second
    // check, as a click would leave them).
    HRESULT SelectTab(const StringW& name);
    // The index counts the buttons in tab order; E_FAIL when there is no such button.
    HRESULT SelectTab(std::int32_t index);
    const StringW& GetSelectedName() const { return m_selectedName; }

    void ApplyDescriptor(const RCPtr<LControlDescriptor>& descriptor) override;
    HRESULT Receive(LNotificationDistributor* sender, LNotification* notification) override;

protected:
    void Initialize() override;

private:
    HRESULT OnTabButtonClick(LNotificationDistributor* sender, LNotification* notification);
    // Buttons a re-applied skin adds are heard as well; registering twice changes nothing.
    void ListenToTabButtons();

    RCPtr<LNotificationHandler<LTabControl>> m_tabHandler;
    RCPtr<LControl> m_buttonHolder;
    RCPtr<LControl> m_pageHolder;
    StringW m_selectedName;
};

} // namespace Orvo
