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

struct Entry {
    const char* name;
    /// The screen reads the chosen subject's database (its levels, its questions or its review files).
    bool needsSubject;
    std::function<engine::Node*(const ScreenRequest&)> make;
};

const std::vector<Entry>& table()
{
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

} // namespace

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
        if (!selectSubject(request.subject)) {
            error = "unknown subject \"" + request.subject + "\" (bio, physical or psych)";
            return nullptr;
        }
    } else if (found->needsSubject && Utility::dbName.empty()) {
        error = request.name + " needs a subject: give --subject bio|physical|psych";
        return nullptr;
    }
    if (request.level > 0 || (found->needsSubject && Utility::getDefaultLevel() < 1)) {
        Utility::setDefaultLevel(request.level > 0 ? request.level : 1);
    }
    if (request.group > 0) {
        Utility::theCurrentSubject = request.group;
    } else if (found->needsSubject) {
        Utility::theCurrentSubject = Utility::getDefaultLevel() > Utility::normalLevelCount ? 2 : 1;
    }
    engine::Node* screen = found->make(request);
    if (screen == nullptr) {
        error = request.name + " could not be built";
    }
    return screen;
}
