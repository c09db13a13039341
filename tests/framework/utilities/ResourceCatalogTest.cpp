/*
 * Checks ResourceCatalog, a process-wide registry of embedded resource tables: Find returns the
 * address of the registered entry whose type and name match ignoring case, or null, and when
 * tables repeat a pair the one registered first wins, while FindIn searches one given table alone.
 */
#include "framework/utilities/ResourceCatalog.h"

#include <gtest/gtest.h>

#include <array>

namespace Orvo
{
namespace
{

constexpr unsigned char Bytes[] = {1, 2, 3};

// Each test registers tables of its own: the catalog lives as long as the process, as the
// program's resource section would.
TEST(ResourceCatalogTest, FindsRegisteredResourcesByTypeAndNameIgnoringCase)
{
    static const std::array<EmbeddedResource, 2> table{{
        {"ORVOXML", "CATALOG_TEST_SKINS", Bytes, sizeof Bytes},
        {"GDIPLUS", "CATALOG_TEST_PNG", Bytes, 1},
    }};
    EXPECT_EQ(ResourceCatalog::Find("ORVOXML", "CATALOG_TEST_SKINS"), nullptr)
        << "nothing before registration";
    ResourceCatalog::Register(table);

    // Both parts must match whole: the right name under another type, a prefix of a name, and two
    // empty strings all find nothing.
    const struct
    {
        const char* type;
        const char* name;
        const EmbeddedResource* expected;
    } cases[] = {
        {"ORVOXML", "CATALOG_TEST_SKINS", &table[0]}, {"orvoxml", "catalog_test_skins", &table[0]},
        {"GdiPlus", "Catalog_Test_Png", &table[1]},   {"GDIPLUS", "CATALOG_TEST_SKINS", nullptr},
        {"ORVOXML", "CATALOG_TEST", nullptr},         {"", "", nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResourceCatalog::Find(c.type, c.name), c.expected) << c.type << "/" << c.name;
}

TEST(ResourceCatalogTest, EarlierTablesWinAndRegisteringTwiceChangesNothing)
{
    static const std::array<EmbeddedResource, 1> first{{{"ORVOXML", "CATALOG_TEST_SHARED", Bytes, 1}}};
    static const std::array<EmbeddedResource, 1> second{{{"ORVOXML", "CATALOG_TEST_SHARED", Bytes, 2}}};
    ResourceCatalog::Register(first);
    ResourceCatalog::Register(second);
    // Registering first again does not move it behind second, so Find still returns first's entry,
    // while FindIn still reaches second's shadowed one.
    ResourceCatalog::Register(first);
    EXPECT_EQ(ResourceCatalog::Find("ORVOXML", "CATALOG_TEST_SHARED"), &first[0]);
    EXPECT_EQ(ResourceCatalog::FindIn(second, "orvoxml", "catalog_test_shared"), &second[0]);
}

} // namespace
} // namespace Orvo
