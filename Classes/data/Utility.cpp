// The player profile: every stored key, its type and its default.
#include "data/Utility.h"

#include "engine/base/String.h"
#include "engine/platform/UserDefault.h"

#include <cstdio>
#include <string>

// Start values for one run of the program. The four throw counts begin at 1 here whatever the
// profile holds, and take the stored numbers only when getThrowWeaponCount or setThrowWeaponCount
// runs for that kind.
bool Utility::isAndroid = false;
bool Utility::isPad = false;
bool Utility::isPhoneHd = false;
int Utility::currentGameType = 0;
std::string Utility::dbName;
std::set<std::string> Utility::s_checkedCopies;
std::set<std::string> Utility::s_damagedPackages;
int Utility::theCurrentSubject = 1;
int Utility::normalLevelCount = 1;
int Utility::bonusLevelCount = 1;
int Utility::totalLevels = 0;
int Utility::doubleAnswerQuestions_inThisLevel = 5;
int Utility::scoreCount = 0;
int Utility::livesCount = 3;
bool Utility::isPauseScreenOn = false;
int Utility::throwWeapon1Count = 1;
int Utility::throwWeapon2Count = 1;
int Utility::throwWeapon3Count = 1;
int Utility::throwWeapon4Count = 1;
int Utility::currentWeapon = 11;
int Utility::currentMask = 10;
int Utility::currentThrowWeapon = 4;
engine::AudioEngine* Utility::soundEngine = nullptr;

namespace {

engine::UserDefault* store()
{
    return engine::UserDefault::getInstance();
}

// Builds the key of a numbered entry: "levelBestScore_%d" with 7 gives "levelBestScore_7". The
// format must hold exactly one %d, and a key longer than 63 characters would be cut by snprintf;
// the formats used here stay far below that.
std::string numbered(const char* format, int n)
{
    char key[64];
    std::snprintf(key, sizeof key, format, n);
    return key;
}

// Links a kind to its static mirror. The null result for kinds outside 1 to 4 also serves both
// count methods as their range check.
int* throwMirror(int kind)
{
    switch (kind) {
    case 1: return &Utility::throwWeapon1Count;
    case 2: return &Utility::throwWeapon2Count;
    case 3: return &Utility::throwWeapon3Count;
    case 4: return &Utility::throwWeapon4Count;
    default: return nullptr;
    }
}

} // namespace

void Utility::setBg(BgType type) { store()->setIntegerForKey("bgTypeKey", type); }
BgType Utility::getBg() { return store()->getIntegerForKey("bgTypeKey", 1); }
void Utility::setChar(CharType type) { store()->setIntegerForKey("charTypeKey", type); }
// The 0 for a missing key is neither look 1 nor look 2, so it tells that no look was stored. The
// in-hand and throw weapon getters use 0 the same way, whereas mask 0 is a real mask.
CharType Utility::getChar() { return store()->getIntegerForKey("charTypeKey", 0); }
void Utility::setCharFace(FaceType type) { store()->setIntegerForKey("charFaceTypeKey", type); }
FaceType Utility::getCharFace() { return store()->getIntegerForKey("charFaceTypeKey", 0); }
void Utility::setWeaponTypeInHand(WeaponType type) { store()->setIntegerForKey("weaponTypeInHand", type); }
WeaponType Utility::getWeaponTypeInHand() { return store()->getIntegerForKey("weaponTypeInHand", 0); }
void Utility::setWeaponTypeThrow(WeaponTypeThrow type) { store()->setIntegerForKey("weaponTypeThrow", type); }
WeaponTypeThrow Utility::getWeaponTypeThrow() { return store()->getIntegerForKey("weaponTypeThrow", 0); }

void Utility::setThrowWeaponCount(int count, int kind)
{
    int* mirror = throwMirror(kind);
    // Leaving before the key is built keeps entries such as "throwWeapon5Count" out of the
    // profile.
    if (!mirror) {
        return;
    }
    store()->setIntegerForKey(numbered("throwWeapon%dCount", kind).c_str(), count);
    *mirror = count;
}

