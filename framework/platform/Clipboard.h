#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Orvo::Platform
{

// The desktop's clipboard as plain UTF-8 text, through SDL (its video subsystem must be running).
// SDL keeps no change counter, so this class keeps one: it advances on every clipboard-update
// event the event loop sees and on every text set here, so a reader can tell whether the
// clipboard changed since it last looked. Tests derive from it to stand in for the desktop.
class Clipboard
{
public:
    virtual ~Clipboard() = default;

    virtual std::uint32_t GetChangeCount() const;
    virtual bool HasText() const;
    // Empty when there is no text or it cannot be read.
    virtual std::optional<std::string> GetText() const;
    // False when the desktop refused the text.
    virtual bool SetText(const std::string& text);

    // The event loop's report that another program (or this one) changed the clipboard.
    static void NoteChanged();
};

} // namespace Orvo::Platform
