// SDL2_mixer behind the audio engine; state is kept even when no device could be opened. The device is opened,
// and the sounds asked for meanwhile decoded, on a starter thread, so that the first frame waits for neither.

#include "engine/audio/AudioEngine.h"

#include "engine/audio/SoundLength.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

namespace engine {

struct AudioEngine::Impl {
    /// Guards everything below: the device is opened, and the sounds asked for meanwhile are decoded, on a
    /// thread of their own, so that the first frame does not wait for them.
    std::mutex lock;
    std::condition_variable settledChanged;
    bool settled = false;
    /// The device was opened (or found missing) and took up the game's state: music calls act on it directly.
    bool open = false;
    std::thread starter;
    /// Asked for before the device settled, in order: (file, full path); the track first.
    std::string queuedMusic;
    std::string queuedMusicPath;
    std::vector<std::pair<std::string, std::string>> queuedEffects;
    /// The full path of the track the state says plays, found on the game's thread.
    std::string musicPath;
    std::set<std::string> unreadable;
    std::map<std::string, std::string> cutShort; ///< found off the game's thread, said at the next settle
    std::vector<std::string> readOffThread;      ///< paths decoded off the game's thread, logged at the next settle

    bool device = false;
    Mix_Music* music = nullptr;
    std::string musicFile;
    std::string loadedMusicFile;
    bool musicPlaying = false;
    bool musicPaused = false;
    bool musicLoops = false;
    float musicVolume = 1.0f;
    float effectsVolume = 1.0f;
    std::map<std::string, Mix_Chunk*> effects;
    std::map<std::string, unsigned> playCounts;
    std::set<std::string> reported;

    void report(const std::string& file, const char* what)
    {
        if (reported.insert(file).second) {
            logWarning("AudioEngine: sound \"%s\" %s", file.c_str(), what);
        }
    }

    /// What to say of a file shorter than its header declares (it still loads and plays as far as it goes);
    /// empty for a whole file.
    static std::string cutShortText(const std::string& path)
    {
        const std::optional<SoundLength> length = declaredSoundLength(path);
        if (!length || !length->cutShort()) {
            return std::string();
        }
        return "is cut short (" + std::to_string(length->present) + " of " + std::to_string(length->declared) +
               " bytes); it plays only its first part";
    }

    void checkWhole(const std::string& file, const std::string& path)
    {
        const std::string what = cutShortText(path);
        if (!what.empty()) {
            report(file, what.c_str());
        }
    }

    /// Off the game's thread: a file cut short is said on the game's thread when the engine next settles.
    void noteCutShort(const std::string& file, const std::string& path)
    {
        std::string what = cutShortText(path);
        if (!what.empty()) {
            cutShort[file] = std::move(what);
        }
    }

    /// The file's full path when it can be played: missing files are reported (once), and without a sound
    /// device nothing is loaded.
    std::string playablePath(const std::string& file)
    {
        std::string path = FileUtils::getInstance()->fullPathForFilename(file);
        if (path.empty()) {
            report(file, "not found");
            return path;
        }
        return device ? path : std::string();
    }

    // The track's data, loaded once per file; null (logged once) when missing or unreadable.
    Mix_Music* loadMusic(const std::string& file)
    {
        if (music != nullptr && loadedMusicFile == file) {
            return music;
        }
        const std::string path = playablePath(file);
        if (path.empty()) {
            return nullptr;
        }
        log("AudioEngine: read %s", path.c_str());
        checkWhole(file, path);
        Mix_Music* loaded = Mix_LoadMUS(path.c_str());
        if (loaded == nullptr) {
            report(file, "cannot be read");
            return nullptr;
        }
        freeMusic();
        music = loaded;
        loadedMusicFile = file;
        return music;
    }

    void freeMusic()
    {
        if (music != nullptr) {
            Mix_HaltMusic();
            Mix_FreeMusic(music);
            music = nullptr;
        }
        loadedMusicFile.clear();
    }

    Mix_Chunk* loadEffect(const std::string& file)
    {
        if (auto it = effects.find(file); it != effects.end()) {
            return it->second;
        }
        const std::string path = playablePath(file);
        if (path.empty()) {
            return nullptr;
        }
        log("AudioEngine: read %s", path.c_str());
        checkWhole(file, path);
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (chunk == nullptr) {
            report(file, "cannot be read");
            return nullptr;
        }
        Mix_VolumeChunk(chunk, static_cast<int>(std::lround(effectsVolume * MIX_MAX_VOLUME)));
        effects[file] = chunk;
        return chunk;
    }

