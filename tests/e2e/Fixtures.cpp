// Content fixtures of the playthroughs.
#include "Fixtures.h"

#include "GameHarness.h"

#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LabelBMFont.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

namespace e2e {

// Puts test files ahead of the game's content, or takes named files away from it, and builds the
// small databases and property lists the tests need. Added files share one directory under the
// harness's data directory, placed at the head of the search order. HiddenContent works the other
// way round: it points the resource root at a tree of links without the named files, and restores
// the root when it is destroyed. Both change the shared FileUtils, so they need a harness that is
// already built and must run before the screen under test loads its files.
std::string firstSearchDirectory(GameHarness& game)
{
    return game.headless().dataDirectory() + "/first";
}

void putFirstInSearch(GameHarness& game, const std::string& file, const std::string& content)
{
    const std::string dir = firstSearchDirectory(game);
    std::filesystem::create_directories(dir);
    // Binary mode keeps the bytes as given, truncation replaces an earlier file of that name, and
    // the temporary stream closes before the next statement.
    std::ofstream(dir + "/" + file, std::ios::binary | std::ios::trunc) << content;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::vector<std::string> order = files->getSearchResolutionsOrder();
    // Repeated calls don't add the directory again while it is in front.
    if (order.empty() || order.front() != dir) {
        order.insert(order.begin(), dir);
        files->setSearchResolutionsOrder(order);
    }
}

HiddenContent::HiddenContent(GameHarness& game, const std::vector<std::string>& names)
{
    engine::FileUtils* files = engine::FileUtils::getInstance();
    m_root = files->getResourceRoot();
    const std::filesystem::path shadow = game.headless().dataDirectory() + "/shadow";
    // Links left by an earlier instance would make create_symlink throw. Removing the tree deletes
    // the links, not the files they point to.
    std::filesystem::remove_all(shadow);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_root)) {
        const std::filesystem::path relative = std::filesystem::relative(entry.path(), m_root);
        // Directories are made for real and files become links; a name in the list is left out in
        // whichever folder it occurs.
        if (entry.is_directory()) {
            std::filesystem::create_directories(shadow / relative);
        } else if (std::find(names.begin(), names.end(), entry.path().filename().string()) == names.end()) {
            std::filesystem::create_directories((shadow / relative).parent_path());
            std::filesystem::create_symlink(entry.path(), shadow / relative);
        }
    }
    forgetLoadedContent();
    files->setResourceRoot(shadow.string());
}

// Must run while the harness is still alive, so declare the object after it.
HiddenContent::~HiddenContent()
{
    forgetLoadedContent();
    engine::FileUtils::getInstance()->setResourceRoot(m_root);
}

void HiddenContent::forgetLoadedContent()
{
    // Loaded pictures and fonts remember where they were found: under the other root from now on.
    engine::TextureCache::reset();
    engine::LabelBMFont::purgeCachedData();
}

// The body goes in unchecked and unescaped, so it must be XML of keys and values; an empty body
// gives an empty dictionary.
std::string plistDictionary(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + body + "</dict></plist>\n";
}

void writeLevelsDatabase(const std::string& path, std::optional<std::pair<int, int>> levelInfo, int tables)
{
    // Opening an old file would keep its tables, and the CREATE statements would fail.
    std::filesystem::remove(path);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    std::string sql;
    if (levelInfo) {
        sql += "CREATE TABLE levelinfo (normalLevels TEXT, bonusLevels TEXT); INSERT INTO levelinfo VALUES ('" +
               std::to_string(levelInfo->first) + "', '" + std::to_string(levelInfo->second) + "');";
    }
    // The number of tables doesn't depend on levelInfo: (5, 0) with 2 tables announces five levels
    // but holds only level_1 and level_2.
    for (int n = 1; n <= tables; ++n) {
        const std::string t = "level_" + std::to_string(n);
        sql += "CREATE TABLE " + t +
               " (Questions TEXT, Ans_1 TEXT, Ans_2 TEXT, Ans_3 TEXT, Ans_4 TEXT, Correct_Ans_1 TEXT, Correct_Ans_2 TEXT);";
        for (int q = 1; q <= 3; ++q) {
            sql += "INSERT INTO " + t + " VALUES ('Question " + std::to_string(q) + " of " + t +
                   "?', 'a', 'b', 'c', 'd', 'b', NULL);";
        }
    }
    char* error = nullptr;
    // The message stays null on success, hence the guard; a failure isn't fatal here, so the
    // message is freed and the database closed either way.
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

} // namespace e2e
