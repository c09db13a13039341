/*
 * Keeps a process-wide list of resource tables under one mutex. Register appends a table unless
 * one with the same data pointer and size is already listed. Find walks the tables in registration
 * order and returns the first hit from FindIn, a linear scan that compares type and name ignoring
 * ASCII case. The returned pointers point into the registered tables, not into the list.
 */
#include "framework/utilities/ResourceCatalog.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace Orvo
{

namespace
{

struct Tables
{
    std::mutex mutex;
    std::vector<std::span<const EmbeddedResource>> registered;
};

// A function-local static is built on first use, so Register may run from another file's static
// initializers.
Tables& RegisteredTables()
{
    static Tables s_tables;
    return s_tables;
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    // Only A to Z fold, so the UTF-8 bytes of non-ASCII names must match exactly.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

} // namespace

void ResourceCatalog::Register(std::span<const EmbeddedResource> resources)
{
    Tables& tables = RegisteredTables();
    const std::scoped_lock lock(tables.mutex);
    const bool known =
        std::any_of(tables.registered.begin(), tables.registered.end(),
                    [&](std::span<const EmbeddedResource> table)
                    { return table.data() == resources.data() && table.size() == resources.size(); });
    if (!known)
        tables.registered.push_back(resources);
}

const EmbeddedResource* ResourceCatalog::Find(std::string_view type, std::string_view name)
{
    Tables& tables = RegisteredTables();
    const std::scoped_lock lock(tables.mutex);
    for (const std::span<const EmbeddedResource> table : tables.registered)
        if (const EmbeddedResource* found = FindIn(table, type, name))
            return found;
    return nullptr;
}

const EmbeddedResource* ResourceCatalog::FindIn(std::span<const EmbeddedResource> resources,
                                                std::string_view type, std::string_view name)
{
    const auto found = std::find_if(resources.begin(), resources.end(),
                                    [&](const EmbeddedResource& resource) {
                                        return EqualIgnoringAsciiCase(resource.type, type) &&
                                               EqualIgnoringAsciiCase(resource.name, name);
                                    });
    return found == resources.end() ? nullptr : &*found;
}

} // namespace Orvo
