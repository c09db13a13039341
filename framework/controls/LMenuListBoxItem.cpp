/*
 * Adds a hot-key text to a checked list box item, drawn right-aligned after the item's own drawing
 * and measured in whole pixels with the fonts' shared measurement renderer.
 */
#include "framework/controls/LMenuListBoxItem.h"

#include "framework/renderer/LColor.h"
#include "framework/renderer/LMeasurementRenderer.h"
#include "framework/renderer/LRenderer.h"

#include <cmath>

namespace Orvo
{

namespace
{

constexpr LColor HotKeyColor{0.0f, 0.0f, 0.0f, 1.0f};
constexpr LColor DisabledHotKeyColor{0.5f, 0.5f, 0.5f, 1.0f};

} // namespace

LMenuListBoxItem::LMenuListBoxItem(LControl* parent, const StringW& name) : LCheckedListBoxItem(parent, name)
{
}

RCPtr<LControl> LMenuListBoxItem::Create(const RCPtr<LControl>& parent,
                                         const RCPtr<LControlDescriptor>& descriptor)
{
    return LControl::Create<LMenuListBoxItem>(parent, descriptor);
}

void LMenuListBoxItem::SetHotKeyText(const StringW& text)
{
    // Repaints only on a real change.
    if (m_hotKeyText == text)
        return;
    m_hotKeyText = text;
    Invalidate();
}

std::int32_t LMenuListBoxItem::MeasureText(const StringW& text, const ConstRCPtr<LFont>& font)
{
    LMeasurementRenderer* measurer = LFont::GetMeasurementRenderer();
    // Zero when there is no measurement renderer, no text or no font.
    if (measurer == nullptr || text.IsEmpty() || !font)
        return 0;
    RectF extent;
    // Rounds the width up, so 41.2 pixels counts as 42.
    return static_cast<std::int32_t>(std::ceil(measurer->MeasureText(extent, text, font).width));
}

void LMenuListBoxItem::DrawContent(LRenderer& renderer, std::span<const RectL> update)
{
    LCheckedListBoxItem::DrawContent(renderer, update);
    if (m_hotKeyText.IsEmpty() || IsSeparator())
        return;
    const ConstRCPtr<LFont> font = GetFont();
    if (!font)
        return;
    const RectD& rect = GetRect();
    // Right-aligned within the inset: a 200-wide row with 42-pixel text draws at 200 - 6 - 42 =
    // 152.
    const auto x = static_cast<std::int32_t>(rect.width) - HotKeyInset - MeasureText(m_hotKeyText, font);
    // Centred vertically: a row 24 high and a font 16 high give y = 4.
    const auto y = (static_cast<std::int32_t>(rect.height) - font->GetHeight()) / 2;
    renderer.DrawText(m_hotKeyText, font, {x, y}, IsEnabled(true) ? HotKeyColor : DisabledHotKeyColor);
}

} // namespace Orvo