    /// Runs on the starter thread: opens the device, decodes what was asked for meanwhile, then plays what the
    /// game's state says should play.
    void start()
    {
        bool opened = false;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
            opened = Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
            if (opened) {
                Mix_AllocateChannels(16);
            }
        }
        const std::string failure = opened ? std::string() : std::string(SDL_GetError());
        std::unique_lock<std::mutex> guard(lock);
        device = opened;
        openFailure = failure;
        // From here on the music calls act on the device at once; what they asked for so far plays now.
        playTheState();
        open = true;
        decodeQueued(guard);
        settled = true;
        settledChanged.notify_all();
    }

    /// Runs on a decoder thread: the sounds asked for after the device settled.
    void decodeLater()
    {
        std::unique_lock<std::mutex> guard(lock);
        decodeQueued(guard);
        settled = true;
        settledChanged.notify_all();
    }

    /// Queues a sound to decode off the game's thread, starting a decoder when none runs.
    void queue(std::unique_lock<std::mutex>& guard)
    {
        if (!settled) {
            return; // the running thread takes it up
        }
        if (starter.joinable()) {
            guard.unlock();
            starter.join();
            guard.lock();
        }
        settled = false;
        starter = std::thread([this] {
            decodeLater();
            SDL_TLSCleanup(); // SDL's per-thread error text, kept for threads SDL did not start
        });
    }

    /// Decodes the queue, the lock let go while each sound decodes.
    void decodeQueued(std::unique_lock<std::mutex>& guard)
    {
        while (device && (!queuedMusic.empty() || !queuedEffects.empty())) {
            if (!queuedMusic.empty()) {
                const std::string file = queuedMusic;
                const std::string path = queuedMusicPath;
                queuedMusic.clear();
                guard.unlock();
                const std::string shortText = path.empty() ? std::string() : cutShortText(path);
                Mix_Music* loaded = path.empty() ? nullptr : Mix_LoadMUS(path.c_str());
                guard.lock();
                if (!shortText.empty()) {
                    cutShort[file] = shortText;
                }
                if (!path.empty()) {
                    readOffThread.push_back(path);
                }
                if (loaded == nullptr) {
                    unreadable.insert(file);
                } else if (musicPlaying && music != nullptr) {
                    Mix_FreeMusic(loaded); // the track that plays stays
                } else {
                    freeMusic();
                    music = loaded;
                    loadedMusicFile = file;
                }
                continue;
            }
            const auto [file, path] = queuedEffects.front();
            queuedEffects.erase(queuedEffects.begin());
            if (effects.count(file) != 0) {
                continue;
            }
            guard.unlock();
            const std::string shortText = cutShortText(path);
            Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
            guard.lock();
            if (!shortText.empty()) {
                cutShort[file] = shortText;
            }
            readOffThread.push_back(path);
            if (chunk == nullptr) {
                unreadable.insert(file);
            } else {
                Mix_VolumeChunk(chunk, static_cast<int>(std::lround(effectsVolume * MIX_MAX_VOLUME)));
                effects[file] = chunk;
            }
        }
        queuedEffects.clear();
        queuedMusic.clear();
    }

    /// Once the device is open: the volumes and the track the game's state says plays.
    void playTheState()
    {
        if (device) {
            Mix_VolumeMusic(static_cast<int>(std::lround(musicVolume * MIX_MAX_VOLUME)));
            if (musicPlaying && !musicFile.empty()) {
                Mix_Music* track = music != nullptr && loadedMusicFile == musicFile ? music : nullptr;
                if (track == nullptr) {
                    if (!musicPath.empty()) {
                        noteCutShort(musicFile, musicPath);
                        readOffThread.push_back(musicPath);
                    }
                    track = musicPath.empty() ? nullptr : Mix_LoadMUS(musicPath.c_str());
                    if (track != nullptr) {
                        freeMusic();
                        music = track;
                        loadedMusicFile = musicFile;
                    } else {
                        unreadable.insert(musicFile);
                    }
                }
                if (track != nullptr && Mix_PlayMusic(track, musicLoops ? -1 : 1) == 0 && musicPaused) {
                    Mix_PauseMusic();
                }
            }
        }
    }

    /// Waits for the starter (the device settled), then says what it could not do, on the caller's thread.
    void settle(std::unique_lock<std::mutex>& guard)
    {
        settledChanged.wait(guard, [&] { return settled; });
        if (starter.joinable()) {
            guard.unlock();
            starter.join();
            guard.lock();
        }
        if (!openFailure.empty()) {
            logWarning("AudioEngine: no audio device (%s); playing silently", openFailure.c_str());
            openFailure.clear();
        }
        for (const std::string& path : readOffThread) {
            log("AudioEngine: read %s", path.c_str());
        }
        readOffThread.clear();
        for (const auto& [file, what] : cutShort) {
            report(file, what.c_str());
        }
        cutShort.clear();
        for (const std::string& file : unreadable) {
            report(file, "cannot be read");
        }
        unreadable.clear();
    }

