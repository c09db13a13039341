// Feeds arbitrary bytes to the hot-key readers as the entries of a string table: every text is read
// as a key-code text ("CTRL+VKEY_D", "Alt+[65]") and shown again, and the "GHK" entries are loaded
// as the global hot-key table. Every binding the table makes must then be found and handled.
#include "fuzz/StringTableLines.h"

#include "framework/controlbase/LHotKeyManager.h"
#include "framework/notification/KeyNames.h"
#include "fuzz/FuzzRequire.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cwctype>
#include <iterator>
#include <string>
#include <string_view>

namespace
{

using Fuzz::Require;

constexpr const wchar_t* Prefix = L"GHK";
// Binding a command interns its name, and the registry of names only grows and is searched in
// order: the table bound keeps to a few commands, or every new name would slow the search for good.
constexpr std::wstring_view Commands[] = {L"",         L"NID_NEXT_SKIN", L"NID_APP_EXIT_REQ",
                                          L"NID_HELP", L"NID_A",         L"NID_B"};

std::wstring_view View(const Orvo::StringW& text)
{
    return {text.GetData(), static_cast<std::size_t>(text.GetLength())};
}

bool NamesVirtualKey(const Orvo::StringW& text)
{
    std::wstring upper(View(text));
    for (wchar_t& character : upper)
        character = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(character)));
    return upper.find(L"VKEY_") != std::wstring::npos;
}

bool BindsAKnownCommand(const Orvo::StringW& identifier)
{
    const std::wstring_view id = View(identifier);
    const std::wstring_view command = id.substr(id.rfind(L'.') + 1);
    return std::find(std::begin(Commands), std::end(Commands), command) != std::end(Commands);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using Orvo::KeyCode;
    using Orvo::KeyNames;
    const auto table =
        FuzzInput::StringTableFromLines(std::string_view(reinterpret_cast<const char*>(data), size));

    for (const auto& [identifier, text] : table->GetEntries())
    {
        const KeyCode code = KeyNames::FromText(text);
        Require((code.GetWords()[0] & KeyCode::NoTextBit) == 0 && code.Matches(code));
        if (NamesVirtualKey(text))
            Require(code.IsDown() && code.GetCharacter() == 0);
        KeyNames::ToText(code);
    }

    auto bindings = Orvo::MakeRC<Orvo::LStringTable>();
    for (const auto& [identifier, text] : table->GetEntries())
        if (BindsAKnownCommand(identifier))
            bindings->SetValue(identifier, text);
    auto manager = Orvo::MakeRC<Orvo::LHotKeyManager>();
    Require(manager->Load(bindings.Get(), Prefix) == Orvo::S_OK);
    const std::wstring_view prefix(Prefix);
    for (const auto& [identifier, text] : bindings->GetEntries())
    {
        const std::wstring_view id = View(identifier);
        if (id.size() <= prefix.size() || id.substr(0, prefix.size()) != prefix ||
            id[prefix.size()] != L'.' || id.back() == L'.')
            continue;
        // Bound to this command or, when an earlier entry took the key, to that one's.
        const KeyCode code = KeyNames::FromText(text);
        Require(!manager->Lookup(code).IsEmpty() && manager->Handle(code) == Orvo::S_OK);
    }
    return 0;
}
