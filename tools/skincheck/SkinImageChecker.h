#pragma once

#include "framework/objectbase/RCPtr.h"
#include "tools/skincheck/SkinRules.h"

#include <cstdint>
#include <map>
#include <string>

namespace Orvo
{

class LBitmap;

// Checks that the pictures image parts and masks are cut from open with the program's own
// decoder and hold the rectangles cut from them; opens every picture once. Made by the skin
// checker for one skin document.
class SkinImageChecker
{
public:
    // base is put before every file name, as the control factory does; in the application's
    // source folder a picture missing from the folder is the one the build draws.
    SkinImageChecker(std::string base, bool sourceLayout, SkinRules::Reporter report);
    ~SkinImageChecker();

    void Check(std::int64_t line, const std::string& file, std::int32_t x, std::int32_t y, std::int32_t width,
               std::int32_t height);

private:
    RCPtr<LBitmap> Open(std::int64_t line, const std::string& file);

    std::string m_base;
    bool m_sourceLayout;
    SkinRules::Reporter m_report;
    std::map<std::string, RCPtr<LBitmap>> m_opened;
};

} // namespace Orvo
