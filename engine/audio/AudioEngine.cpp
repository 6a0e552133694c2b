// SDL2_mixer behind the audio engine; state is kept even when no device could be opened.

#include "engine/audio/AudioEngine.h"

#include "engine/audio/SoundLength.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace engine {

struct AudioEngine::Impl {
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
    std::set<std::string> reported;

    void report(const std::string& file, const char* what)
    {
        if (reported.insert(file).second) {
            logWarning("AudioEngine: sound \"%s\" %s", file.c_str(), what);
        }
    }

    /// A file shorter than its header declares still loads and plays as far as it goes: say so (once).
    void checkWhole(const std::string& file, const std::string& path)
    {
        const std::optional<SoundLength> length = declaredSoundLength(path);
        if (length && length->cutShort()) {
            const std::string what = "is cut short (" + std::to_string(length->present) + " of " +
                                     std::to_string(length->declared) + " bytes); it plays only its first part";
            report(file, what.c_str());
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
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logWarning("AudioEngine: no audio (%s); playing silently", SDL_GetError());
        return;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        logWarning("AudioEngine: no audio device (%s); playing silently", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    m_impl->device = true;
    Mix_AllocateChannels(16);
}

AudioEngine::~AudioEngine()
{
    if (!m_impl->device) {
        return;
    }
    Mix_HaltChannel(-1);
    m_impl->freeMusic();
    for (auto& [file, chunk] : m_impl->effects) {
        Mix_FreeChunk(chunk);
    }
    m_impl->effects.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioEngine::hasDevice() const
{
    return m_impl->device;
}

void AudioEngine::preloadBackgroundMusic(const std::string& file)
{
    if (m_impl->musicPlaying && m_impl->loadedMusicFile != file) {
        return; // loading would stop the track that plays
    }
    m_impl->loadMusic(file);
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop)
{
    Impl& d = *m_impl;
    stopBackgroundMusic();
    if (FileUtils::getInstance()->fullPathForFilename(file).empty()) {
        d.report(file, "not found");
        return;
    }
    if (d.device) {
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
    d.musicFile = file;
    d.musicPlaying = true;
    d.musicPaused = false;
    d.musicLoops = loop;
}

void AudioEngine::stopBackgroundMusic(bool releaseData)
{
    Impl& d = *m_impl;
    if (d.device) {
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
    if (!d.musicPlaying) {
        return;
    }
    if (d.device) {
        Mix_PauseMusic();
    }
    d.musicPaused = true;
}

void AudioEngine::resumeBackgroundMusic()
{
    Impl& d = *m_impl;
    if (!d.musicPlaying || !d.musicPaused) {
        return;
    }
    if (d.device) {
        Mix_ResumeMusic();
    }
    d.musicPaused = false;
}

void AudioEngine::rewindBackgroundMusic()
{
    if (m_impl->device && m_impl->musicPlaying) {
        Mix_RewindMusic();
    }
}

bool AudioEngine::isBackgroundMusicPlaying() const
{
    const Impl& d = *m_impl;
    if (!d.musicPlaying || d.musicPaused) {
        return false;
    }
    // A track played once may have ended by itself.
    return !d.device || Mix_PlayingMusic() != 0;
}

const std::string& AudioEngine::getBackgroundMusicFile() const
{
    return m_impl->musicFile;
}

void AudioEngine::setBackgroundMusicVolume(float volume)
{
    m_impl->musicVolume = std::clamp(volume, 0.0f, 1.0f);
    if (m_impl->device) {
        Mix_VolumeMusic(static_cast<int>(std::lround(m_impl->musicVolume * MIX_MAX_VOLUME)));
    }
}

float AudioEngine::getBackgroundMusicVolume() const
{
    return m_impl->musicVolume;
}

void AudioEngine::preloadEffect(const std::string& file)
{
    m_impl->loadEffect(file);
}

void AudioEngine::unloadEffect(const std::string& file)
{
    auto it = m_impl->effects.find(file);
    if (it == m_impl->effects.end()) {
        return;
    }
    for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel) {
        if (Mix_GetChunk(channel) == it->second) {
            Mix_HaltChannel(channel);
        }
    }
    Mix_FreeChunk(it->second);
    m_impl->effects.erase(it);
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop)
{
    Mix_Chunk* chunk = m_impl->loadEffect(file);
    if (chunk == nullptr) {
        return 0;
    }
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    return channel < 0 ? 0 : static_cast<unsigned>(channel) + 1;
}

void AudioEngine::stopEffect(unsigned id)
{
    if (m_impl->device && id > 0) {
        Mix_HaltChannel(static_cast<int>(id) - 1);
    }
}

void AudioEngine::stopAllEffects()
{
    if (m_impl->device) {
        Mix_HaltChannel(-1);
    }
}

void AudioEngine::setEffectsVolume(float volume)
{
    m_impl->effectsVolume = std::clamp(volume, 0.0f, 1.0f);
    for (auto& [file, chunk] : m_impl->effects) {
        Mix_VolumeChunk(chunk, static_cast<int>(std::lround(m_impl->effectsVolume * MIX_MAX_VOLUME)));
    }
}

float AudioEngine::getEffectsVolume() const
{
    return m_impl->effectsVolume;
}

bool AudioEngine::isEffectLoaded(const std::string& file) const
{
    return m_impl->effects.count(file) != 0;
}

} // namespace engine
