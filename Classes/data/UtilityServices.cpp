// Shared services of the facade: catalogue names, sprite sheets, the frame-point file, tree pause and
// resume, music rules, sound effects, and the reset of the process-wide values.
#include "data/Utility.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Dictionary.h"
#include "engine/base/RefPtr.h"
#include "engine/base/String.h"
#include "engine/platform/Plist.h"
#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrameCache.h"

#include <string>

namespace {

// Backs the game's shared helpers: number-to-name lookups, sheet loading, frame points, pausing of
// a node tree, music and effects. The sound helpers reach the engine through one accessor that
// fills Utility::soundEngine on first use, and the frame-point dictionary is likewise loaded on
// demand and held here. resetProcessState drops both, so the next use fetches them again.
engine::RefPtr<engine::Dictionary> s_framePoints;

engine::String* named(const char* name)
{
    return engine::String::create(name ? name : "");
}

engine::AudioEngine* audio()
{
    if (!Utility::soundEngine) {
        Utility::soundEngine = engine::AudioEngine::getInstance();
    }
    return Utility::soundEngine;
}

} // namespace

// The plate pictures kept by getSpriteRenderTex outlive this reset; forgetSpriteRenderTex is the
// call that drops them.
void Utility::resetProcessState()
{
    isAndroid = isPad = isPhoneHd = false;
    currentGameType = 0;
    dbName.clear();
    theCurrentSubject = 1;
    normalLevelCount = bonusLevelCount = 1;
    totalLevels = 0;
    doubleAnswerQuestions_inThisLevel = 5;
    scoreCount = 0;
    livesCount = 3;
    isPauseScreenOn = false;
    throwWeapon1Count = throwWeapon2Count = throwWeapon3Count = throwWeapon4Count = 1;
    currentWeapon = 11;
    currentMask = 10;
    currentThrowWeapon = 4;
    soundEngine = nullptr;
    s_framePoints.reset();
    s_checkedCopies.clear();
    s_damagedPackages.clear();
}

engine::String* Utility::getWeaponName(WeaponType type)
{
    // The type is the index and slot 0 is a filler, so numbering starts at 1: type 4 gives
    // "Mosquito Knife".
    static const char* const names[] = {
        nullptr, "Scalpel Katana", "Crile Claw", "Yasha Forceps", "Mosquito Knife", "Naginata",
        "Dissecting Scissors", "Post Mortem Kama", "Sacred Surgical Axe", "Fukuro Yari Forceps", "Throwing Forcep",
        "Throwing Scissor Shuriken", "Knife",
    };
    // 20 lies beyond the table's last index, 12, so it has to be caught before the range check
    // would turn it into an empty text.
    if (type == 20) {
        return named("Knife");
    }
    // Values outside the catalogue have no name: an empty text.
    return named(type >= 1 && type <= 12 ? names[type] : nullptr);
}

engine::String* Utility::getThrowWeaponName(WeaponTypeThrow type)
{
    static const char* const names[] = {
        nullptr, "Scalpel Shurken", "Throwing Chain Reactor", "Throwing Mallet", "Throwing Forcep",
    };
    return named(type >= 1 && type <= 4 ? names[type] : nullptr);
}

engine::String* Utility::getMaskName(FaceType type)
{
    static const char* const names[] = {
        nullptr, "MASK OF WRAITH KING SAMURAI", "CURSED GOLDEN ONI MASK", "ANBU", "DEFILED KABUKI MASK",
        "MYSTERIOUS NOH MASK", "KAMI", "NINE TAIL KITSUNE", "MONKEY KING MASK", "DAJIWO MASK", "NO MASK", "NO MASK",
    };
    return named(type >= 1 && type <= 11 ? names[type] : nullptr);
}

void Utility::addSpriteSheet(const char* name)
{
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(std::string(name) + ".plist");
}

engine::Dictionary* Utility::getDictCharPos()
{
    // A load that yields null leaves the holder empty, so the next call tries the file again.
    if (!s_framePoints) {
        s_framePoints = engine::plist::dictionaryFromFile("FramePoints.plist");
    }
    return s_framePoints.get();
}

// Works depth first through the children. The node passed in is not paused itself, so a caller
// that wants it stopped must do that separately.
void Utility::pauseAllComponents(engine::Node* node)
{
    for (engine::Node* child : node->getChildren()) {
        if (!child) {
            break;
        }
        pauseAllComponents(child);
        child->pauseSchedulerAndActions();
    }
}

void Utility::resumeAllComponents(engine::Node* node)
{
    for (engine::Node* child : node->getChildren()) {
        if (!child) {
            break;
        }
        resumeAllComponents(child);
        child->resumeSchedulerAndActions();
    }
}

void Utility::playOrPauseMusic(const std::string& name)
{
    engine::AudioEngine* engine = audio();
    // The volume drops to zero before a track can be started below, so such a track begins silent.
    if (!getBGMusicPlaying()) {
        engine->setBackgroundMusicVolume(0.0f);
    }
    if (shouldPlayBackgroundMusic()) {
        // A track already playing is left alone whatever name is passed, so repeated calls do not
        // restart it. Changing to another track needs stopMusic first.
        if (!engine->isBackgroundMusicPlaying()) {
            engine->stopBackgroundMusic();
            engine->playBackgroundMusic(name, true);
        }
    } else if (engine->isBackgroundMusicPlaying()) {
        engine->stopBackgroundMusic();
    }
}

void Utility::stopMusic() { audio()->stopBackgroundMusic(); }
void Utility::changeMusicVolume(float volume) { audio()->setBackgroundMusicVolume(volume); }

void Utility::playSoundEffect(const char* file)
{
    if (file != nullptr && shouldPlaySounds()) {
        audio()->playEffect(file);
    }
}
