#include "framework/controlbase/IControlHost.h"

namespace Orvo
{

namespace
{
// Set by the application object, which outlives every control of its run.
IControlHost* s_current = nullptr;
} // namespace

IControlHost* IControlHost::GetCurrent()
{
    return s_current;
}

void IControlHost::SetCurrent(IControlHost* host)
{
    s_current = host;
}

} // namespace Orvo
