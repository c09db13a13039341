/*
 * Checks the table of resources built into the program. It must hold exactly seven type/name
 * entries, and lookups by type and name must hit or miss as the cases expect. The three XML
 * documents must be UTF-16 with a byte order mark, begin with a declaration naming that encoding,
 * and have the expected root elements. Lookups go through FindEmbeddedResource and parsing goes
 * through the ParseEmbeddedXml test helper, so both must see the same data.
 */
#include "resources/EmbeddedResources.h"
#include "tests/resources/XmlTree.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{

using Orvo::EmbeddedResource;
using Orvo::FindEmbeddedResource;

// Each entry must have data and a non-zero size, and the collected "type/name" keys must equal the
// set below, so an added, missing or renamed resource fails.
TEST(EmbeddedResources, HoldsExactlyTheDocumentsAndThePictures)
{
    std::set<std::string> found;
    for (const EmbeddedResource& resource : Orvo::EmbeddedResources())
    {
        EXPECT_GT(resource.size, 0u) << resource.name;
        EXPECT_NE(resource.data, nullptr) << resource.name;
        found.insert(std::string(resource.type) + "/" + std::string(resource.name));
    }
    const std::set<std::string> expected{"ORVOXML/APP_SKINS",           "ORVOXML/APP_STRINGS",
                                         "ORVOXML/FRAMEWORK_STRINGS",   "GDIPLUS/TAVIK_PNG",
                                         "GDIPLUS/TAVIKDETAILED_PNG",   "GDIPLUS/TAVIK@2X_PNG",
                                         "GDIPLUS/TAVIKDETAILED@2X_PNG"};
    EXPECT_EQ(found, expected);
}

TEST(EmbeddedResources, LookupIgnoresCaseAndNeedsTheRightType)
{
    struct Case
    {
        const char* type;
        const char* name;
        bool found;
    };
    // Type and name both match without regard to case, and each must be right. A name under the
    // other type misses, as does a name with an extra suffix, an empty name or an empty type.
    const Case cases[] = {
        {"ORVOXML", "APP_SKINS", true},
        {"orvoxml", "app_skins", true},
        {"ORVOXML", "Framework_Strings", true},
        {"GDIPLUS", "TAVIK_PNG", true},
        {"ORVOXML", "TAVIK_PNG", false},
        {"GDIPLUS", "APP_SKINS", false},
        {"ORVOXML", "APP_SKINS_XML", false},
        {"ORVOXML", "", false},
        {"", "APP_SKINS", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindEmbeddedResource(c.type, c.name) != nullptr, c.found) << c.type << "/" << c.name;
}

TEST(EmbeddedResources, DocumentsAreWellFormedUtf16WithByteOrderMark)
{
    for (const char* name : {"APP_SKINS", "APP_STRINGS", "FRAMEWORK_STRINGS"})
    {
        SCOPED_TRACE(name);
        const EmbeddedResource* resource = FindEmbeddedResource("ORVOXML", name);
        ASSERT_NE(resource, nullptr);
        // The size is checked before the two bytes are read so the reads stay in range. 0xFF then
        // 0xFE is the little-endian UTF-16 byte order mark, and an even size means the data is
        // whole 16-bit units.
        ASSERT_GE(resource->size, 2u);
        EXPECT_EQ(resource->data[0], 0xFF);
        EXPECT_EQ(resource->data[1], 0xFE);
        EXPECT_EQ(resource->size % 2, 0u);

        const auto document = Orvo::Test::ParseEmbeddedXml(name);
        EXPECT_EQ(document.error, "");
        ASSERT_NE(document.root, nullptr);
    }
}

TEST(EmbeddedResources, DocumentsDeclareUtf16)
{
    // The declaration is ASCII, so every second byte of its UTF-16 form spells it.
    for (const char* name : {"APP_SKINS", "APP_STRINGS", "FRAMEWORK_STRINGS"})
    {
        const EmbeddedResource* resource = FindEmbeddedResource("ORVOXML", name);
        ASSERT_NE(resource, nullptr);
        std::string declaration;
        // Reading starts at byte 2 to skip the byte order mark. It stops at the end of the data or
        // once "?>" has been read, and i + 1 < size keeps each two-byte unit inside the buffer.
        for (std::size_t i = 2; i + 1 < resource->size && declaration.find("?>") == std::string::npos; i += 2)
            declaration.push_back(static_cast<char>(resource->data[i]));
        // rfind from position 0 succeeds only when the text starts with "<?xml".
        EXPECT_EQ(declaration.rfind("<?xml", 0), 0u) << name;
        EXPECT_NE(declaration.find("encoding=\"UTF-16\""), std::string::npos) << name;
    }
}

TEST(EmbeddedResources, RootElementsAreTheDocumentKinds)
{
    EXPECT_EQ(Orvo::Test::ParseEmbeddedXml("APP_SKINS").root->name, "Orvo_Skin_Definitions");
    EXPECT_EQ(Orvo::Test::ParseEmbeddedXml("APP_STRINGS").root->name, "Orvo_StringTable_Definitions");
    EXPECT_EQ(Orvo::Test::ParseEmbeddedXml("FRAMEWORK_STRINGS").root->name, "Orvo_StringTable_Definitions");
}

} // namespace
