// Resource profiles: the choice by surface size, the ordered directory lists and what the file lookup finds
// through them.
#include "GameTest.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Dirs = std::vector<std::string>;

// These directories follow those of the chosen profile in every full list. Their order matters:
// "fonts" is searched before "Common", and "Common/bio" before "Common/psych".
const Dirs kShared = {"fonts",           "sounds",       "Common",          "Common/bio",
                      "Common/bio/comments", "Common/psych", "Common/psych/comments", "Common/physical",
                      "Common/physical/comments"};

const Dirs kPad = {"Physics/iPad",          "iPad",
                   "iPad/weaponSelectionLayer", "iPad/Ninja",
                   "iPad/Ninja/Face",       "iPad/Weapon",
                   "iPad/WeaponInHand",     "iPad/mainMenuScreen",
                   "iPad/PauseScreen",      "iPad/Armory",
                   "iPad/settingScreen",    "iPad/GameOverScreen",
                   "iPad/ArenaSelctionScreen", "iPad/GenderSelectionScreen",
                   "iPad/OptionSelectionScreen", "iPad/LevelSelectionScreen",
                   "iPad/popup1"};

// "iPhone5/Ninja/Face" is listed twice. The first entry puts it ahead of "iPhone5" in the lookup,
// and because the lists are compared entry by entry, the second one must be there too.
const Dirs kPhone5 = {"iPhone5/Ninja/Face",
                      "Physics/iPhone5",
                      "iPhone5/Ninja",
                      "iPhone5/Ninja/Face",
                      "iPhone5/Common",
                      "iPhone5/weaponSelectionLayer",
                      "iPhone5/Common/Armory",
                      "iPhone5/Common/Weapon",
                      "iPhone5/Common/WeaponInHand",
                      "iPhone5",
                      "iPhone5/Common/mainMenuScreen",
                      "iPhone5/Common/PauseScreen",
                      "iPhone5/Common/settingScreen",
                      "iPhone5/GameOverScreen",
                      "iPhone5/Common/ArenaSelctionScreen",
                      "iPhone5/Common/GenderSelectionScreen",
                      "iPhone5/Common/OptionSelectionScreen",
                      "iPhone5/LevelSelectionScreen",
                      "iPhone5/popup1"};

// A mixed list: "iPhoneHD" has its own copies for some screens and borrows the rest from
// "iPhone5". "iPhoneHD" is second and "iPhone5/Common" seventh, so a file present in both comes
// from "iPhoneHD". Neither "iPhone5" itself nor "iPhone5/GameOverScreen" is searched.
const Dirs kPhoneHd = {"iPhone5/Ninja/Face",
                       "iPhoneHD",
                       "iPhoneHD/weaponSelectionLayer",
                       "Physics/iPhoneHD",
                       "iPhone5/Ninja",
                       "iPhone5/Ninja/Face",
                       "iPhone5/Common",
                       "iPhone5/Common/Armory",
                       "iPhone5/Common/Weapon",
                       "iPhone5/Common/WeaponInHand",
                       "iPhone5/Common/mainMenuScreen",
                       "iPhone5/Common/PauseScreen",
                       "iPhone5/Common/settingScreen",
                       "iPhoneHD/GameOverScreen",
                       "iPhone5/Common/ArenaSelctionScreen",
                       "iPhone5/Common/GenderSelectionScreen",
                       "iPhone5/Common/OptionSelectionScreen",
                       "iPhoneHD/LevelSelectionScreen",
                       "iPhone5/popup1"};

// Takes its list by value and extends that copy, so the tables above stay as they are.
Dirs withShared(Dirs dirs)
{
    dirs.insert(dirs.end(), kShared.begin(), kShared.end());
    return dirs;
}

// One surface size in pixels with the profile it should get. The directory pointer refers to one
// of the tables above, without the shared entries; the tests add those through withShared().
struct ProfileCase {
    int width;
    int height;
    const char* name;
    float designWidth;
    float designHeight;
    const Dirs* dirs;
};

// Several rows sit right at a border. 960 x 640 is still "iPhoneHD", while 961 x 640 is "iPhone5".
// 1366 x 767 stays "iPhone5" although it is wider than 1024 x 768, which is "iPad". A change to
// the choice should keep both sides of each border covered.
const std::vector<ProfileCase> kProfileCases = {
    {1280, 720, "iPhone5", 1136, 640, &kPhone5},  {800, 480, "iPhoneHD", 960, 640, &kPhoneHd},
    {1920, 1080, "iPad", 1024, 768, &kPad},       {1024, 768, "iPad", 1024, 768, &kPad},
    {960, 640, "iPhoneHD", 960, 640, &kPhoneHd},  {961, 640, "iPhone5", 1136, 640, &kPhone5},
    {1366, 767, "iPhone5", 1136, 640, &kPhone5},  {2048, 1536, "iPad", 1024, 768, &kPad},
};

std::string describe(const ProfileCase& c)
{
    return std::to_string(c.width) + "x" + std::to_string(c.height);
}

class ResourceProfileTest : public game_test::GameTest {};

