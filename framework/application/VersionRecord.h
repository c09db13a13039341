#pragma once

#include "framework/utilities/StringT.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Orvo
{

// The program's version record: its texts ("CompanyName", "ProductName", "ProductVersion", ...)
// in one or more translations, compiled into the program from the build's project version. The
// program supplies one record; the shell and the application object read their texts from it.
class VersionRecord
{
public:
    struct Translation
    {
        std::uint16_t language = 0;
        std::uint16_t codePage = 0;
        std::map<std::wstring, StringW> texts;
    };

    explicit VersionRecord(std::vector<Translation> translations);

    // The text of the translation whose primary language matches the user's, else the system's,
    // else the first English one, else the first; empty when that translation lacks the key.
    // A record without translations raises the runtime error of code 900.
    StringW GetText(const wchar_t* key, std::uint16_t userLanguage, std::uint16_t systemLanguage) const;

    // The same for the user's language taken from the environment, which also stands for the
    // system's here.
    StringW GetText(const wchar_t* key) const;

private:
    std::vector<Translation> m_translations;
};

} // namespace Orvo
