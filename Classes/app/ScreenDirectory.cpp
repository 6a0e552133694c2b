// The table of screens a tester can start at.
#include "app/ScreenDirectory.h"

#include "armory/ArmorySelection.h"
#include "armory/WeaponSelectionLayer.h"
#include "data/Utility.h"
#include "play/AnswersDisplayer.h"
#include "play/GameOverScreen.h"
#include "play/GameScene.h"
#include "screens/ArenaSelectionScreen.h"
#include "screens/GenderSelectionScreen.h"
#include "screens/Instructions.h"
#include "screens/LevelSelectionScreen.h"
#include "screens/LicenceAgreement.h"
#include "screens/MainMenuScene.h"
#include "screens/SelvaneSelectionScreen.h"
#include "screens/SettingScreen.h"
#include "screens/SubjectChoice.h"
#include "screens/SubjectSelectionScreen.h"
#include "study/PracticeBoard.h"
#include "study/ProgressScreen.h"

#include "engine/scene/Node.h"

#include <functional>

namespace {

// One table ties each screen's name to a function that builds it, and serves the name list, a
// direct start and a walk over the screens. A direct start stores the subject, level and group in
// Utility's process-wide values before it calls the build function, since screens read their
// choices from there. The walk builds nothing itself: it expands each entry into requests, some
// with a prepare step to be run later, just before the screen is built. Selecting a subject
// changes shared state, so both a start and a walk leave a different subject selected.
struct Entry {
    const char* name;
    /// The screen reads the chosen subject's database (its levels, its questions or its review files).
    bool needsSubject;
    std::function<engine::Node*(const ScreenRequest&)> make;
};

const std::vector<Entry>& table()
{
    // Built on first use and kept for the process. The order here is the order of names() and of
    // the walk. Screens built with a group or mode turn the request's 0 into 1 here.
    static const std::vector<Entry> entries = {
        {"MainMenuScene", false, [](const ScreenRequest&) { return MainMenuScene::create(); }},
        {"SettingScreen", false, [](const ScreenRequest&) { return SettingScreen::create(); }},
        {"LicenceAgreement", false, [](const ScreenRequest&) { return LicenceAgreement::create(); }},
        {"GenderSelectionScreen", false, [](const ScreenRequest&) { return GenderSelectionScreen::create(); }},
        {"ArenaSelectionScreen", false, [](const ScreenRequest&) { return ArenaSelectionScreen::create(); }},
        {"SelvaneSelectionScreen", false, [](const ScreenRequest&) { return SelvaneSelectionScreen::create(); }},
        {"SubjectSelectionScreen", true, [](const ScreenRequest&) { return SubjectSelectionScreen::create(); }},
        {"LevelSelectionScreen", true,
         [](const ScreenRequest& r) { return LevelSelectionScreen::create(r.group > 0 ? r.group : 1); }},
        {"Instructions", false, [](const ScreenRequest& r) { return Instructions::create(r.mode > 0 ? r.mode : 1); }},
        {"GameScene", true, [](const ScreenRequest&) { return GameScene::create(); }},
        {"AnswersDisplayer", true, [](const ScreenRequest&) { return AnswersDisplayer::create(); }},
        {"GameOverScreen", true, [](const ScreenRequest& r) { return GameOverScreen::create(r.won); }},
        {"ArmorySelection", false,
         [](const ScreenRequest& r) { return ArmorySelection::create(r.mode > 0 ? r.mode : 1); }},
        {"WeaponSelectionLayer", false,
         [](const ScreenRequest& r) { return WeaponSelectionLayer::create(r.mode > 0 ? r.mode : 1); }},
        {"PracticeBoard", true, [](const ScreenRequest&) { return PracticeBoard::create(); }},
        {"ProgressScreen", true,
         [](const ScreenRequest& r) { return ProgressScreen::create(r.group > 0 ? r.group : 1); }},
    };
    return entries;
}

// variants and walk index the level counts by position in this list, so the order and the count of
// three must match theirs.
const char* const kSubjects[] = {"bio", "physical", "psych"};

/// In-hand weapons and masks as GameTypes.h numbers them.
const int kWeaponsInHand[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 20};
// Masks are numbered from 0 to 11, arenas from 1 to 4, which is why only the arena gets 1 added
// below.
constexpr int kMasks = 12;
constexpr int kArenas = 4;

// Fills in the name and subject only; the other fields keep their defaults, so prepare stays empty
// and the stop lasts a quarter of a second.
WalkStop stop(const char* name, const std::string& subject = {})
{
    WalkStop s;
    s.request.name = name;
    s.request.subject = subject;
    return s;
}

/// The screens whose files depend on what they are given; every other screen gets the default stops.
/// `levels` holds each subject's level count, in kSubjects order.
std::vector<WalkStop> variants(const Entry& entry, const int (&levels)[3])
{
    const std::string name = entry.name;
    std::vector<WalkStop> stops;
    // The branches match the table's names as text. A screen renamed in the table alone would fall
    // through to the default stops at the end.
    if (name == "LevelSelectionScreen") {
        for (const char* subject : kSubjects) {
            for (int group : {1, 2}) {
                stops.push_back(stop(entry.name, subject));
                stops.back().request.group = group;
                // A cleared level's button among the others.
                stops.back().prepare = [] { Utility::setLevelClearState(true, 1); };
            }
        }
    } else if (name == "AnswersDisplayer") {
        // Every level's review file.
        for (int i = 0; i < 3; ++i) {
            // A subject whose count is 0 adds no stops here.
            for (int level = 1; level <= levels[i]; ++level) {
                stops.push_back(stop(entry.name, kSubjects[i]));
                stops.back().request.level = level;
            }
        }
    } else if (name == "GameOverScreen") {
        for (const char* subject : kSubjects) {
            for (bool won : {false, true}) {
                stops.push_back(stop(entry.name, subject));
                stops.back().request.won = won;
            }
        }
    } else if (name == "Instructions" || name == "ArmorySelection" || name == "WeaponSelectionLayer") {
        const int modes = name == "WeaponSelectionLayer" ? 3 : 2;
        for (int mode = 1; mode <= modes; ++mode) {
            stops.push_back(stop(entry.name));
            stops.back().request.mode = mode;
        }
    } else if (name == "GameScene") {
        // A few seconds of play on each subject's first level (the walk waits for the finger hint once), then
        // every ninja look with every in-hand weapon, the arenas and masks taken in turn, over the subjects and
        // their levels.
        for (int i = 0; i < 3; ++i) {
            stops.push_back(stop(entry.name, kSubjects[i]));
            stops.back().request.level = 1;
            stops.back().seconds = 8.0f;
            stops.back().play = true;
            // The loop index is captured by value because this runs long after the loop ends. The
            // subjects get arenas 1, 2 and 3 with looks 1, 2 and 1.
            stops.back().prepare = [i] {
                Utility::setBg(i + 1);
                Utility::setChar(i % 2 + 1);
            };
        }
        // Counts the stops over both loops, 2 looks by 13 weapons, so n runs from 0 to 25 and
        // reaches each arena and each mask.
        int n = 0;
        for (int look : {1, 2}) {
            for (int weapon : kWeaponsInHand) {
                const int subject = n % 3;
                stops.push_back(stop(entry.name, kSubjects[subject]));
                // The level moves on once all three subjects have had a turn. With n = 7 the
                // subject is 1 and n / 3 is 2, so a subject with 5 levels plays level 3. The test
                // for 0 avoids a remainder by zero.
                stops.back().request.level = levels[subject] > 0 ? 1 + (n / 3) % levels[subject] : 1;
                // For n = 13 this gives arena 2, look 2, mask 1 and weapon 1, the first stop of
                // the second look.
                stops.back().prepare = [look, weapon, n] {
                    Utility::setBg(n % kArenas + 1);
                    Utility::setChar(look);
                    Utility::setCharFace(n % kMasks);
                    Utility::setWeaponTypeInHand(weapon);
                };
                ++n;
            }
        }
    } else if (entry.needsSubject) {
        for (const char* subject : kSubjects) stops.push_back(stop(entry.name, subject));
    } else {
        stops.push_back(stop(entry.name));
    }
    return stops;
}

} // namespace

