// Resource lookup order over resolution directories, whole-file reads and the writable directory.
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::FileUtils;

// Builds a temporary resource tree and checks which file a lookup finds, what a read returns and
// where writable data goes. Each test writes its files under a fresh root, sets a search order on
// the shared FileUtils instance and queries it. That instance, the environment and the working
// directory belong to the whole process, so tests that change them have to put them back.
class Lookup : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "slicequiz-files-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs a writable buffer, and the root
        // is copied only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        FileUtils::getInstance()->setResourceRoot(m_root);
    }
    void TearDown() override
    {
        // The shared instance is reset so that this root and search order do not reach the next
        // test.
        FileUtils::reset();
        fs::remove_all(m_root);
    }
    void put(const std::string& relative, const std::string& content)
    {
        fs::path path = fs::path(m_root) / relative;
        fs::create_directories(path.parent_path());
        // The temporary stream closes at the end of the statement, so the content is on disk
        // before anything looks for it.
        std::ofstream(path) << content;
    }
    std::string m_root;
};

TEST_F(Lookup, FirstDirectoryInOrderWinsAndTheRootComesLast)
{
    put("iPad/button.png", "ipad");
    put("Common/button.png", "common");
    put("Common/bio/db_bio.sqlite", "bio");
    put("Common/only.png", "common-only");
    put("root.png", "root");
    put("button.png", "root-button");
    FileUtils* files = FileUtils::getInstance();
    // Directories that do not exist here, such as "fonts", are passed over. button.png is in iPad,
    // Common and the root, and iPad comes first of the three.
    files->setSearchResolutionsOrder({"Physics/iPad", "iPad", "fonts", "Common", "Common/bio"});
    // The empty entry is the root itself, added at the end because the given list lacks it.
    ASSERT_EQ(files->getSearchResolutionsOrder().back(), "");

    struct Row {
        const char* name;
        const char* content; // nullptr: not found
    };
    // "bio/db_bio.sqlite" is found through Common, since a name may carry a subdirectory that is
    // joined to each search directory.
    const Row rows[] = {
        {"button.png", "ipad"},     {"only.png", "common-only"}, {"db_bio.sqlite", "bio"},
        {"root.png", "root"},       {"nothing.png", nullptr},     {"bio/db_bio.sqlite", "bio"},
    };
    for (const Row& row : rows) {
        std::string path = files->fullPathForFilename(row.name);
        if (!row.content) {
            EXPECT_TRUE(path.empty()) << row.name;
            EXPECT_FALSE(files->isFileExist(row.name)) << row.name;
            continue;
        }
        EXPECT_EQ(files->getStringFromFile(row.name), row.content) << row.name << " -> " << path;
    }

    // An existing absolute path is taken as it is.
    std::string absolute = m_root + "/Common/only.png";
    EXPECT_EQ(files->fullPathForFilename(absolute), absolute);

    // Reordering changes the winner; the root, listed explicitly first, is searched first.
    files->setSearchResolutionsOrder({"", "Common", "iPad"});
    EXPECT_EQ(files->getStringFromFile("button.png"), "root-button");
    // The root is not listed this time and falls back to last place, so its own button.png loses
    // again.
    files->setSearchResolutionsOrder({"Common", "iPad"});
    EXPECT_EQ(files->getStringFromFile("button.png"), "common");
}

TEST_F(Lookup, MissingFileGivesEmptyDataAndOneLogLineNamingIt)
{
    // Capturing starts before the read, so the count covers just this one failure.
    engine::LogCapture capture;
    EXPECT_TRUE(FileUtils::getInstance()->getFileData("gamePhysics.plist").empty());
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_NE(capture.lines()[0].find("gamePhysics.plist"), std::string::npos);
}

TEST_F(Lookup, WritablePathFollowsXdgDataHomeAndIsCreated)
{
    const char* saved = std::getenv("XDG_DATA_HOME");
    // The value is copied because the setenv call below may invalidate the pointer that getenv
    // returned.
    std::string previous = saved ? saved : "";
    setenv("XDG_DATA_HOME", (m_root + "/xdg").c_str(), 1);
    // SetUp already created an instance; after the reset, the next call builds one with the
    // changed variable in place.
    FileUtils::reset();
    std::string path = FileUtils::getInstance()->getWritablePath();
    EXPECT_EQ(path, m_root + "/xdg/slicequiz/");
    EXPECT_TRUE(fs::is_directory(path));
    FileUtils::getInstance()->setWritablePath(m_root + "/override");
    // The trailing slash is added even though the path was set without one.
    EXPECT_EQ(FileUtils::getInstance()->getWritablePath(), m_root + "/override/");
    EXPECT_TRUE(fs::is_directory(m_root + "/override"));
    // Unset and empty are different states, so the variable is removed again if it was not there
    // before.
    if (saved) {
        setenv("XDG_DATA_HOME", previous.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
}

} // namespace

// Regression: a relative assets directory (as given on the command line) found files whose reads then
// failed, so every picture and sheet was missing.
TEST_F(Lookup, ARelativeRootFindsAndReadsFromTheWorkingDirectory)
{
    put("iPad/Weapon/Weapon.plist", "sheet");
    const fs::path previous = fs::current_path();
    // With the parent as working directory, the folder's bare name is a valid relative root.
    fs::current_path(fs::path(m_root).parent_path());
    FileUtils* files = FileUtils::getInstance();
    files->setResourceRoot(fs::path(m_root).filename().string());
    files->setSearchResolutionsOrder({"iPad/Weapon"});
    const std::string found = files->fullPathForFilename("Weapon.plist");
    const std::vector<unsigned char> data = files->getFileData("Weapon.plist");
    // The lookup and the read both happen before this line, while the relative root still
    // resolves.
    fs::current_path(previous);
    // The found path is absolute although the root was given as a relative one.
    EXPECT_EQ(found.front(), '/');
    EXPECT_EQ(std::string(data.begin(), data.end()), "sheet");
}
