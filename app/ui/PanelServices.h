#pragma once

#include "framework/controlbase/LControl.h"
#include "framework/utilities/Exception.h"
#include "framework/utilities/StringT.h"

#include <stdexcept>
#include <string>

namespace Orvo
{
class LFrameworkApp;
}

namespace Tavik
{

class IPanelHost;
class LRootModuleEngine;

// What the views and panels use of the running application: the application object, its device
// engine and its string table, and the lookup of their named children. Each is null (or the empty
// text) while no application runs.
namespace PanelServices
{

Orvo::LFrameworkApp* GetApplication();
IPanelHost* GetHost();
LRootModuleEngine* GetEngine();
// The application string table's text for `id`; empty when the table lacks it.
Orvo::StringW GetText(const wchar_t* id);
// The text of a number with the given decimals, as the panels show rates and sizes.
Orvo::StringW FormatNumber(double value, int decimals);
// A latency in milliseconds: one decimal below 10 ms ("2.7"), none from there on ("12").
Orvo::StringW FormatLatency(double milliseconds);

// Why a control takes no input, as the string-table entry its tooltip shows; the reasons that
// hold a control first come first.
namespace DisabledReason
{
constexpr const wchar_t* NotAttached = L"DISABLED_NOT_ATTACHED";
constexpr const wchar_t* Streaming = L"DISABLED_STREAMING";
constexpr const wchar_t* ExternalClock = L"DISABLED_EXTERNAL_CLOCK";
constexpr const wchar_t* RateForced = L"DISABLED_RATE_FORCED";
constexpr const wchar_t* SingleRate = L"DISABLED_SINGLE_RATE";
} // namespace DisabledReason

// Enables `control` when `reason` is null; otherwise disables it and makes the reason's text its
// tooltip, so that a person who points at it learns why it does not answer.
void HoldControl(Orvo::LControl* control, const wchar_t* reason);

// The child `name` of class T; a missing one, or one of another class, raises the "Null Pointer"
// runtime error "<owner> couldn't find <name>" at `site`.
template <class T>
T* FindRequiredChild(const Orvo::LControl& parent, const char* owner, const wchar_t* name,
                     const Orvo::ThrowSite& site)
{
    T* child = parent.FindChild<T>(name);
    if (child == nullptr)
        Orvo::ThrowNullPointer<std::runtime_error>(
            std::string(owner) + " couldn't find " + Orvo::StringU8(Orvo::StringW(name)).GetData(), site);
    return child;
}

} // namespace PanelServices

} // namespace Tavik
