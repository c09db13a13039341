#pragma once

#include "framework/controls/LScrollView.h"
#include "framework/notification/LNotificationHandler.h"
#include "framework/objectbase/RCPtr.h"

namespace Orvo
{

// The ordinary container of the skins: a scroll view that hands the focus to its children, keeps
// Tab navigation among them until it runs out (then the key leaves the panel), and passes keys
// on to the controls registered for its "NID_SIBLING_KEY", including those further down a chain
// of panels. Owned by its parent like every control.
class LPanel : public LScrollView
{
public:
    static constexpr const wchar_t* ClassName = L"Framework.Panel";

    LPanel(LControl* parent, const StringW& name);

    // The factory's create function for "Framework.Panel" and the classes made as panels.
    static RCPtr<LControl> Create(const RCPtr<LControl>& parent, const RCPtr<LControlDescriptor>& descriptor);

    bool PassesFocusToChildren() const override { return true; }
    // No wrap-around inside a panel that has a parent: at the end the key goes up.
    LControl* GetNextTabStop(LControl* current, bool backwards) override;
    HRESULT HandleParentKey(LKeyParam* key, LControl* from) override;
    HRESULT Receive(LNotificationDistributor* sender, LNotification* notification) override;

protected:
    void Initialize() override;

private:
    HRESULT OnParentSiblingKey(LNotificationDistributor* sender, LNotification* notification);
    // True when one of the panel's sibling-key clients acted on the key.
    bool OfferSiblingKey(const KeyCodeWords& keyCode, LNotificationClient* origin);

    RCPtr<LNotificationHandler<LPanel>> m_handler;
};

} // namespace Orvo
