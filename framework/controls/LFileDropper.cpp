/*
 * Turns a file drop from the platform into a notification for this control's clients, and switches
 * the look between slots 0 and 1 as the pointer enters and leaves. The look is chosen once after
 * creation, and after that only when the hovered bit changes.
 */
#include "framework/controls/LFileDropper.h"

#include "framework/notification/NotificationIds.h"
#include "framework/notification/NotificationParams.h"

namespace Orvo
{

LFileDropper::LFileDropper(LControl* parent, const StringW& name) : LControl(parent, name) {}

RCPtr<LControl> LFileDropper::Create(const RCPtr<LControl>& parent,
                                     const RCPtr<LControlDescriptor>& descriptor)
{
    return LControl::Create<LFileDropper>(parent, descriptor);
}

HRESULT LFileDropper::OnFilesDropped(const std::vector<StringW>& paths, const PointD& point)
{
    // An empty path list, or a drop on a hidden or disabled control, sends nothing and returns
    // S_FALSE.
    if (paths.empty() || !IsVisible(true) || !IsEnabled(true))
        return S_FALSE;
    const RCPtr<LDroppedFilesParam> dropped = MakeRC<LDroppedFilesParam>(paths, point.x, point.y);
    SendNotification(Nid::FilesDropped, dropped.Get());
    return S_OK;
}

void LFileDropper::FinishCreation()
{
    LControl::FinishCreation();
    UpdateLook();
}

void LFileDropper::ConditionsChanged(std::uint32_t previous)
{
    LControl::ConditionsChanged(previous);
    // The XOR keeps only the bits that changed, so changes to other conditions leave the look
    // alone.
    if (((previous ^ GetConditions()) & HoveredCondition) != 0)
        UpdateLook();
}

void LFileDropper::UpdateLook()
{
    // Slot 1 needs both the hover and a second look; a skin with a single look always stays on
    // slot 0.
    SelectLook(IsHovered() && GetLooks().GetLookCount() > 1 ? 1 : 0);
}

} // namespace Orvo
