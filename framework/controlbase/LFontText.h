#pragma once

#include "framework/objectbase/LRefCountedObject.h"
#include "framework/objectbase/RCPtr.h"
#include "framework/renderer/Geometry.h"
#include "framework/renderer/LFont.h"
#include "framework/utilities/Array.h"
#include "framework/utilities/StringArrayT.h"
#include "framework/utilities/StringT.h"

#include <cstdint>

namespace Orvo
{

// The text of one look: the string, its font, alignment and wrapping inside a box, and the lines
// and line rectangles laid out from them. Lines are measured with the font's measurement renderer
// and kept until something they depend on changes. Owned by its look.
class LFontText : public virtual LRefCountedObject
{
public:
    LFontText(const StringW& text, const ConstRCPtr<LFont>& font);

    // Each setter returns whether anything changed.
    bool SetText(const StringW& text);
    bool SetFont(const ConstRCPtr<LFont>& font);
    bool SetWrap(bool wrap);
    bool SetBoxSize(std::int32_t width, std::int32_t height);
    // Alignments are fractions: 0 left or top, 0.5 centred, 1 right or bottom.
    bool SetHAlign(float alignment);
    bool SetVAlign(float alignment);

    const StringW& GetText() const { return m_text; }
    const ConstRCPtr<LFont>& GetFont() const { return m_font; }
    bool IsWrapped() const { return m_wrap; }
    std::int32_t GetBoxWidth() const { return m_boxWidth; }
    std::int32_t GetBoxHeight() const { return m_boxHeight; }
    float GetHAlign() const { return m_hAlign; }
    float GetVAlign() const { return m_vAlign; }

    // Lays the text out if needed; at least one line, empty for an empty text.
    std::int32_t GetLineCount();
    // For 0 <= index < GetLineCount(); lay the text out if needed.
    const StringW& GetLine(std::int32_t index);
    // Relative to the box: x, y of the line box and its measured width and height.
    const RectF& GetLineRect(std::int32_t index);

    // What layout asks: the height the text takes in a box of the given width, its width when
    // broken only at line feeds, and the extent of the current lines together with the box origin.
    std::int32_t GetHeightForWidth(std::int32_t width) const;
    std::int32_t GetNaturalWidth() const;
    SizeL GetBounds();

private:
    StringArrayT<wchar_t, char> BuildLines(bool wrap, std::int32_t width) const;
    void ForgetMeasures();
    std::int32_t FindBreak(const StringW& text, float width) const;
    // The measured line box, its width including a non-zero x.
    RectF Measure(const StringW& text) const;
    std::int32_t GetLineHeight() const;
    void ClearLines();

    StringW m_text;
    ConstRCPtr<LFont> m_font;
    float m_hAlign = 0.0f;
    float m_vAlign = 0.0f;
    bool m_wrap = false;
    std::int32_t m_boxWidth = 0;
    std::int32_t m_boxHeight = 0;
    StringArrayT<wchar_t, char> m_lines;
    // Layout asks for these on every pass; they change only with the text, font or wrap flag.
    mutable std::int32_t m_naturalWidth = -1;
    mutable std::int32_t m_heightWidth = -1;
    mutable std::int32_t m_heightForWidth = 0;
    Array<RectF> m_lineRects;
};

} // namespace Orvo
