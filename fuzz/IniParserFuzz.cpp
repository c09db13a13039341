// Feeds arbitrary bytes to the settings-file parser as the content of a settings file and checks
// what users rely on: an untouched file writes back byte for byte, a set value reads back, and
// setting values never changes any other key.
#include "fuzz/FuzzRequire.h"
#include "libs/inifilemanager/IniDocument.h"
#include "libs/inifilemanager/IniKeyPath.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

using Fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const Ini::IniDocument original = Ini::IniDocument::Parse(bytes);
    Require(original.Serialize() == bytes);

    // The value set is taken from the input too, so quoting and escapes are exercised; a zero
    // byte cannot cross the library's C interface, so it ends the value as it would there.
    std::string value(bytes.substr(0, std::min<std::size_t>(size, 40)));
    value.resize(std::min(value.size(), value.find('\0')));
    const std::vector<std::string> items = {value, "", value};
    Ini::IniDocument edited = original;
    edited.SetValue("", "FuzzTop", value);
    edited.SetValue("Fuzz", "Key", value);
    edited.SetArrayItems("Fuzz", "List", items);

    const std::string written = edited.Serialize();
    const Ini::IniDocument reread = Ini::IniDocument::Parse(written);
    Require(reread.Serialize() == written);
    const std::string* top = reread.FindValue("", "FuzzTop");
    const std::string* key = reread.FindValue("Fuzz", "Key");
    Require(top && *top == value && key && *key == value);
    Require(reread.GetArrayItems("Fuzz", "List") == items);
    for (const std::string& name : original.GetKeyNames(""))
    {
        if (Ini::NamesEqual(name, "FuzzTop"))
            continue;
        const std::string* before = original.FindValue("", name);
        const std::string* after = reread.FindValue("", name);
        Require(before && after && *before == *after);
    }
    return 0;
}
