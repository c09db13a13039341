#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Orvo
{

class OSWindow;

// Keeps a file holding the control trees of the open windows as they stand after each idle pass,
// so that a test can compare what the window shows with what the device holds without reading
// pixels. Written only when the trees changed, through a new file renamed into place, so a reader
// never sees half of one.
class TreeDumpFile
{
public:
    // "ORVO_TREE_DUMP" names the file; null when it is not set.
    static std::unique_ptr<TreeDumpFile> FromEnvironment();

    explicit TreeDumpFile(std::string path);

    void Update(const std::vector<OSWindow*>& windows);

private:
    std::string m_path;
    std::string m_written;
};

} // namespace Orvo
