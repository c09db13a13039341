#pragma once

#include "framework/objectbase/RCPtr.h"
#include "framework/platform/CursorHandle.h"
#include "framework/utilities/StringT.h"

namespace Orvo
{

class IClipboard;
class LControlFactory;
class LFont;

// The services every control reaches without being handed them: the control factory that knows
// the skin, the default font of controls whose skin gives none, and the application's clock. The framework
// application is the one host of a run and sets itself as current when it is created; tests set a small host
// of their own. Controls use it on the user-interface thread only.
class IControlHost
{
public:
    virtual ~IControlHost() = default;

    virtual LControlFactory* GetHostFactory() const = 0;
    virtual ConstRCPtr<LFont> GetDefaultFont() const = 0;
    // The application's clock, in seconds since start: timing of repeats, clicks and blinks.
    virtual double GetElapsedSeconds() const = 0;
    // The application's clipboard; null for a host without one, where copy and paste do nothing.
    virtual IClipboard* GetClipboard() const { return nullptr; }
    // A named mouse cursor ("UI_CURSOR_IBEAM"); none keeps the window's.
    virtual Platform::CursorHandle GetCursor(const StringW& /*name*/) { return {}; }

    // Null until a host sets itself; the host clears it before it goes.
    static IControlHost* GetCurrent();
    static void SetCurrent(IControlHost* host);
};

} // namespace Orvo
