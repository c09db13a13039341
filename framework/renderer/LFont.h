#pragma once

#include "framework/objectbase/LRefCountedObject.h"
#include "framework/objectbase/RCPtr.h"
#include "framework/utilities/StringT.h"

#include <cstdint>

namespace Orvo
{

class LMeasurementRenderer;

// An interned font: family name, size in points and style bits, with a process-wide unique
// identifier that caches key on and metrics measured once, on first request, by the measurement
// renderer. GetFont hands out the one object of each (name ignoring case, size, style); the
// process-wide registry owns every font until exit, so fonts are compared by identity.
class LFont : public virtual LRefCountedObject
{
public:
    enum Style : std::int32_t
    {
        Bold = 1,
        Italic = 2,
        Underline = 4,
        Strikeout = 8,
    };

    static ConstRCPtr<LFont> GetFont(const StringW& name, float size, std::int32_t style);
    static std::int32_t GetUniqueID(const ConstRCPtr<LFont>& font) { return font->m_uniqueID; }

    // The renderer that measures fonts not yet measured, or none. The framework application sets
    // its main window's renderer here and clears it before that renderer goes.
    static void SetMeasurementRenderer(LMeasurementRenderer* renderer);
    static LMeasurementRenderer* GetMeasurementRenderer();

    const StringW& GetName() const { return m_name; }
    float GetSize() const { return m_size; }
    std::int32_t GetStyle() const { return m_style; }
    std::int32_t GetUniqueID() const { return m_uniqueID; }

    // Measured through the measurement renderer on the first call; -1 while there is none.
    std::int32_t GetHeight() const;
    std::int32_t GetAscent() const;
    std::int32_t GetDescent() const;

    bool IsSameFont(const LFont& other) const;

private:
    LFont(const StringW& name, float size, std::int32_t style, std::int32_t uniqueID);

    void Measure() const;

    StringW m_name;
    float m_size;
    std::int32_t m_style;
    mutable std::int32_t m_height = -1;
    mutable std::int32_t m_ascent = 0;
    mutable std::int32_t m_descent = 0;
    std::int32_t m_uniqueID;
};

} // namespace Orvo
