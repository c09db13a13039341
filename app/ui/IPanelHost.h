#pragma once

#include "framework/utilities/StringT.h"

namespace Tavik
{

class LRootModuleEngine;

// The application object as the user interface sees it: the owner of the device engine and of
// the installer identifier that names the driver package's registry keys. The application
// implements it; the views and panels reach it through PanelServices.
class IPanelHost
{
public:
    virtual ~IPanelHost() = default;

    // Null before start-up created the engine and after shut-down released it.
    virtual LRootModuleEngine* GetEngine() const = 0;
    virtual Orvo::StringW GetInstallerId() const = 0;
    // The context-menu command that applies the skin in use; empty when no command names it.
    virtual Orvo::StringW GetCurrentSkinCommand() const = 0;
};

} // namespace Tavik
