/*
 * Keeps every font ever requested in one process-wide registry. A repeated name, size and style
 * gets the existing object back, and new fonts are numbered from 1 upward. Metrics are fetched
 * lazily: each getter calls Measure, which asks the registered measurement renderer and caches the
 * result in mutable fields.
 */
#include "framework/renderer/LFont.h"

#include "framework/renderer/LMeasurementRenderer.h"

#include <vector>

namespace Orvo
{

namespace
{

struct FontRegistry
{
    std::vector<ConstRCPtr<LFont>> fonts;
    std::int32_t lastUniqueID = 0;
    LMeasurementRenderer* measurementRenderer = nullptr;
};

FontRegistry& Registry()
{
    // Destroyed at exit, releasing every font.
    static FontRegistry s_registry;
    return s_registry;
}

} // namespace

LFont::LFont(const StringW& name, float size, std::int32_t style, std::int32_t uniqueID)
    : m_name(name), m_size(size), m_style(style), m_uniqueID(uniqueID)
{
}

ConstRCPtr<LFont> LFont::GetFont(const StringW& name, float size, std::int32_t style)
{
    FontRegistry& registry = Registry();
    // Linear search from the newest font. The name compares without case, and the size compares as
    // an exact float.
    for (auto font = registry.fonts.rbegin(); font != registry.fonts.rend(); ++font)
        if ((*font)->m_size == size && (*font)->m_style == style && (*font)->m_name.CompareNoCase(name) == 0)
            return *font;
    ConstRCPtr<LFont> font(new LFont(name, size, style, ++registry.lastUniqueID));
    registry.fonts.push_back(font);
    return font;
}

void LFont::SetMeasurementRenderer(LMeasurementRenderer* renderer)
{
    Registry().measurementRenderer = renderer;
}

LMeasurementRenderer* LFont::GetMeasurementRenderer()
{
    return Registry().measurementRenderer;
}

void LFont::Measure() const
{
    LMeasurementRenderer* renderer = Registry().measurementRenderer;
    // A failed measurement leaves the height at -1, so the next getter call tries again. With no
    // renderer set, nothing changes.
    if (m_height != -1 || renderer == nullptr)
        return;
    std::int32_t height = -1;
    std::int32_t ascent = 0;
    std::int32_t descent = 0;
    if (renderer->GetFontMetrics(ConstRCPtr<LFont>(this), height, ascent, descent) == 0)
    {
        m_height = height;
        m_ascent = ascent;
        m_descent = descent;
    }
}

std::int32_t LFont::GetHeight() const
{
    Measure();
    return m_height;
}

std::int32_t LFont::GetAscent() const
{
    Measure();
    return m_ascent;
}

std::int32_t LFont::GetDescent() const
{
    Measure();
    return m_descent;
}

bool LFont::IsSameFont(const LFont& other) const
{
    return m_size == other.m_size && m_style == other.m_style && m_name.CompareNoCase(other.m_name) == 0;
}

} // namespace Orvo
