/*
 * Helpers that build look and visual-part descriptors in the shape the skin reader produces, so
 * tests can make looks without skin files. The parts are nested from the inside out: ColorPart or
 * ImagePart, then Docked with a docking record, then LookOf with a client part and optional
 * non-client parts. WithText adds text properties, and MakeLook turns a descriptor into a sized
 * LLook. RecordingFont names the font the recording renderer measures.
 */
#pragma once

#include "framework/controlbase/LLook.h"
#include "framework/controlbase/LLookDescriptor.h"
#include "framework/renderer/LFont.h"

#include <initializer_list>

namespace Orvo::Test
{

// Descriptors as the skin reader would build them, for looks made in tests.

inline RCPtr<LColorizer> SolidColorizer(const ColorF& color)
{
    auto colorizer = MakeRC<LColorizer>();
    // Only the colour is set; the colorizer's kind is left at its default.
    colorizer->color = color;
    return colorizer;
}

// A colour part; a null colour gives a part with neither image nor colorizer.
inline RCPtr<LVisualPartDescriptor>
ColorPart(std::int32_t width, std::int32_t height, const ColorF* color, float alphaModifier = 1.0f,
          LVisualPartDescriptor::ResizeType resizeType = LVisualPartDescriptor::ResizeType::Tile)
{
    auto part = MakeRC<LVisualPartDescriptor>();
    part->width = width;
    part->height = height;
    part->resizeType = resizeType;
    // With no colorizer and no image, the part has nothing to draw.
    if (color != nullptr)
        part->colorizer = SolidColorizer(*color);
    part->alphaModifier = alphaModifier;
    return part;
}

inline RCPtr<LVisualPartDescriptor>
ImagePart(const StringW& file, const RectL& cut,
          LVisualPartDescriptor::ResizeType resizeType = LVisualPartDescriptor::ResizeType::Tile)
{
    auto part = MakeRC<LVisualPartDescriptor>();
    // The part's size equals the cut, so it draws the cut at its own size by default.
    part->image = {file, cut.x, cut.y, cut.width, cut.height};
    part->width = cut.width;
    part->height = cut.height;
    part->resizeType = resizeType;
    return part;
}

inline RCPtr<LDockedPart> Docked(const RCPtr<LVisualPartDescriptor>& part, const DockingRecord& docking)
{
    auto docked = MakeRC<LDockedPart>();
    docked->part = part;
    docked->docking = docking;
    return docked;
}

inline DockingRecord ClientOffsets(std::int32_t left, std::int32_t top, std::int32_t right,
                                   std::int32_t bottom)
{
    // Docked to every edge, the offsets move the client area's sides. A right offset of -2 makes a
    // 40-wide control's client area 38 wide.
    return {DockingRecord::AllEdges, left, top, right, bottom};
}

inline RCPtr<LLookDescriptor> LookOf(const RCPtr<LDockedPart>& client,
                                     std::initializer_list<RCPtr<LDockedPart>> nonClient = {})
{
    auto look = MakeRC<LLookDescriptor>();
    look->clientPart = client;
    // Non-client parts keep the order given here, which is the order they are drawn in.
    for (const RCPtr<LDockedPart>& part : nonClient)
        look->nonClientParts.Add(part);
    return look;
}

// The text box is the whole control unless the properties say otherwise.
inline TextProperties WholeTextBox(const RCPtr<LVisualPartDescriptor>& foreground, float hAlign, float vAlign)
{
    TextProperties text;
    text.rightRel = 1.0f;
    text.bottomRel = 1.0f;
    text.hAlign = hAlign;
    text.vAlign = vAlign;
    text.foregroundPart = foreground;
    return text;
}

inline RCPtr<LLookDescriptor> WithText(const RCPtr<LLookDescriptor>& look, const TextProperties& text)
{
    // The descriptor passed in is changed and returned, so any other holder of it sees the text
    // too.
    look->hasTextProperties = true;
    look->text = text;
    return look;
}

inline RCPtr<LLook> MakeLook(const RCPtr<LLookDescriptor>& descriptor, std::int32_t width,
                             std::int32_t height, const ConstRCPtr<LFont>& font = nullptr, bool wrap = false)
{
    auto look = MakeRC<LLook>();
    // The look is initialised from the descriptor before it is sized, so the size applies to the
    // parts it built.
    look->InitFromDescriptor(descriptor, wrap, font);
    look->SetSize(width, height);
    return look;
}

// The recording renderer measures characters of this font 5 pixels wide and its lines 12 high.
inline ConstRCPtr<LFont> RecordingFont()
{
    return LFont::GetFont(L"Mono Recording", 7.5f, 0);
}

} // namespace Orvo::Test
