#pragma once

#include "framework/controlbase/LFontText.h"
#include "framework/controlbase/LLookDescriptor.h"
#include "framework/controlbase/LVisualPart.h"
#include "framework/objectbase/LRefCountedObject.h"
#include "framework/objectbase/RCPtr.h"
#include "framework/renderer/Geometry.h"
#include "framework/renderer/ResizeType.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Orvo
{

class LBitmap;
class LFont;
class LRenderer;

// A control's appearance in one state: a client part docked inside the control, non-client parts
// docked along its edges, an optional overlay image over the client area and an optional text
// box. It places its parts for the control's size, draws them inside the rectangles being
// repainted, and tells which colour it shows at a point for hit testing. One per filled slot of a
// control's look list, owned by the control; the descriptor is shared and outlives it.
//
// Update regions are rectangles in target coordinates (the renderer's origin applied); a draw
// region is a list of rectangles in look coordinates to which the look confines its drawing.
class LLook : public virtual LRefCountedObject
{
public:
    // Builds the parts and, when the descriptor has text properties, an empty text in the given
    // font; lays out for the current size.
    void InitFromDescriptor(const RCPtr<LLookDescriptor>& descriptor, bool wrap,
                            const ConstRCPtr<LFont>& font);

    // Returns false at once when the size is unchanged; otherwise places the parts and the text
    // box for the new size.
    bool SetSize(std::int32_t width, std::int32_t height);
    // Whether the text or font changed; a look without text reports true.
    bool SetText(const StringW& text);
    bool SetFont(const ConstRCPtr<LFont>& font);
    // An empty bitmap removes the overlay; with replaceClient set the overlay is drawn instead of
    // the client part, otherwise over it.
    void SetOverlayImage(const ConstRCPtr<LBitmap>& bitmap, ResizeType resizeType, bool replaceClient);
    void SetDrawRegion(std::vector<RectL> region);
    void ClearDrawRegion();
    const std::vector<RectL>& GetDrawRegion() const { return m_drawRegion; }

    const RectL& GetClientRect() const { return m_clientRect; }
    const std::vector<RectL>& GetNonClientRects() const { return m_nonClientRects; }
    // The text box's top-left corner and size in look coordinates; all zero without text.
    RectL GetTextRect() const;
    // In control coordinates; 0x00FFFFFF where nothing visible is drawn.
    std::uint32_t GetColorAtPoint(const PointL& point) const;

    void DrawNonClientParts(LRenderer& renderer, std::span<const RectL> updateRegion) const;
    void DrawClientPart(LRenderer& renderer, std::span<const RectL> updateRegion) const;
    // Lines are moved by minus the scroll offset inside the text box and clipped to it.
    void DrawLabelText(LRenderer& renderer, std::span<const RectL> updateRegion,
                       const PointD& scrollOffset) const;

    // Text queries for layout; 0 for a look without text.
    std::int32_t GetTextHeightForWidth(std::int32_t width) const;
    std::int32_t GetNaturalTextWidth() const;
    SizeL GetTextBounds() const;

    const RCPtr<LLookDescriptor>& GetDescriptor() const { return m_descriptor; }
    bool HasText() const { return static_cast<bool>(m_text); }
    // Empty for a look without text.
    const RCPtr<LFontText>& GetFontText() const { return m_text; }
    SizeL GetSize() const { return {m_width, m_height}; }

private:
    void Layout();
    std::vector<RectD> GetVisitedRects(const LRenderer& renderer, std::span<const RectL> updateRegion) const;
    void DrawPart(LRenderer& renderer, const LVisualPart& part, const RectL& rect,
                  const std::vector<RectD>& visited) const;
    void DrawLines(LRenderer& renderer, const RectL& textRect, const PointD& scrollOffset) const;

    RCPtr<LLookDescriptor> m_descriptor;
    RCPtr<LVisualPart> m_textForeground;
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
    RectL m_clientRect;
    std::vector<RectL> m_nonClientRects;
    std::vector<RCPtr<LVisualPart>> m_nonClientParts;
    RCPtr<LVisualPart> m_clientPart;
    RCPtr<LVisualPart> m_overlay;
    bool m_overlayReplacesClient = false;
    RCPtr<LFontText> m_text;
    PointL m_textPosition;
    std::vector<RectL> m_drawRegion;
};

} // namespace Orvo
