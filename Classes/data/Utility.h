// The static facade every screen uses: the player profile, the question database, the catalogue names,
// the plate texture, sprite sheets, scale factors, the frame-point file, music and tree pause/resume.
#pragma once

#include "data/GameTypes.h"

#include <set>
#include <string>

struct sqlite3;

namespace engine {
class Array;
class AudioEngine;
class Dictionary;
class Node;
class String;
class Texture2D;
} // namespace engine

class Utility {
public:
    // Process-wide values (never stored in the profile).
    static bool isAndroid;
    static bool isPad;
    static bool isPhoneHd;
    /// 1 psychology, 2 biology, 3 physical sciences; 0 until a subject is chosen.
    static int currentGameType;
    /// "db_psych.sqlite", "db_bio.sqlite" or "db_physical.sqlite"; empty until a subject is chosen.
    static std::string dbName;
    /// Level group 1 (normal) or 2 (bonus).
    static int theCurrentSubject;
    static int normalLevelCount;
    static int bonusLevelCount;
    static int totalLevels;
    static int doubleAnswerQuestions_inThisLevel;
    static int scoreCount;
    static int livesCount;
    static bool isPauseScreenOn;
    /// Mirrors of the four stored throw-weapon counts.
    static int throwWeapon1Count;
    static int throwWeapon2Count;
    static int throwWeapon3Count;
    static int throwWeapon4Count;
    /// Item on display in each mode of the armory browser.
    static int currentWeapon;
    static int currentMask;
    static int currentThrowWeapon;
    /// The shared audio engine, kept at launch and fetched again on first use if unset.
    static engine::AudioEngine* soundEngine;

    /// Puts every process-wide value back to its start value and forgets the frame-point file (tests).
    static void resetProcessState();

    // Profile: loadout
    static void setBg(BgType type);
    static BgType getBg();
    static void setChar(CharType type);
    static CharType getChar();
    static void setCharFace(FaceType type);
    static FaceType getCharFace();
    static void setWeaponTypeInHand(WeaponType type);
    static WeaponType getWeaponTypeInHand();
    static void setWeaponTypeThrow(WeaponTypeThrow type);
    static WeaponTypeThrow getWeaponTypeThrow();
    /// Kind 1 to 4 writes the count and its mirror; other kinds are ignored.
    static void setThrowWeaponCount(int count, int kind);
    /// Kinds 1 to 3 default to 0, kind 4 to 1; other kinds read as 1.
    static int getThrowWeaponCount(int kind);
    static void setCoinCount(int coins);
    static int getCoinCount();
    /// Coins one more throw of any kind costs in the armory.
    static constexpr int kThrowWeaponPrice = 200;
    /// Spends kThrowWeaponPrice coins on one more throw of the kind (1 to 4): the purse and the count are
    /// stored as one unit, so a kill never keeps one without the other. False (nothing stored) for another
    /// kind or a purse that holds less.
    static bool buyThrowWeapon(int kind);
    /// Play's check of the stored in-hand weapon, mask and throw weapon before the ninja is built: a value
    /// outside its table, or stored as anything but an integer, is logged once and replaced by the default
    /// (20, 0 and 4), so play always shows a look that exists.
    static void repairStoredLoadout();

    // Profile: levels
    static void setLevelClearState(bool cleared, int level);
    static bool getLevelClearState(int level);
    /// Stores the score only when it beats the stored best.
    static void setLevelBestScore(int level, int score);
    static int getLevelBestScore(int level);
    /// Sum of the best scores of levels 1 to 16.
    static int getAllLevelBestScore();
    static void setDefaultLevel(int level);
    static int getDefaultLevel();

    // Profile: the question in play
    static void setTotalQuesLeft(int index);
    static int getTotalQuesLeft();
    static void setTotalRightAns(int count);
    static int getTotalRightAns();
    /// Stores right answer n; a real text (not "(null)") first sets the expected count to n.
    static void setRightAnswer(engine::String* text, AnswerNo n);
    static void setRightAnswer(const std::string& text, AnswerNo n);
    /// A new string with the stored text (empty when missing), autoreleased.
    static engine::String* getRightAnswer(AnswerNo n);

    // Profile: audio switches
    static void setBGMusicPlaying(bool on);
    static bool getBGMusicPlaying();
    static bool shouldPlayBackgroundMusic();
    /// The "sounds" switch of the player: sound effects play only while it is on.
    static bool shouldPlaySounds();
    static void setShouldPlaySounds(bool on);
    static void setMusicValue(float volume);
    static float getMusicValue();
    static void setSoundValue(float volume);
    static float getSoundValue();

    // Question database
    /// Opens the writable copy of the current database, made from the package when missing. The copy is only a
    /// cache: the first open in a process checks it (it opens, its levelinfo reads, its content stamp is the
    /// package's) and makes it again from the package when it is damaged or another build's.
    static sqlite3* openDB();
    /// Frees a whole-table query result (may be null) and closes the connection.
    static void closeDB(char** table, sqlite3* db);
    /// Reads the normal and bonus level counts of the current database.
    static void theLevelStructure();
    /// Appends the shuffled records of the current level: single-answer questions, then double-answer ones.
    static engine::Array* getQuestions(engine::Array* questions);
    /// The shuffle used for answers and question lists, from the process-wide 48-bit source.
    static void shuffle(engine::Array* array);

    // Catalogue
    static engine::String* getWeaponName(WeaponType type);
    static engine::String* getThrowWeaponName(WeaponTypeThrow type);
    static engine::String* getMaskName(FaceType type);

    // Shared services
    /// The picture with the text printed on it, rendered off-screen (kept for a while: asked for again, the same
    /// picture and text give the same texture without rendering again).
    static engine::Texture2D* getSpriteRenderTex(const char* image, const char* text);
    /// Renders the picture with the text ahead of its use, unless it is kept already; true when it rendered.
    static bool prepareSpriteRenderTex(const char* image, const char* text);
    /// Lets go of the kept plate pictures (a level's end).
    static void forgetSpriteRenderTex();
    static void addSpriteSheet(const char* name);
    static float getScale() { return 0.5f; }
    static float getScaleForButton() { return 1.0f; }
    /// The frame-point dictionary, read once per process.
    static engine::Dictionary* getDictCharPos();
    /// Pauses (or resumes) the timers and actions of every descendant of the node, not the node itself.
    static void pauseAllComponents(engine::Node* node);
    static void resumeAllComponents(engine::Node* node);
    static void playOrPauseMusic(const std::string& name);
    static void stopMusic();
    static void changeMusicVolume(float volume);
    /// Plays the effect (a name of SoundEffects) when the "sounds" switch is on; nothing otherwise.
    static void playSoundEffect(const char* file);

    /// The databases whose writable copy was checked in this process.
    static std::set<std::string> s_checkedCopies;
    /// The databases whose packaged file is damaged (a copy just made of it does not stand): they are not
    /// opened again in this process.
    static std::set<std::string> s_damagedPackages;

    /// Pixels per physics metre in play.
    static constexpr float kPixelsPerMetre = 32.0f;

private:
    /// Renders the picture with the text printed on it (the work getSpriteRenderTex keeps the result of).
    static engine::Texture2D* renderPlateTexture(const char* image, const char* text);
};
