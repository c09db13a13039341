/*
 * Lays out a look's string as lines in a box and measures it for layout. BuildLines splits the
 * text at line feeds and, when wrapping, breaks each paragraph through FindBreak, which measures
 * prefixes with the font's measurement renderer. GetLineCount builds the lines and their aligned
 * rectangles on first need, and the other getters go through it. Text, font and wrap changes drop
 * the lines and both cached measures, a box size change drops the lines and rectangles, and
 * alignment changes drop the rectangles alone.
 */
#include "framework/controlbase/LFontText.h"

#include "framework/renderer/LMeasurementRenderer.h"

#include <algorithm>
#include <cmath>

namespace Orvo
{

namespace
{

using StringArrayW = StringArrayT<wchar_t, char>;

// Pieces between line feeds; a trailing line feed ends the last piece without starting another.
std::vector<StringW> SplitParagraphs(const StringW& text)
{
    std::vector<StringW> paragraphs;
    std::int32_t start = 0;
    for (std::int32_t feed = text.FindOneOf(L"\n"); feed >= 0; feed = text.FindOneOf(L"\n", start))
    {
        paragraphs.push_back(text.Mid(start, feed - start));
        start = feed + 1;
    }
    // An empty text still yields one empty piece. "a\n" gives only "a", while "a\n\nb" gives "a",
    // "" and "b".
    if (paragraphs.empty() || start < text.GetLength())
        paragraphs.push_back(text.Mid(start));
    return paragraphs;
}

StringW TrimLeadingBlanks(const StringW& text)
{
    const wchar_t* data = text.GetData();
    std::int32_t start = 0;
    while (data[start] == L' ' || data[start] == L'\t' || data[start] == L'\r' || data[start] == L'\n')
        ++start;
    return text.Mid(start);
}

// The last index in [from, to) holding the character, or -1.
std::int32_t FindLast(const StringW& text, wchar_t character, std::int32_t from, std::int32_t to)
{
    const wchar_t* data = text.GetData();
    for (std::int32_t i = to - 1; i >= from; --i)
        if (data[i] == character)
            return i;
    return -1;
}

} // namespace

LFontText::LFontText(const StringW& text, const ConstRCPtr<LFont>& font) : m_text(text), m_font(font) {}

void LFontText::ClearLines()
{
    m_lines.SetCount(0);
    m_lineRects.SetCount(0);
}

void LFontText::ForgetMeasures()
{
    m_naturalWidth = -1;
    m_heightWidth = -1;
}

bool LFontText::SetText(const StringW& text)
{
    if (text == m_text)
        return false;
    m_text = text;
    ClearLines();
    ForgetMeasures();
    return true;
}

bool LFontText::SetFont(const ConstRCPtr<LFont>& font)
{
    if (font.Get() == m_font.Get() || (font && m_font && font->IsSameFont(*m_font)))
        return false;
    m_font = font;
    ClearLines();
    ForgetMeasures();
    return true;
}

bool LFontText::SetWrap(bool wrap)
{
    if (wrap == m_wrap)
        return false;
    m_wrap = wrap;
    ClearLines();
    ForgetMeasures();
    return true;
}

bool LFontText::SetBoxSize(std::int32_t width, std::int32_t height)
{
    if (width == m_boxWidth && height == m_boxHeight)
        return false;
    m_boxWidth = width;
    m_boxHeight = height;
    ClearLines();
    return true;
}

bool LFontText::SetHAlign(float alignment)
{
    if (alignment == m_hAlign)
        return false;
    m_hAlign = alignment;
    m_lineRects.SetCount(0);
    return true;
}

bool LFontText::SetVAlign(float alignment)
{
    if (alignment == m_vAlign)
        return false;
    m_vAlign = alignment;
    m_lineRects.SetCount(0);
    return true;
}

RectF LFontText::Measure(const StringW& text) const
{
    RectF extent;
    LMeasurementRenderer* renderer = LFont::GetMeasurementRenderer();
    if (renderer == nullptr || !m_font)
        return extent;
    renderer->MeasureText(extent, text, m_font);
    // Adding x makes the width run from the line origin, so a glyph set in from the start still
    // counts its leading offset.
    extent.width += extent.x;
    return extent;
}

std::int32_t LFontText::GetLineHeight() const
{
    // A font not yet measured reports -1; its lines take no room until it is.
    return m_font ? std::max(m_font->GetHeight(), 0) : 0;
}

std::int32_t LFontText::FindBreak(const StringW& text, float width) const
{
    std::int32_t length = text.GetLength();
    // The whole text is kept only when strictly narrower than the width; the prefixes tried below
    // need only fit (<=).
    if (Measure(text).width < width)
        return length;
    std::int32_t position = 0;
    for (;;)
    {
        // The last space past the first character is tried first. If the text before it fits, that
        // is the break; otherwise the search shrinks to that prefix and tries the space before it.
        if (const std::int32_t space = FindLast(text, L' ', 1, length); space >= 1)
        {
            if (Measure(text.Left(space)).width <= width)
            {
                // A hyphen after that space wins when the text through the hyphen also fits: for
                // "a well-known", where "a well-" fits but the whole does not, the break is after
                // the hyphen, at 7.
                const std::int32_t hyphen = FindLast(text, L'-', 0, length);
                position =
                    hyphen > space && Measure(text.Left(hyphen + 1)).width <= width ? hyphen + 1 : space;
                break;
            }
            length = space;
            continue;
        }
        // With no space left, the break goes after the last hyphen before the final character.
        // With no such hyphen the remaining candidate is kept whole, so a word wider than the
        // width overflows its line.
        const std::int32_t hyphen = FindLast(text, L'-', 0, length - 1);
        if (hyphen < 0)
        {
            position = length;
            break;
        }
        if (Measure(text.Left(hyphen + 1)).width <= width)
        {
            position = hyphen + 1;
            break;
        }
        length = hyphen + 1;
    }
    return position < 1 ? length : position;
}

StringArrayW LFontText::BuildLines(bool wrap, std::int32_t width) const
{
    StringArrayW lines;
    for (const StringW& paragraph : SplitParagraphs(m_text))
    {
        if (!wrap)
        {
            lines.Add(paragraph);
            continue;
        }
        // Each pass takes one line and drops the blanks that start the rest. An empty paragraph
        // adds no line here, so wrapped text loses the blank lines that unwrapped text keeps.
        for (StringW rest = paragraph; !rest.IsEmpty();)
        {
            const std::int32_t length = FindBreak(rest, static_cast<float>(width));
            lines.Add(rest.Left(length));
            rest = TrimLeadingBlanks(rest.Mid(length));
        }
    }
    if (lines.GetCount() == 0)
        lines.Add(StringW());
    return lines;
}

std::int32_t LFontText::GetLineCount()
{
    if (m_lines.GetCount() == 0)
        m_lines = BuildLines(m_wrap, m_boxWidth);
    const std::int32_t count = m_lines.GetCount();
    if (m_lineRects.GetCount() == 0)
    {
        const auto lineHeight = static_cast<float>(GetLineHeight());
        // The block offset is scaled by the vertical alignment: a 100-high box with 3 lines of 20
        // at alignment 0.5 starts at 20. It goes negative when the lines overflow and the
        // alignment is above 0.
        const float top =
            (static_cast<float>(m_boxHeight) - static_cast<float>(count) * lineHeight) * m_vAlign;
        for (std::int32_t i = 0; i < count; ++i)
        {
            const RectF extent = Measure(*m_lines.GetAt(i));
            // Each line is aligned on its own, so lines of different widths are staggered: a
            // 60-wide line in a 100 box at 0.5 sits at x 20.
            m_lineRects.Add({(static_cast<float>(m_boxWidth) - extent.width) * m_hAlign,
                             static_cast<float>(i) * lineHeight + top, extent.width, extent.height});
        }
    }
    return count;
}

const StringW& LFontText::GetLine(std::int32_t index)
{
    GetLineCount();
    return *m_lines.GetAt(index);
}

const RectF& LFontText::GetLineRect(std::int32_t index)
{
    GetLineCount();
    return *m_lineRects.GetAt(index);
}

std::int32_t LFontText::GetHeightForWidth(std::int32_t width) const
{
    // A negative width never counts as cached, since -1 marks the cache empty.
    if (width != m_heightWidth || width < 0)
    {
        // The line count comes from breaking at the given width rather than the box width.
        m_heightForWidth = BuildLines(m_wrap, width).GetCount() * GetLineHeight();
        // Nothing measured without a measurement renderer; ask again once there is one.
        m_heightWidth = LFont::GetMeasurementRenderer() != nullptr ? width : -1;
    }
    return m_heightForWidth;
}

std::int32_t LFontText::GetNaturalWidth() const
{
    if (m_naturalWidth < 0)
    {
        float widest = 0.0f;
        for (const StringW& line : BuildLines(false, 0))
            widest = std::max(widest, Measure(line).width);
        // Without a renderer every measure is 0, so the result is returned but not kept. Adding
        // 0.99 rounds up fractions above 0.01: 12.3 gives 13, but 12.005 gives 12.
        if (LFont::GetMeasurementRenderer() == nullptr)
            return static_cast<std::int32_t>(widest + 0.99f);
        m_naturalWidth = static_cast<std::int32_t>(widest + 0.99f);
    }
    return m_naturalWidth;
}

SizeL LFontText::GetBounds()
{
    const std::int32_t count = GetLineCount();
    // Starting the extent at 0 keeps the box origin inside it: a single line at x -10 with width
    // 50 gives width 50, and one at x 20 with width 30 also gives 50.
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    for (std::int32_t i = 0; i < count; ++i)
    {
        const RectF& rect = GetLineRect(i);
        left = std::min(left, rect.x);
        top = std::min(top, rect.y);
        right = std::max(right, rect.GetRight());
        bottom = std::max(bottom, rect.GetBottom());
    }
    return {RoundToInt(right - left), RoundToInt(bottom - top)};
}

} // namespace Orvo
