#pragma once

#include "framework/controlbase/LLayoutDescriptor.h"
#include "framework/controlbase/LSkinDescriptor.h"
#include "framework/controlbase/LStringTable.h"
#include "framework/objectbase/RCPtr.h"
#include "framework/utilities/RCPtrArray.h"
#include "framework/utilities/StringT.h"

namespace Orvo
{

class LControl;
class LControlDescriptor;

// Makes a control of one registered class from its descriptor; the parent may be null. Returns
// the new control or null.
using ControlCreateFunction = RCPtr<LControl> (*)(const RCPtr<LControl>& parent,
                                                  const RCPtr<LControlDescriptor>& descriptor);

// One control instance as the skin declares it (a SubControl element, or the root of a
// top-level skin): class, name, child descriptors in LayoutOrder, skin, layout and create
// parameters. Owned by its parent descriptor (the skin root by the control factory); controls
// made from it share it. Unchanged after loading apart from the cached create function.
class LControlDescriptor : public virtual LRefCountedObject
{
public:
    // Class of the root descriptor of a top-level skin.
    static constexpr const wchar_t* SkinRootClass = L"Application";

    bool IsSkinRoot() const { return parent == nullptr; }

    StringW className;
    StringW name;
    // Back-reference; the parent owns this descriptor through its children.
    LControlDescriptor* parent = nullptr;
    RCPtrArray<LControlDescriptor> children;
    RCPtr<LSkinDescriptor> skin;
    // Null for a skin root.
    RCPtr<LLayoutDescriptor> layout;
    RCPtr<LStringTable> createParameters;
    // Looked up on first creation.
    ControlCreateFunction createFunction = nullptr;
};

} // namespace Orvo
