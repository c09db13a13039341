// Feeds arbitrary bytes to the skin reader and to the string-table reader, as a skin author's
// broken or hostile document would reach them, then dumps what was read. Whatever the input,
// reading must end (in success or a recorded failure) without a crash, a leak or a hang.
#include "framework/controlbase/LControlFactory.h"
#include "framework/controlbase/SkinDump.h"

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const unsigned char> document(data, size);
    auto factory = Orvo::MakeRC<Orvo::LControlFactory>(L"Tavik");

    std::int32_t matches = 0;
    const Orvo::HRESULT tables = factory->LoadStringTablesFromMemory(document, L"fuzz.xml", 0x0009, matches);
    const Orvo::HRESULT skin = factory->LoadSkinsFromMemory(document, L"fuzz.xml");
    // A failure is always explained.
    if ((Orvo::Failed(tables) || Orvo::Failed(skin)) && factory->GetLastParseFailure() == nullptr)
        std::abort();
    if (Orvo::DumpSkin(*factory).empty())
        std::abort();
    return 0;
}
