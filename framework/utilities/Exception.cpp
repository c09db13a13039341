/*
 * Builds the text of framework exceptions and turns failed result codes into thrown exceptions.
 */
#include "framework/utilities/Exception.h"

#include <cstdio>

namespace Orvo
{

const char* ExceptionBase::GetMessage() const
{
    // Every framework exception also derives from a standard exception, which holds the text.
    const auto* standard = dynamic_cast<const std::exception*>(this);
    return standard != nullptr ? standard->what() : "";
}

std::string ComposeExceptionMessage(std::string_view kind, const char* subKind, const std::string* detail,
                                    const ThrowSite& site)
{
    static constexpr std::string_view Separator = " : ";
    std::string message(kind);
    if (subKind != nullptr)
        message.append(Separator).append(subKind);
    if (detail != nullptr)
        message.append(Separator).append(*detail);
    message.append(Separator).append(site.function);
    message.append(Separator).append(site.file);
    message.append(Separator).append("Line ").append(std::to_string(site.line));
    return message;
}

void CheckResult(HRESULT result, const ThrowSite& site)
{
    if (Succeeded(result))
        return;
    char code[16];
    // Upper-case hex without leading zeros, for example E_FAIL gives "80004005"; 16 bytes hold any
    // 32-bit code and the terminator.
    std::snprintf(code, sizeof(code), "%X", static_cast<unsigned int>(result));
    Throw<FailedResultException>(std::string("ORVORESULT = ") + code, site);
}

} // namespace Orvo
