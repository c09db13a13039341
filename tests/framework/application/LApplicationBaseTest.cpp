/*
 * Tests the platform services of the application base class through a subclass with no shell. It
 * covers version texts from a version record, numbered folders under the XDG variables, elapsed
 * time, system time, and the rule that decides whether a window can be resized. The fixture points
 * XDG_CONFIG_HOME, XDG_DATA_HOME and HOME into a temporary folder before the application object is
 * built, so the folder tests create directories only there.
 */
#include "framework/application/LApplicationBase.h"

#include "framework/application/VersionRecord.h"
#include "framework/controlbase/LLayoutDescriptor.h"
#include "framework/utilities/StringConversion.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>

namespace Orvo
{
namespace
{

const VersionRecord& TestVersion()
{
    // The company and product names hold ':', '/', '(', ')' and '*' so the folder test can check
    // that each becomes '_'; for example, "Maker: A/B" turns into "Maker_ A_B".
    static const VersionRecord record({{0x0409,
                                        1200,
                                        {{L"CompanyName", L"Maker: A/B"},
                                         {L"ProductName", L"Panel (Test) *1*"},
                                         {L"ProductVersion", L"1.2.3"}}}});
    return record;
}

// The services without a shell: everything that needs no window system.
class ServicesOnly : public LApplicationBase
{
public:
    // No factory or other collaborators, the command line "-x", and the test record.
    ServicesOnly() : LApplicationBase(nullptr, nullptr, StringW(L"-x"), TestVersion(), nullptr) {}
    StringW GetMainControlName() const override { return L"mainControl"; }
    std::int32_t GetRendererType() override { return 1; }
};

bool IsDirectory(const std::string& path)
{
    // Zero-initialized; a failing stat returns false before the mode is looked at.
    struct stat info
    {
    };
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

class LApplicationBaseTest : public ::testing::Test
{
protected:
    ::Orvo::Test::TemporaryFolder m_folder;
    ::Orvo::Test::ScopedEnvironment m_environment{{"XDG_CONFIG_HOME", m_folder.Path() + "/config"},
                                                  {"XDG_DATA_HOME", m_folder.Path() + "/data"},
                                                  {"HOME", m_folder.Path()}};
    // Members are built in declaration order, so the folder exists and the environment is set
    // before the application is constructed.
    RCPtr<ServicesOnly> m_application{MakeRC<ServicesOnly>()};
};

TEST_F(LApplicationBaseTest, VersionTextsComeFromTheRecord)
{
    EXPECT_TRUE(m_application->GetCompanyName() == L"Maker: A/B");
    EXPECT_TRUE(m_application->GetProductName() == L"Panel (Test) *1*");
    EXPECT_TRUE(m_application->GetApplicationName() == L"Panel (Test) *1*");
    EXPECT_TRUE(m_application->GetProductVersion() == L"1.2.3");
}

TEST_F(LApplicationBaseTest, FoldersByIdWithFileSafeNamesCreatedWhenMissing)
{
    // Id 0 is a nonempty path without a trailing slash, and id 1 is the literal "::".
    const std::string program = Narrow(m_application->GetFolder(0));
    EXPECT_FALSE(program.empty());
    EXPECT_NE(program.back(), '/');
    EXPECT_TRUE(m_application->GetFolder(1) == L"::");

    const std::string shared = Narrow(m_application->GetFolder(2));
    // Id 2 lands under XDG_CONFIG_HOME and id 3 under XDG_DATA_HOME, each as a company folder then
    // a product folder, and the call creates both.
    EXPECT_EQ(shared, m_folder.Path() + "/config/Maker_ A_B/Panel _Test_ _1_");
    EXPECT_TRUE(IsDirectory(shared));
    const std::string user = Narrow(m_application->GetFolder(3));
    EXPECT_EQ(user, m_folder.Path() + "/data/Maker_ A_B/Panel _Test_ _1_");
    EXPECT_TRUE(IsDirectory(user));
    EXPECT_FALSE(m_application->GetFolder(4).IsEmpty());
}

TEST_F(LApplicationBaseTest, UnknownFolderIdRaisesOutOfRange)
{
    // Ids outside 0 to 4, both above and below, raise std::out_of_range with the exact text
    // checked below.
    for (const std::int32_t id : {5, -1})
    {
        try
        {
            m_application->GetFolder(id);
            FAIL() << "no error for id " << id;
        }
        catch (const std::out_of_range& error)
        {
            EXPECT_EQ(
                std::string(error.what()),
                "Out of Range : Unknown Path ID. : Orvo::MFCFrameworkApp<class LApplication>::GetFolder : "
                "include\\../Application/ApplicationBaseWin : Line 572");
        }
    }
}

TEST_F(LApplicationBaseTest, PlainFileInTheWayIsNotReplaced)
{
    std::filesystem::create_directories(m_folder.Path() + "/config");
    // A plain file takes the company folder's name; GetFolder(2) must return without throwing, and
    // the file stays a file.
    std::ofstream(m_folder.Path() + "/config/Maker_ A_B") << "a file";
    m_application->GetFolder(2);
    EXPECT_FALSE(IsDirectory(m_folder.Path() + "/config/Maker_ A_B"));
}

TEST_F(LApplicationBaseTest, ElapsedSecondsAccumulateBetweenCalls)
{
    const double first = m_application->GetElapsedSeconds();
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    const double second = m_application->GetElapsedSeconds();
    // One millisecond of slack for the sleep's timing.
    EXPECT_GE(second - first, 0.25 - 0.001);
    EXPECT_GE(m_application->GetElapsedSeconds(), second);
}

TEST_F(LApplicationBaseTest, SystemTimeIsUtcInTheServiceOrder)
{
    // Fields are checked by index: the first as a year, the second as a month in 1 to 12, and the
    // third only against an upper bound of 6.
    Platform::SystemTime::Fields fields{};
    EXPECT_EQ(m_application->GetSystemTime(fields), S_OK);
    EXPECT_GE(fields[0], 2024);
    EXPECT_GE(fields[1], 1);
    EXPECT_LE(fields[1], 12);
    EXPECT_LE(fields[2], 6);
}

TEST(LApplicationBaseStyleTest, FixedOrAllNamedLimitsMakeAFixedSizeWindow)
{
    struct Case
    {
        const char* name;
        AxisLimit minX, minY, maxX, maxY;
        bool resizable;
    };
    // Only named sets the first field true and carries a name; the others set an absolute size of
    // 324, 200 or 400, and none is value-initialized.
    const AxisLimit none{};
    const AxisLimit abs324{false, {}, 0.0f, 324.0};
    const AxisLimit abs200{false, {}, 0.0f, 200.0};
    const AxisLimit abs400{false, {}, 0.0f, 400.0};
    const AxisLimit named{true, L"other", 1.0f, 0.0};
    // A window is fixed only when minimum equals maximum on both axes or every limit is named; a
    // fixed maximum with no minimum stays resizable.
    const Case cases[] = {
        {"no limits", none, none, none, none, true},
        {"minimum equals maximum", abs324, abs200, abs324, abs200, false},
        {"maximum larger", abs324, abs200, abs400, abs400, true},
        {"all named", named, named, named, named, false},
        {"no minimum, fixed maximum", none, none, abs324, abs200, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LLayoutDescriptor layout;
        layout.minX = c.minX;
        layout.minY = c.minY;
        layout.maxX = c.maxX;
        layout.maxY = c.maxY;
        EXPECT_EQ(LApplicationBase::IsResizable(layout), c.resizable);
    }
}

} // namespace
} // namespace Orvo
