#pragma once

#include "framework/controlbase/LControl.h"
#include "framework/notification/LNotificationHandler.h"
#include "framework/notification/LNotificationQueue.h"
#include "framework/objectbase/LTaggableObject.h"
#include "framework/objectbase/RCPtr.h"
#include "framework/utilities/LWrapperStringable.h"
#include "framework/utilities/StringFormat.h"

namespace Orvo
{

// The parameter of "NID_SET_STATUS_TEXT".
using LStatusText = LWrapperStringable<StringW, StringToString, LTaggableObject>;

// One line of status text in the child label "label1". The bar has a queue of its own, drained on
// every idle tick, so that texts can be posted from anywhere and only the latest one posted is
// shown; a text set now first lets the posted ones through. Never takes the focus. Owned by its
// parent like every control.
class LStatusBar : public LControl, public LNotificationQueue
{
public:
    static constexpr const wchar_t* ClassName = L"Framework.StatusBar";
    static constexpr const wchar_t* LabelName = L"label1";

    LStatusBar(LControl* parent, const StringW& name);

    // The factory's create function for "Framework.StatusBar".
    static RCPtr<LControl> Create(const RCPtr<LControl>& parent, const RCPtr<LControlDescriptor>& descriptor);

    // Shows the text now and repaints the whole window.
    void SetStatusTextNow(const StringW& text);
    // Safe from any thread: the label shows the latest posted text at the next idle tick.
    HRESULT PostStatusText(const StringW& text);
    // The bar's string-table text "LABEL", the text it shows when nothing is going on.
    StringW GetNormalText() const;
    LControl* GetLabel() const { return m_label.Get(); }

    HRESULT Receive(LNotificationDistributor* sender, LNotification* notification) override;
    HRESULT ReleaseInternalReferences() override;

protected:
    void ApplyCreateParameters() override;
    void Initialize() override;
    void OnIdle() override;

private:
    HRESULT OnSetStatusText(LNotificationDistributor* sender, LNotification* notification);

    RCPtr<LNotificationHandler<LStatusBar>> m_handler;
    RCPtr<LControl> m_label;
};

} // namespace Orvo