// Checks the choice by itself, without a launch. The design sizes are whole numbers that a float
// holds exactly, so they can be compared without a tolerance.
TEST_F(ResourceProfileTest, ProfileFollowsTheSurfaceSize)
{
    for (const ProfileCase& c : kProfileCases) {
        const ResourceProfile profile =
            ResourceProfile::choose(static_cast<float>(c.width), static_cast<float>(c.height));
        EXPECT_EQ(profile.name, c.name) << describe(c);
        EXPECT_EQ(profile.designWidth, c.designWidth) << describe(c);
        EXPECT_EQ(profile.designHeight, c.designHeight) << describe(c);
        EXPECT_EQ(profile.directories, withShared(*c.dirs)) << describe(c);
    }
    EXPECT_EQ(ResourceProfile::sharedDirectories(), kShared);
}

// Runs a whole launch for each size and checks that the director, the Utility flags and the file
// lookup all follow the same profile.
TEST_F(ResourceProfileTest, LaunchAppliesTheProfile)
{
    for (const ProfileCase& c : kProfileCases) {
        SCOPED_TRACE(describe(c));
        ASSERT_TRUE(AppEntry::nativeInit(c.width, c.height));
        engine::Director* director = engine::Director::getInstance();
        EXPECT_EQ(director->getFrameSize(), engine::Size(c.width, c.height));
        EXPECT_EQ(director->getWinSize(), engine::Size(c.designWidth, c.designHeight));
        EXPECT_EQ(director->getContentScaleFactor(), 1.0f);
        EXPECT_TRUE(Utility::isAndroid);
        // The name is made a std::string because comparing two char pointers would compare
        // addresses. isPhoneHd is the opposite of isPad here, so it is true for "iPhone5" as well
        // as for "iPhoneHD".
        EXPECT_EQ(Utility::isPad, std::string(c.name) == "iPad");
        EXPECT_EQ(Utility::isPhoneHd, std::string(c.name) != "iPad");

        // The lookup gets the whole list in order; the root may follow as the last resort.
        Dirs order = engine::FileUtils::getInstance()->getSearchResolutionsOrder();
        // Only one empty entry, and only at the very end, is accepted as the root. An empty entry
        // anywhere else stays in the list and fails the comparison.
        if (!order.empty() && order.back().empty()) {
            order.pop_back();
        }
        EXPECT_EQ(order, withShared(*c.dirs));

        // The window seen by layouts is the design size, stretched exactly onto the frame.
        const engine::Vec2 corner = director->convertFrameToDesign(static_cast<float>(c.width), 0);
        EXPECT_NEAR(corner.x, c.designWidth, 0.01);
        EXPECT_NEAR(corner.y, c.designHeight, 0.01);

        // Each size needs a launch of its own, so the state left by this one is cleared before the
        // next.
        restartProcess();
    }
}

TEST_F(ResourceProfileTest, LookupFindsTheFirstListedDirectoryThatHasTheFile)
{
    const std::filesystem::path root = scratch() / "assets";
    // Writes the directory's own name into the file, so the text that is read back tells which
    // copy the lookup chose. The stream is a temporary and closes at the end of its statement, so
    // the file is complete before anyone reads it.
    const auto place = [&](const std::string& dir, const std::string& file) {
        const std::filesystem::path path = dir.empty() ? root / file : root / dir / file;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << dir;
    };
    struct Case {
        const char* profile;
        const Dirs* dirs;
        const char* file;
        Dirs holders; // directories that hold a copy of the file
        const char* found;
    };
    // Each file has copies in several places, and the first listed directory must win. "face.png"
    // is in "iPhone5" too, but "iPhone5/Ninja/Face" opens that list. "fontArial.fnt" comes from
    // "fonts", which stands before "Common", and the copy in the root loses to both.
    const std::vector<Case> cases = {
        {"iPhoneHD", &kPhoneHd, "gamePhysics.plist", {"Physics/iPad", "Physics/iPhone5", "Physics/iPhoneHD"},
         "Physics/iPhoneHD"},
        {"iPhone5", &kPhone5, "gamePhysics.plist", {"Physics/iPad", "Physics/iPhone5", "Physics/iPhoneHD"},
         "Physics/iPhone5"},
        {"iPad", &kPad, "gamePhysics.plist", {"Physics/iPad", "Physics/iPhone5", "Physics/iPhoneHD"}, "Physics/iPad"},
        {"iPhoneHD", &kPhoneHd, "btn.png", {"iPhone5/Common", "iPhoneHD"}, "iPhoneHD"},
        {"iPhoneHD", &kPhoneHd, "board.png", {"iPhone5/GameOverScreen", "iPhoneHD/GameOverScreen"},
         "iPhoneHD/GameOverScreen"},
        {"iPhone5", &kPhone5, "face.png", {"iPhone5", "iPhone5/Ninja/Face"}, "iPhone5/Ninja/Face"},
        {"iPhone5", &kPhone5, "db_bio.sqlite", {"", "Common/bio", "Common/psych"}, "Common/bio"},
        {"iPad", &kPad, "fontArial.fnt", {"", "Common", "fonts"}, "fonts"},
        {"iPad", &kPad, "only_root.png", {"", "iPhone5"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.profile) + " " + c.file);
        // Copies left from the previous case could be found first, so the tree is built anew each
        // time.
        std::filesystem::remove_all(root);
        for (const std::string& dir : c.holders) {
            place(dir, c.file);
        }
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setResourceRoot(root.string());
        files->setSearchResolutionsOrder(withShared(*c.dirs));
        EXPECT_EQ(files->getStringFromFile(c.file), c.found);
        EXPECT_TRUE(files->getFileData("missing.png").empty());
    }
}

} // namespace
