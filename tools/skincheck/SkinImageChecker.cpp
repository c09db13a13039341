/*
 * Checks that each rectangle cut from a picture lies inside it, opening every picture only once.
 * Check asks Open for the bitmap, which looks in the cache first, then loads the base joined with
 * the file name and, in the source layout, falls back to the copy built into skincheck with a
 * note. A failed open is reported as an error and cached as null, so later checks of that file
 * return quietly.
 */
#include "tools/skincheck/SkinImageChecker.h"

#include "framework/renderer/LBitmap.h"

namespace Orvo
{

using SkinRules::Joined;
using SkinRules::Quote;
using SkinRules::Severity;

SkinImageChecker::SkinImageChecker(std::string base, bool sourceLayout, SkinRules::Reporter report)
    : m_base(std::move(base)), m_sourceLayout(sourceLayout), m_report(std::move(report))
{
}

SkinImageChecker::~SkinImageChecker() = default;

void SkinImageChecker::Check(std::int64_t line, const std::string& file, std::int32_t x, std::int32_t y,
                             std::int32_t width, std::int32_t height)
{
    const RCPtr<LBitmap> bitmap = Open(line, file);
    if (!bitmap)
        return;
    // Width and height are subtracted from the picture's size rather than added to x and y, which
    // keeps large values from overflowing. For example, x=300 and width=40 on a picture 324 wide
    // gives 300 > 284, so an error is reported.
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || x > bitmap->GetWidth() - width ||
        y > bitmap->GetHeight() - height)
        m_report(line, Severity::Error,
                 "rectangle " + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(width) +
                     "x" + std::to_string(height) + " lies outside " + Quote(file) + " (" +
                     std::to_string(bitmap->GetWidth()) + "x" + std::to_string(bitmap->GetHeight()) + ")");
}

RCPtr<LBitmap> SkinImageChecker::Open(std::int64_t line, const std::string& file)
{
    if (const auto found = m_opened.find(file); found != m_opened.end())
        return found->second;
    RCPtr<LBitmap> bitmap = LBitmap::Load(StringW(Joined(m_base, file).c_str()));
    if (!bitmap && m_sourceLayout)
    {
        // The application's picture is drawn by the build; this program carries the same one.
        bitmap = LBitmap::Load(StringW(Joined("::", file).c_str()));
        if (bitmap)
            m_report(line, Severity::Note,
                     Quote(file) +
                         " is drawn by the build: checked against the picture built into skincheck");
    }
    if (!bitmap)
        m_report(line, Severity::Error, "image " + Quote(file) + " cannot be opened");
    // A null bitmap is cached too, so the error about an unopenable file is reported only at its
    // first use.
    m_opened.emplace(file, bitmap);
    return bitmap;
}

} // namespace Orvo
