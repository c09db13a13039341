#pragma once

#include "framework/controlbase/LControl.h"
#include "framework/objectbase/RCPtr.h"

#include <vector>

namespace Orvo
{

// A target for files dragged from the desktop: files dropped over it (and only over it) are sent
// to its clients as "NID_FILES_DROPPED" with their paths (LDroppedFilesParam). Shows look slot 1,
// when its look list has one, while the pointer is over it, else slot 0. Owned by its parent.
class LFileDropper : public LControl
{
public:
    static constexpr const wchar_t* ClassName = L"Framework.FileDropper";

    LFileDropper(LControl* parent, const StringW& name);

    static RCPtr<LControl> Create(const RCPtr<LControl>& parent, const RCPtr<LControlDescriptor>& descriptor);

    // S_FALSE when hidden or disabled, or for an empty list.
    HRESULT OnFilesDropped(const std::vector<StringW>& paths, const PointD& point) override;

protected:
    void FinishCreation() override;
    void ConditionsChanged(std::uint32_t previous) override;

private:
    void UpdateLook();
};

} // namespace Orvo
