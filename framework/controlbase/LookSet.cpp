/*
 * Keeps one look per slot of a look list in m_looks and a weight per slot in m_weights; Build
 * sizes both vectors together, and every loop below relies on their equal length. The setters pass
 * size, text and font on to each built look. Weight and region changes ask the owner to repaint
 * through the invalidate handler. Draw and IsVisibleAt consider only looks whose weight is above
 * 0, and Subtract supplies the region arithmetic for SetDrawRegionOutside.
 */
#include "framework/controlbase/LookSet.h"

#include "framework/controlbase/ScopedRenderState.h"
#include "framework/renderer/LRenderer.h"

#include <algorithm>

namespace Orvo
{

namespace
{

// The parts of each rectangle not covered by the cut: bands above and below it, and beside it
// in between.
std::vector<RectL> Subtract(const std::vector<RectL>& rects, const RectL& cut)
{
    // Example: rect {0,0,10,10} minus cut {2,2,3,3} gives the top band {0,0,10,2}, the sides
    // {0,2,2,3} and {5,2,5,3}, and the bottom band {0,5,10,5}, 91 pixels in all.
    std::vector<RectL> rest;
    for (const RectL& rect : rects)
    {
        const std::int32_t left = std::max(rect.x, cut.x);
        const std::int32_t top = std::max(rect.y, cut.y);
        const std::int32_t right = std::min(rect.GetRight(), cut.GetRight());
        const std::int32_t bottom = std::min(rect.GetBottom(), cut.GetBottom());
        // No overlap, including a cut of zero width or height, keeps the rectangle whole.
        if (left >= right || top >= bottom)
        {
            rest.push_back(rect);
            continue;
        }
        // The top and bottom bands take the rectangle's full width and the side pieces only the
        // overlap's height, so the pieces never overlap one another.
        if (rect.y < top)
            rest.push_back({rect.x, rect.y, rect.width, top - rect.y});
        if (left > rect.x)
            rest.push_back({rect.x, top, left - rect.x, bottom - top});
        if (right < rect.GetRight())
            rest.push_back({right, top, rect.GetRight() - right, bottom - top});
        if (bottom < rect.GetBottom())
            rest.push_back({rect.x, bottom, rect.width, rect.GetBottom() - bottom});
    }
    return rest;
}

} // namespace

void LookSet::Build(const LLookList& lookList, bool wrap, const ConstRCPtr<LFont>& font)
{
    m_looks.clear();
    for (std::int32_t i = 0; i < lookList.GetCount(); ++i)
    {
        RCPtr<LLook> look;
        // An empty slot still gets a null entry, so indices into m_looks match the list's slot
        // indices.
        if (LLookDescriptor* descriptor = lookList.GetAt(i); descriptor != nullptr)
        {
            look = MakeRC<LLook>();
            look->InitFromDescriptor(descriptor, wrap, font);
        }
        m_looks.push_back(look);
    }
    // All weights start at 0, so nothing draws or hit-tests until a weight is set, for example by
    // SelectLook.
    m_weights.assign(m_looks.size(), 0.0f);
}

bool LookSet::SetSize(std::int32_t width, std::int32_t height)
{
    bool changed = false;
    for (const RCPtr<LLook>& look : m_looks)
        if (look)
            changed = look->SetSize(width, height) || changed;
    return changed;
}

bool LookSet::SetText(const StringW& text)
{
    bool changed = false;
    for (const RCPtr<LLook>& look : m_looks)
        if (look)
            changed = look->SetText(text) || changed;
    return changed;
}

bool LookSet::SetFont(const ConstRCPtr<LFont>& font)
{
    bool changed = false;
    for (const RCPtr<LLook>& look : m_looks)
        if (look)
            changed = look->SetFont(font) || changed;
    return changed;
}

void LookSet::Invalidate() const
{
    if (m_invalidate)
        m_invalidate();
}

HRESULT LookSet::SetLookWeight(std::int32_t index, float weight, bool exclusive)
{
    if (!IsInRange(index))
        return E_INVALIDARG;
    bool changed = false;
    // A NaN weight fails both comparisons and is ignored like any out-of-range value.
    if (weight >= 0.0f && weight <= 1.0f && m_weights[static_cast<std::size_t>(index)] != weight)
    {
        m_weights[static_cast<std::size_t>(index)] = weight;
        changed = true;
    }
    // Example: with weights {0.5, 0, 0}, SelectLook(2) stores 1 in slot 2, clears slot 0 and
    // returns S_OK; calling it again changes nothing and returns S_FALSE.
    if (exclusive)
        for (std::size_t i = 0; i < m_weights.size(); ++i)
            if (i != static_cast<std::size_t>(index) && m_weights[i] != 0.0f)
            {
                m_weights[i] = 0.0f;
                changed = true;
            }
    if (!changed)
        return S_FALSE;
    Invalidate();
    return S_OK;
}

HRESULT LookSet::SelectLook(std::int32_t index)
{
    return SetLookWeight(index, 1.0f, true);
}

float LookSet::GetLookWeight(std::int32_t index) const
{
    return IsInRange(index) ? m_weights[static_cast<std::size_t>(index)] : 0.0f;
}

RCPtr<LLook> LookSet::GetLook(std::int32_t index) const
{
    if (IsInRange(index))
        return m_looks[static_cast<std::size_t>(index)];
    for (std::size_t i = 0; i < m_looks.size(); ++i)
        if (m_weights[i] > 0.0f && m_looks[i])
            return m_looks[i];
    for (const RCPtr<LLook>& look : m_looks)
        if (look)
            return look;
    return nullptr;
}

void LookSet::SetDrawRegion(std::int32_t index, std::vector<RectL> region)
{
    if (const RCPtr<LLook> look = GetLook(index))
        look->SetDrawRegion(std::move(region));
    // Repaints even when no look was found.
    Invalidate();
}

void LookSet::ClearDrawRegion(std::int32_t index)
{
    if (const RCPtr<LLook> look = GetLook(index))
        look->ClearDrawRegion();
    Invalidate();
}

void LookSet::ClearAllDrawRegions()
{
    for (const RCPtr<LLook>& look : m_looks)
        if (look)
            look->ClearDrawRegion();
    Invalidate();
}

HRESULT LookSet::SetDrawRegionOutside(std::int32_t index, std::int32_t other)
{
    if (!IsInRange(index) || !IsInRange(other) || !m_looks[static_cast<std::size_t>(index)] ||
        !m_looks[static_cast<std::size_t>(other)])
        return E_INVALIDARG;
    LLook& look = *m_looks[static_cast<std::size_t>(index)];
    // Starts from the look's whole area in its own coordinates and removes each rectangle of the
    // other look's region in turn; an empty region of the other look leaves the whole area.
    std::vector<RectL> region{{0, 0, look.GetSize().width, look.GetSize().height}};
    for (const RectL& cut : m_looks[static_cast<std::size_t>(other)]->GetDrawRegion())
        region = Subtract(region, cut);
    look.SetDrawRegion(std::move(region));
    Invalidate();
    return S_OK;
}

void LookSet::DrawShown(LRenderer& renderer, const std::function<void(const LLook&)>& draw) const
{
    for (std::size_t i = 0; i < m_looks.size(); ++i)
    {
        if (!(m_weights[i] > 0.0f) || !m_looks[i])
            continue;
        // SaveState here and the pop at the end of each iteration keep one look's opacity from
        // carrying over to the next. Example: opacity 0.8 and weight 0.5 draw the look at 0.4.
        renderer.SaveState();
        const ScopedRenderState pop(renderer);
        renderer.SetOpacity(renderer.GetOpacity() * m_weights[i]);
        draw(*m_looks[i]);
    }
}

void LookSet::Draw(LRenderer& renderer, std::span<const RectL> updateRegion, const PointD& textScrollOffset,
                   const std::function<void()>& drawContent) const
{
    // Three passes rather than one per look: every shown client part lies under every non-client
    // part, and label text follows the control's content so it stays on top.
    DrawShown(renderer, [&](const LLook& look) { look.DrawClientPart(renderer, updateRegion); });
    DrawShown(renderer, [&](const LLook& look) { look.DrawNonClientParts(renderer, updateRegion); });
    if (drawContent)
        drawContent();
    DrawShown(renderer,
              [&](const LLook& look) { look.DrawLabelText(renderer, updateRegion, textScrollOffset); });
}

bool LookSet::IsVisibleAt(const PointL& point) const
{
    for (std::size_t i = 0; i < m_looks.size(); ++i)
        if (m_weights[i] > 0.0f && m_looks[i] && (m_looks[i]->GetColorAtPoint(point) & 0xFF000000u) != 0)
            return true;
    return false;
}

} // namespace Orvo