    std::string openFailure;
};

namespace {

std::unique_ptr<AudioEngine>& instance()
{
    static std::unique_ptr<AudioEngine> engine;
    return engine;
}

} // namespace

AudioEngine* AudioEngine::getInstance()
{
    if (!instance()) {
        instance().reset(new AudioEngine());
    }
    return instance().get();
}

void AudioEngine::end()
{
    instance().reset();
}

AudioEngine::AudioEngine() : m_impl(std::make_unique<Impl>())
{
    m_impl->starter = std::thread([impl = m_impl.get()] {
        impl->start();
        SDL_TLSCleanup(); // SDL's per-thread error text, kept for threads SDL did not start
    });
}

AudioEngine::~AudioEngine()
{
    Impl& d = *m_impl;
    std::unique_lock<std::mutex> guard(d.lock);
    d.settle(guard);
    if (!d.device) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_HaltChannel(-1);
    d.freeMusic();
    for (auto& [file, chunk] : d.effects) {
        Mix_FreeChunk(chunk);
    }
    d.effects.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioEngine::waitUntilReady()
{
    std::unique_lock<std::mutex> guard(m_impl->lock);
    m_impl->settle(guard);
}

bool AudioEngine::hasDevice() const
{
    std::unique_lock<std::mutex> guard(m_impl->lock);
    m_impl->settle(guard);
    return m_impl->device;
}

void AudioEngine::preloadBackgroundMusic(const std::string& file)
{
    Impl& d = *m_impl;
    std::unique_lock<std::mutex> guard(d.lock);
    if (d.settled && (d.loadedMusicFile == file || (d.musicPlaying && d.loadedMusicFile != file))) {
        return; // loaded already, or loading would stop the track that plays
    }
    // Decoded off the game's thread (by the starter when the device is still opening).
    const std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty()) {
        d.report(file, "not found");
        return;
    }
    d.queuedMusic = file;
    d.queuedMusicPath = path;
    d.queue(guard);
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop)
{
    Impl& d = *m_impl;
    std::unique_lock<std::mutex> guard(d.lock);
    stopMusicLocked();
    const std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty()) {
        d.report(file, "not found");
        return;
    }
    if (d.open && d.device) {
        Mix_Music* music = d.loadMusic(file);
        if (music == nullptr) {
            return;
        }
        Mix_VolumeMusic(static_cast<int>(std::lround(d.musicVolume * MIX_MAX_VOLUME)));
        if (Mix_PlayMusic(music, loop ? -1 : 1) != 0) {
            d.report(file, "cannot be played");
            return;
        }
    }
    // Before the device settles, this is the state the starter makes play.
    d.musicFile = file;
    d.musicPath = path;
    d.musicPlaying = true;
    d.musicPaused = false;
    d.musicLoops = loop;
}

void AudioEngine::stopBackgroundMusic(bool releaseData)
{
    std::unique_lock<std::mutex> guard(m_impl->lock);
    stopMusicLocked(releaseData);
}

void AudioEngine::stopMusicLocked(bool releaseData)
{
    Impl& d = *m_impl;
    if (d.open && d.device) {
        Mix_HaltMusic();
        if (releaseData) {
            d.freeMusic();
        }
    }
    d.musicPlaying = false;
    d.musicPaused = false;
    d.musicFile.clear();
}

void AudioEngine::pauseBackgroundMusic()
{
    Impl& d = *m_impl;
    std::unique_lock<std::mutex> guard(d.lock);
    if (!d.musicPlaying) {
        return;
    }
    if (d.open && d.device) {
        Mix_PauseMusic();
    }
    d.musicPaused = true;
}

void AudioEngine::resumeBackgroundMusic()
{
    Impl& d = *m_impl;
    std::unique_lock<std::mutex> guard(d.lock);
    if (!d.musicPlaying || !d.musicPaused) {
        return;
    }
    if (d.open && d.device) {
        Mix_ResumeMusic();
    }
    d.musicPaused = false;
}

void AudioEngine::rewindBackgroundMusic()
{
    Impl& d = *m_impl;
    std::unique_lock<std::mutex> guard(d.lock);
    d.settle(guard);
    if (d.device && d.musicPlaying) {
        Mix_RewindMusic();
    }
}

