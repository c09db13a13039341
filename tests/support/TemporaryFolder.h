#pragma once

#include <string>

namespace Orvo::Test
{

// A fresh folder under the temporary folder, removed with everything in it when the object goes
// away. Owned by the test that needs it.
class TemporaryFolder
{
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& GetPath() const { return m_path; }

private:
    std::string m_path;
};

} // namespace Orvo::Test