int Utility::getThrowWeaponCount(int kind)
{
    // Reading also refreshes the mirror. With nothing stored, kind 2 returns 0 and its mirror
    // drops from the start value 1 to 0.
    int* mirror = throwMirror(kind);
    if (!mirror) {
        return 1;
    }
    *mirror = store()->getIntegerForKey(numbered("throwWeapon%dCount", kind).c_str(), kind == 4 ? 1 : 0);
    return *mirror;
}

void Utility::setCoinCount(int coins) { store()->setIntegerForKey("totalCoinCount", coins); }
int Utility::getCoinCount() { return store()->getIntegerForKey("totalCoinCount", 0); }

void Utility::setLevelClearState(bool cleared, int level)
{
    store()->setBoolForKey(numbered("NCLevelClear_%d", level).c_str(), cleared);
}

bool Utility::getLevelClearState(int level)
{
    return store()->getBoolForKey(numbered("NCLevelClear_%d", level).c_str(), false);
}

void Utility::setLevelBestScore(int level, int score)
{
    // An equal score writes nothing. A missing best reads as 0, so a first score of 0 is not
    // stored either.
    if (score > getLevelBestScore(level)) {
        store()->setIntegerForKey(numbered("levelBestScore_%d", level).c_str(), score);
    }
}

int Utility::getLevelBestScore(int level)
{
    return store()->getIntegerForKey(numbered("levelBestScore_%d", level).c_str(), 0);
}

int Utility::getAllLevelBestScore()
{
    int total = 0;
    // The range is fixed and does not follow the level counts of the database; levels without a
    // stored best add 0.
    for (int level = 1; level <= 16; ++level) {
        total += getLevelBestScore(level);
    }
    return total;
}

void Utility::setDefaultLevel(int level) { store()->setIntegerForKey("defaultLevelKey", level); }
// getQuestions builds its table name "level_%d" from this number.
int Utility::getDefaultLevel() { return store()->getIntegerForKey("defaultLevelKey", 0); }
void Utility::setTotalQuesLeft(int index) { store()->setIntegerForKey("totalQuesLeft", index); }
int Utility::getTotalQuesLeft() { return store()->getIntegerForKey("totalQuesLeft", 0); }
// Setter and getter share the key "setTotalAns"; changing it in one place would cut off the saved
// count.
void Utility::setTotalRightAns(int count) { store()->setIntegerForKey("setTotalAns", count); }
int Utility::getTotalRightAns() { return store()->getIntegerForKey("setTotalAns", 0); }

void Utility::setRightAnswer(const std::string& text, AnswerNo n)
{
    // Store answer 1 before answer 2. A double-answer question then sets the count to 1 and next
    // to 2, while a single-answer one sets 1 and its "(null)" second answer leaves that alone. In
    // reverse order a double-answer question would end at 1.
    if (text != "(null)") {
        setTotalRightAns(n);
    }
    // The "(null)" text is stored too, so it replaces the second answer left by the previous
    // question.
    store()->setStringForKey(numbered("rightAnswer_%d", n).c_str(), text);
}

void Utility::setRightAnswer(engine::String* text, AnswerNo n)
{
    setRightAnswer(text ? text->getString() : std::string(), n);
}

engine::String* Utility::getRightAnswer(AnswerNo n)
{
    return engine::String::create(store()->getStringForKey(numbered("rightAnswer_%d", n).c_str(), ""));
}

void Utility::setBGMusicPlaying(bool on) { store()->setBoolForKey("bgMusicKey", on); }
bool Utility::getBGMusicPlaying() { return store()->getBoolForKey("bgMusicKey", false); }
// Reads "music", not the "bgMusicKey" of the two functions above, so setBGMusicPlaying does not
// change this result.
bool Utility::shouldPlayBackgroundMusic() { return store()->getBoolForKey("music", false); }
bool Utility::shouldPlaySounds() { return store()->getBoolForKey("sounds", false); }
void Utility::setShouldPlaySounds(bool on) { store()->setBoolForKey("sounds", on); }
void Utility::setMusicValue(float volume) { store()->setFloatForKey("Music_Value_", volume); }
float Utility::getMusicValue() { return store()->getFloatForKey("Music_Value_", 1.0f); }
void Utility::setSoundValue(float volume) { store()->setFloatForKey("Sound_Value_", volume); }
float Utility::getSoundValue() { return store()->getFloatForKey("Sound_Value_", 1.0f); }