bool AudioEngine::isBackgroundMusicPlaying() const
{
    const Impl& d = *m_impl;
    std::unique_lock<std::mutex> guard(m_impl->lock);
    if (!d.musicPlaying || d.musicPaused) {
        return false;
    }
    // A track played once may have ended by itself; before the device is open, it is about to start.
    return !d.open || !d.device || Mix_PlayingMusic() != 0;
}

const std::string& AudioEngine::getBackgroundMusicFile() const
{
    std::unique_lock<std::mutex> guard(m_impl->lock);
    return m_impl->musicFile;
}

void AudioEngine::setBackgroundMusicVolume(float volume)
{
    Impl& d = *m_impl;
    std::unique_lock<std::mutex> guard(d.lock);
    d.musicVolume = std::clamp(volume, 0.0f, 1.0f);
    if (d.open && d.device) {
        Mix_VolumeMusic(static_cast<int>(std::lround(d.musicVolume * MIX_MAX_VOLUME)));
    }
}

float AudioEngine::getBackgroundMusicVolume() const
{
    std::unique_lock<std::mutex> guard(m_impl->lock);
    return m_impl->musicVolume;
}

void AudioEngine::preloadEffect(const std::string& file)
{
    Impl& d = *m_impl;
    std::unique_lock<std::mutex> guard(d.lock);
    if (d.settled && d.effects.count(file) != 0) {
        return;
    }
    // Decoded off the game's thread (by the starter when the device is still opening).
    const std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty()) {
        d.report(file, "not found");
        return;
    }
    d.queuedEffects.emplace_back(file, path);
    d.queue(guard);
}

void AudioEngine::unloadEffect(const std::string& file)
{
    Impl& d = *m_impl;
    std::unique_lock<std::mutex> guard(d.lock);
    d.settle(guard);
    auto it = d.effects.find(file);
    if (it == d.effects.end()) {
        return;
    }
    for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel) {
        if (Mix_GetChunk(channel) == it->second) {
            Mix_HaltChannel(channel);
        }
    }
    Mix_FreeChunk(it->second);
    d.effects.erase(it);
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop)
{
    Impl& d = *m_impl;
    std::unique_lock<std::mutex> guard(d.lock);
    d.settle(guard);
    Mix_Chunk* chunk = d.loadEffect(file);
    if (chunk == nullptr) {
        return 0;
    }
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) {
        // Every channel is busy: the effect that has sounded longest gives way to the new one.
        const int oldest = Mix_GroupOldest(-1);
        if (oldest >= 0) {
            Mix_HaltChannel(oldest);
            channel = Mix_PlayChannel(oldest, chunk, loop ? -1 : 0);
        }
    }
    if (channel < 0) {
        return 0;
    }
    d.playCounts[file] += 1;
    return static_cast<unsigned>(channel) + 1;
}

unsigned AudioEngine::getEffectPlayCount(const std::string& file) const
{
    std::unique_lock<std::mutex> guard(m_impl->lock);
    const auto it = m_impl->playCounts.find(file);
    return it == m_impl->playCounts.end() ? 0 : it->second;
}

bool AudioEngine::isEffectPlaying(unsigned id) const
{
    std::unique_lock<std::mutex> guard(m_impl->lock);
    m_impl->settle(guard);
    return m_impl->device && id > 0 && Mix_Playing(static_cast<int>(id) - 1) != 0;
}

void AudioEngine::stopEffect(unsigned id)
{
    std::unique_lock<std::mutex> guard(m_impl->lock);
    m_impl->settle(guard);
    if (m_impl->device && id > 0) {
        Mix_HaltChannel(static_cast<int>(id) - 1);
    }
}

void AudioEngine::stopAllEffects()
{
    std::unique_lock<std::mutex> guard(m_impl->lock);
    if (m_impl->open && m_impl->device) {
        Mix_HaltChannel(-1);
    }
}

void AudioEngine::setEffectsVolume(float volume)
{
    Impl& d = *m_impl;
    std::unique_lock<std::mutex> guard(d.lock);
    d.effectsVolume = std::clamp(volume, 0.0f, 1.0f);
    for (auto& [file, chunk] : d.effects) {
        Mix_VolumeChunk(chunk, static_cast<int>(std::lround(d.effectsVolume * MIX_MAX_VOLUME)));
    }
}

float AudioEngine::getEffectsVolume() const
{
    std::unique_lock<std::mutex> guard(m_impl->lock);
    return m_impl->effectsVolume;
}

bool AudioEngine::isEffectLoaded(const std::string& file) const
{
    std::unique_lock<std::mutex> guard(m_impl->lock);
    m_impl->settle(guard);
    return m_impl->effects.count(file) != 0;
}

} // namespace engine