std::vector<WalkStop> ScreenDirectory::walk()
{
    int levels[3] = {};
    for (int i = 0; i < 3; ++i) {
        // The count is read straight after each selection because totalLevels is one shared value.
        // A subject that cannot be selected keeps 0.
        if (selectSubject(kSubjects[i])) levels[i] = Utility::totalLevels;
    }
    std::vector<WalkStop> stops;
    for (const Entry& entry : table()) {
        std::vector<WalkStop> more = variants(entry, levels);
        stops.insert(stops.end(), more.begin(), more.end());
    }
    return stops;
}

std::vector<std::string> ScreenDirectory::names()
{
    std::vector<std::string> result;
    for (const Entry& entry : table()) result.emplace_back(entry.name);
    return result;
}

engine::Node* ScreenDirectory::create(const ScreenRequest& request, std::string& error)
{
    const Entry* found = nullptr;
    for (const Entry& entry : table()) {
        if (request.name == entry.name) found = &entry;
    }
    if (found == nullptr) {
        error = "unknown screen \"" + request.name + "\"; the screens are:";
        for (const std::string& name : names()) error += " " + name;
        return nullptr;
    }
    if (!request.subject.empty()) {
        // A given subject is checked even for a screen that needs none. An empty one keeps
        // whatever subject is already selected, which is enough if dbName is set.
        if (!selectSubject(request.subject)) {
            error = "unknown subject \"" + request.subject + "\" (bio, physical or psych)";
            return nullptr;
        }
    } else if (found->needsSubject && Utility::dbName.empty()) {
        error = request.name + " needs a subject: give --subject bio|physical|psych";
        return nullptr;
    }
    // A requested level replaces the stored one. Without a request, a stored level below 1 becomes
    // 1 for screens that need a subject, and any other stored level is kept. This comes before the
    // group, which is worked out from the level.
    if (request.level > 0 || (found->needsSubject && Utility::getDefaultLevel() < 1)) {
        Utility::setDefaultLevel(request.level > 0 ? request.level : 1);
    }
    if (request.group > 0) {
        // Despite its name, theCurrentSubject receives the level group here.
        Utility::theCurrentSubject = request.group;
    } else if (found->needsSubject) {
        // Levels up to and including normalLevelCount are group 1, higher ones group 2: with a
        // count of 10, level 10 gives 1 and level 11 gives 2.
        Utility::theCurrentSubject = Utility::getDefaultLevel() > Utility::normalLevelCount ? 2 : 1;
    }
    engine::Node* screen = found->make(request);
    // The subject, level and group stored above stay in place even when the build fails.
    if (screen == nullptr) {
        error = request.name + " could not be built";
    }
    return screen;
}
