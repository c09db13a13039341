#pragma once

#include "framework/controlbase/LControl.h"
#include "framework/objectbase/RCPtr.h"

#include <cstdint>

namespace Orvo
{

// A bar between two sibling controls (the one created just before it and the one just after)
// that the user drags to share the room between them. Dragging resizes the neighbour before it;
// the neighbour after follows through its layout (placed after the splitter and sized to the rest
// of the parent), or, when its size is a fixed one, is resized by the same amount the other way.
// Neither neighbour becomes smaller than its skin's absolute minimum. LSplitterH moves sideways,
// between a left and a right neighbour; LSplitterV moves up and down, between an upper and a lower
// one. Owned by its parent.
class LSplitter : public LControl
{
public:
    // The drag mode a splitter sets while its left button drags, and its axis flags.
    static constexpr std::int32_t DragMode = 3;
    static constexpr std::uint32_t HorizontalFlag = 1;
    static constexpr std::uint32_t VerticalFlag = 2;

    LSplitter(LControl* parent, const StringW& name, bool horizontal);

    bool IsHorizontal() const { return m_horizontal; }
    LControl* GetBefore() const;
    LControl* GetAfter() const;
    // Moves the split so that the neighbour before gets the size (within both minimums); the
    // size it got.
    double MoveSplit(double sizeBefore);

protected:
    void Initialize() override;
    void ConditionsChanged(std::uint32_t previous) override;
    void DragBegin() override;
    void DragMove(LPointWithModifiersParam* point) override;

private:
    LControl* GetNeighbour(std::int32_t step) const;
    double GetSize(const LControl& control) const;
    double GetMinimum(const LControl& control) const;
    void SetSize(LControl& control, double size) const;

    bool m_horizontal;
    // At the start of a drag: the size of the neighbour before and the press along the axis, in
    // the parent's coordinates.
    double m_startBefore = 0.0;
    double m_startPress = 0.0;
};

// "Framework.SplitterH": moves sideways between a left and a right neighbour.
class LSplitterH : public LSplitter
{
public:
    static constexpr const wchar_t* ClassName = L"Framework.SplitterH";

    LSplitterH(LControl* parent, const StringW& name) : LSplitter(parent, name, true) {}

    static RCPtr<LControl> Create(const RCPtr<LControl>& parent, const RCPtr<LControlDescriptor>& descriptor);
};

// "Framework.SplitterV": moves up and down between an upper and a lower neighbour.
class LSplitterV : public LSplitter
{
public:
    static constexpr const wchar_t* ClassName = L"Framework.SplitterV";

    LSplitterV(LControl* parent, const StringW& name) : LSplitter(parent, name, false) {}

    static RCPtr<LControl> Create(const RCPtr<LControl>& parent, const RCPtr<LControlDescriptor>& descriptor);
};

} // namespace Orvo
