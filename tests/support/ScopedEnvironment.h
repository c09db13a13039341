#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Orvo::Test
{

// Sets (or, given no value, removes) environment variables for one test and puts the previous
// values back when it goes away. Owned by the test; tests that use it must not run threads that
// read the environment meanwhile.
class ScopedEnvironment
{
public:
    using Setting = std::pair<std::string, std::optional<std::string>>;

    explicit ScopedEnvironment(std::initializer_list<Setting> settings);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    void Set(const std::string& name, const std::optional<std::string>& value);

private:
    std::vector<Setting> m_previous;
};

} // namespace Orvo::Test
