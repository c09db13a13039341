#pragma once

#include "framework/utilities/Result.h"

#include <exception>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Orvo
{

// Read access to the message of any framework exception, whatever standard class it derives from.
// Catching ExceptionBase and catching std::exception yield the same text.
class ExceptionBase
{
public:
    virtual ~ExceptionBase() = default;
    virtual const char* GetMessage() const;
};

// The standard-exception side of a failed required result; owns its message.
class FailedResultException : public std::exception
{
public:
    explicit FailedResultException(std::string message) : m_message(std::move(message)) {}
    const char* what() const noexcept override { return m_message.c_str(); }

private:
    std::string m_message;
};

// A framework exception of one kind; the message is stored by the standard base.
template <class StdException> class Exception : public StdException, public ExceptionBase
{
public:
    explicit Exception(const std::string& message) : StdException(message) {}
};

template <> class Exception<FailedResultException> : public FailedResultException, public ExceptionBase
{
public:
    explicit Exception(std::string message) : FailedResultException(std::move(message)) {}
};

// A framework exception that keeps the standard class's own text (used for failed allocations).
template <class StdException> class ExceptionNoMsg : public StdException, public ExceptionBase
{
};

// Kind text that opens the message of each exception class.
template <class StdException> struct ExceptionKind;
template <> struct ExceptionKind<std::logic_error>
{
    static constexpr std::string_view Text = "Logic Error";
};
template <> struct ExceptionKind<std::runtime_error>
{
    static constexpr std::string_view Text = "Runtime Error";
};
template <> struct ExceptionKind<std::out_of_range>
{
    static constexpr std::string_view Text = "Out of Range";
};
template <> struct ExceptionKind<std::domain_error>
{
    static constexpr std::string_view Text = "Domain Error";
};
template <> struct ExceptionKind<std::invalid_argument>
{
    static constexpr std::string_view Text = "Invalid Argument";
};
template <> struct ExceptionKind<FailedResultException>
{
    static constexpr std::string_view Text = "Failed Result";
};

// Where an exception is raised, as the message reports it: the qualified function name, the
// source path relative to the source root without extension, and the line. The texts are given
// literally at each throw site so that messages stay the same whatever the build layout.
struct ThrowSite
{
    std::string_view function;
    std::string_view file;
    int line;
};

inline constexpr std::string_view NullPointerSubKind = "Null Pointer";

// Joins kind, optional sub-kind, optional detail and the site with " : ". An empty detail is
// kept (two separators side by side); a missing one (nullptr) is left out.
std::string ComposeExceptionMessage(std::string_view kind, const char* subKind, const std::string* detail,
                                    const ThrowSite& site);

template <class StdException> [[noreturn]] void Throw(const ThrowSite& site)
{
    throw Exception<StdException>(
        ComposeExceptionMessage(ExceptionKind<StdException>::Text, nullptr, nullptr, site));
}

template <class StdException> [[noreturn]] void Throw(const std::string& detail, const ThrowSite& site)
{
    throw Exception<StdException>(
        ComposeExceptionMessage(ExceptionKind<StdException>::Text, nullptr, &detail, site));
}

// A required object (named child, graphics context, descriptor) is missing.
template <class StdException>
[[noreturn]] void ThrowNullPointer(const std::string& detail, const ThrowSite& site)
{
    throw Exception<StdException>(
        ComposeExceptionMessage(ExceptionKind<StdException>::Text, NullPointerSubKind.data(), &detail, site));
}

// Required-success check: a negative result raises Exception<FailedResultException> whose detail is
// "ORVORESULT = " and the code in upper-case hexadecimal; success codes (S_OK, S_FALSE) pass.
void CheckResult(HRESULT result, const ThrowSite& site);

} // namespace Orvo
