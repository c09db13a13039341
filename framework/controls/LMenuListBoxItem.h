#pragma once

#include "framework/controls/LCheckedListBoxItem.h"

namespace Orvo
{

// One row of a pop-up menu: the item's text as its label and, right-aligned beside it, the text
// of the item's hot key ("Ctrl+C"). A disabled item shows the disabled look and cannot be hovered
// or picked; a separator shows the separator look without text. Owned by its pop-up menu.
class LMenuListBoxItem : public LCheckedListBoxItem
{
public:
    static constexpr const wchar_t* ClassName = L"Framework.MenuItem";
    // Room between the widest item text and the hot-key column, and right of the hot key.
    static constexpr std::int32_t HotKeyGap = 16;
    static constexpr std::int32_t HotKeyInset = 6;

    LMenuListBoxItem(LControl* parent, const StringW& name);

    static RCPtr<LControl> Create(const RCPtr<LControl>& parent, const RCPtr<LControlDescriptor>& descriptor);

    // Whole pixels of a text in a font, as the hot-key column measures it.
    static std::int32_t MeasureText(const StringW& text, const ConstRCPtr<LFont>& font);

    const StringW& GetHotKeyText() const { return m_hotKeyText; }
    void SetHotKeyText(const StringW& text);

protected:
    void DrawContent(LRenderer& renderer, std::span<const RectL> update) override;

private:
    StringW m_hotKeyText;
};

} // namespace Orvo
