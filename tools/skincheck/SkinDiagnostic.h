#pragma once

#include <cstdint>
#include <string>

namespace Orvo
{

// One finding about a document, reported as FILE:LINE: SEVERITY: MESSAGE. Line 0 stands for the
// whole file.
struct SkinDiagnostic
{
    enum class Severity
    {
        Note,
        Warning,
        Error,
    };

    std::string file;
    std::int64_t line = 0;
    Severity severity = Severity::Error;
    std::string message;

    std::string ToString() const
    {
        static constexpr const char* severities[] = {"note", "warning", "error"};
        return file + ":" + std::to_string(line) + ": " + severities[static_cast<int>(severity)] + ": " +
               message;
    }
};

} // namespace Orvo
