/*
 * Gives panels access to the running application through the current control host, cast to the
 * application or to a panel host; the engine is reached through the host. Text comes from the
 * application's string table, and numbers are formatted with snprintf.
 */
#include "app/ui/PanelServices.h"

#include "app/ui/IPanelHost.h"
#include "framework/application/LFrameworkApp.h"
#include "framework/controlbase/IControlHost.h"
#include "framework/controlbase/LStringTable.h"

#include <cmath>
#include <cstdio>

using namespace Orvo;

namespace Tavik::PanelServices
{

LFrameworkApp* GetApplication()
{
    // Null when there is no current host or it is not an LFrameworkApp.
    return dynamic_cast<LFrameworkApp*>(IControlHost::GetCurrent());
}

IPanelHost* GetHost()
{
    return dynamic_cast<IPanelHost*>(IControlHost::GetCurrent());
}

LRootModuleEngine* GetEngine()
{
    const IPanelHost* host = GetHost();
    return host != nullptr ? host->GetEngine() : nullptr;
}

StringW GetText(const wchar_t* id)
{
    StringW text;
    const LFrameworkApp* application = GetApplication();
    // A missing application, table or entry each gives empty text.
    if (application == nullptr || application->GetStringTable() == nullptr ||
        !application->GetStringTable()->GetString(id, text))
        return StringW();
    return text;
}

StringW FormatNumber(double value, int decimals)
{
    char text[512];
    // The precision comes from decimals: 44100 with 0 gives "44100", and 2.345 with 1 gives "2.3".
    std::snprintf(text, sizeof text, "%.*lf", decimals, value);
    return StringW(text);
}

StringW FormatLatency(double milliseconds)
{
    // 9.96 reads "10.0" with one decimal: from there on whole milliseconds.
    const StringW oneDecimal = FormatNumber(milliseconds, 1);
    // 9.94 rounds to 99 tenths and gives "9.9"; 9.96 rounds to 100 and gives "10". The absolute
    // value treats negative values the same way.
    return std::abs(std::round(milliseconds * 10.0)) < 100.0 ? oneDecimal : FormatNumber(milliseconds, 0);
}

void HoldControl(LControl* control, const wchar_t* reason)
{
    if (control == nullptr)
        return;
    control->SetEnabled(reason == nullptr);
    control->SetTooltipText(reason != nullptr ? GetText(reason) : StringW());
}

} // namespace Tavik::PanelServices
