/*
 * Writes a text dump of each window's focused control and control tree to the file named by
 * ORVO_TREE_DUMP. The file is rewritten only when that text changes.
 */
#include "framework/application/TreeDumpFile.h"

#include "framework/controlbase/ControlTreeDump.h"
#include "framework/controlbase/LControl.h"
#include "framework/system/LRootWindow.h"
#include "framework/system/OSWindow.h"
#include "framework/utilities/StringConversion.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace Orvo
{

std::unique_ptr<TreeDumpFile> TreeDumpFile::FromEnvironment()
{
    const char* path = std::getenv("ORVO_TREE_DUMP");
    // An unset or empty variable gives no dumper, so callers must check for null.
    if (path == nullptr || path[0] == 0)
        return nullptr;
    return std::make_unique<TreeDumpFile>(path);
}

TreeDumpFile::TreeDumpFile(std::string path) : m_path(std::move(path)) {}

void TreeDumpFile::Update(const std::vector<OSWindow*>& windows)
{
    std::string text;
    for (const OSWindow* window : windows)
    {
        const LRootWindow* root = window->GetRootWindow().Get();
        // Windows without a root window or root control add nothing to the text.
        if (root == nullptr || !root->GetRootControl())
            continue;
        const LControl* focus = root->GetFocusControl();
        text += "focus " + (focus != nullptr ? Narrow(focus->GetName()) : std::string("none")) + '\n';
        text += DumpControlTree(*root->GetRootControl(), DumpPlace::InWindow);
    }
    // Unchanged text skips the disk entirely.
    if (text == m_written)
        return;
    // The dump is written to a ".new" file and renamed over the target, so a reader sees either
    // the old dump or the whole new one.
    const std::string partial = m_path + ".new";
    {
        std::ofstream file(partial, std::ios::trunc);
        file << text;
        if (!file.flush())
            return;
    }
    // m_written changes only after a successful rename, so a failed write or rename is tried again
    // on the next Update.
    if (std::rename(partial.c_str(), m_path.c_str()) == 0)
        m_written = std::move(text);
}

} // namespace Orvo
