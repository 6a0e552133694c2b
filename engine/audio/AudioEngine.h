#pragma once
// The shared audio engine: one background music track and any number of short effects (SDL2_mixer).

#include <memory>
#include <string>

namespace engine {

/// Process-wide. Files are found through FileUtils. Without an audio device it keeps its state (what plays,
/// volumes) so the game's music rules still hold, and makes no sound. A missing or unreadable file logs its
/// name once and plays nothing. The device opens on a thread of its own: until it has, the preloads are queued
/// and the music calls change the state the device takes up once open; the other calls wait for it.
class AudioEngine {
public:
    static AudioEngine* getInstance();
    /// Stops everything, frees the sounds and closes the device; the next getInstance() opens it again.
    static void end();

    void preloadBackgroundMusic(const std::string& file);
    /// Starts the track (replacing any other); loop repeats it until stopped.
    void playBackgroundMusic(const std::string& file, bool loop = false);
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    /// True while a track plays and is not paused.
    bool isBackgroundMusicPlaying() const;
    /// The file of the current (playing or paused) track, or empty.
    const std::string& getBackgroundMusicFile() const;
    /// 0.0 to 1.0 (values outside are clamped).
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const;

    void preloadEffect(const std::string& file);
    void unloadEffect(const std::string& file);
    /// An id for stopEffect, 0 when nothing plays. When every channel is busy, the effect that has sounded
    /// longest is stopped to make room.
    unsigned playEffect(const std::string& file, bool loop = false);
    void stopEffect(unsigned id);
    void stopAllEffects();
    void setEffectsVolume(float volume);
    float getEffectsVolume() const;
    bool isEffectLoaded(const std::string& file) const;
    /// How many times the file was started on a mixer channel (missing files and a missing device start
    /// nothing), since the engine was opened.
    unsigned getEffectPlayCount(const std::string& file) const;
    /// True while the effect started under the id still sounds.
    bool isEffectPlaying(unsigned id) const;

    /// True when an audio device is open.
    bool hasDevice() const;
    /// Waits until the device was opened (or found missing) and the sounds asked for were decoded.
    void waitUntilReady();

    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

private:
    AudioEngine();
    void stopMusicLocked(bool releaseData = false);
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace engine
