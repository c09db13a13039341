#pragma once

#include "framework/objectbase/LTaggableObject.h"
#include "framework/objectbase/RCPtr.h"
#include "framework/utilities/LWrapperStringable.h"
#include "framework/utilities/Result.h"
#include "framework/utilities/StringFormat.h"
#include "framework/utilities/StringT.h"

namespace Orvo
{

// Text on the clipboard; any other counted object is the application's own and stays inside it.
using LClipboardText = LWrapperStringable<StringW, StringToString, LTaggableObject>;

// The clipboard as controls see it: the current content, read fresh from the desktop when
// another program changed it, and a way to replace it. The framework application owns the one
// clipboard object and hands it out through the control host.
class IClipboard
{
public:
    virtual ~IClipboard() = default;

    // Null when the clipboard holds nothing the application can use.
    virtual RCPtr<LRefCountedObject> GetData() = 0;
    virtual HRESULT SetData(const RCPtr<LRefCountedObject>& object) = 0;
};

} // namespace Orvo
