// The audio engine on SDL's dummy audio driver: music state, volumes, effects, and missing or broken files.

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SoundLength.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A short mono 16-bit PCM tone in a RIFF/WAVE container.
void writeTone(const std::filesystem::path& path, float seconds)
{
    // Half a second at this rate gives 11025 samples, which is 22050 bytes of sound data.
    const std::uint32_t rate = 22050;
    const auto samples = static_cast<std::uint32_t>(seconds * static_cast<float>(rate));
    std::vector<std::uint8_t> out;
    // RIFF numbers are little-endian. Shifting the bytes out lowest first gives that order on any
    // host.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    };
    auto u16 = [&](std::uint16_t v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    // Chunk names are exactly four characters, written without the string's terminating zero.
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<std::uint8_t>(t[i]));
        }
    };
    tag("RIFF");
    // The RIFF size counts what follows this field: 36 bytes of headers plus two bytes per sample.
    // For 11025 samples that is 22086, in a file of 22094 bytes.
    u32(36 + samples * 2);
    tag("WAVE");
    tag("fmt ");
    // The format chunk is 16 bytes long: format 1 for PCM, one channel, the sample rate, 44100
    // bytes per second, 2 bytes per sample frame and 16 bits per sample.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i) {
        // The value passes through a signed type first, because converting a negative
        // floating-point number straight to an unsigned type is undefined. The peak of 8000 stays
        // well inside the 16-bit range.
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(i * 0.1))));
    }
    FILE* f = std::fopen(path.string().c_str(), "wb");
    // A fatal assertion returns from the function it stands in, which is why this helper has to
    // return void.
    ASSERT_NE(f, nullptr);
    std::fwrite(out.data(), 1, out.size(), f);
    std::fclose(f);
}

std::vector<unsigned char> readAll(const std::filesystem::path& path)
{
    // A file that cannot be opened yields an empty vector rather than an error, so callers have to
    // check the size where it matters.
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeAll(const std::filesystem::path& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

/// The game's own menu loop, as the music generator writes it (LAME, with its Info tag).
std::vector<unsigned char> builtTheme()
{
    return readAll(std::filesystem::path(SLICEQUIZ_ASSETS_DIR) / "sounds" / "gameBgTheme.mp3");
}

// Gives each test its own small sound directory and points the file lookup at it. The audio engine
// is ended before the lookup is reset and the files are deleted, so nothing is still using them at
// that point.
class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time out of each other's files.
        m_dir = std::filesystem::temp_directory_path() / ("slicequiz-audio-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir / "sounds");
        writeTone(m_dir / "sounds" / "theme.wav", 0.5f);
        writeTone(m_dir / "sounds" / "tick.wav", 0.05f);
        // Plain text under an .mp3 name: the file is found and opens, but cannot be decoded.
        FILE* f = std::fopen((m_dir / "sounds" / "broken.mp3").string().c_str(), "wb");
        std::fputs("not audio at all", f);
        std::fclose(f);
        // With this root and search order, bare names such as "theme.wav" are found in the sounds
        // directory.
        engine::FileUtils::getInstance()->setResourceRoot(m_dir.string());
        engine::FileUtils::getInstance()->setSearchResolutionsOrder({"sounds"});
    }

    void TearDown() override
    {
        engine::AudioEngine::end();
        engine::FileUtils::reset();
        std::error_code ignored;
        // The error_code overload reports a failed removal through its argument instead of
        // throwing, so leftovers do not fail a test.
        std::filesystem::remove_all(m_dir, ignored);
    }

    std::filesystem::path m_dir;
};

TEST_F(AudioEngineTest, MusicPlaysPausesResumesAndStops)
{
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    EXPECT_TRUE(audio->hasDevice()) << "the dummy driver gives a device";
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->preloadBackgroundMusic("theme.wav");
    audio->playBackgroundMusic("theme.wav", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(audio->getBackgroundMusicFile(), "theme.wav");
    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(audio->getBackgroundMusicFile(), "");
    // Stopping has cleared the current file, so unlike after a pause there is nothing to resume.
    audio->resumeBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying()) << "resume does not restart a stopped track";
}

TEST_F(AudioEngineTest, VolumesAreKeptWithinZeroAndOne)
{
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    // Values inside the range come back unchanged, both ends included; 2 is cut to 1 and -1 is
    // raised to 0.
    const struct {
        float set;
        float expected;
    } rows[] = {{0.5f, 0.5f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {2.0f, 1.0f}, {-1.0f, 0.0f}};
    for (const auto& row : rows) {
        audio->setBackgroundMusicVolume(row.set);
        audio->setEffectsVolume(row.set);
        EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), row.expected) << "music volume " << row.set;
        EXPECT_FLOAT_EQ(audio->getEffectsVolume(), row.expected) << "effects volume " << row.set;
    }
}

TEST_F(AudioEngineTest, EffectsPreloadAndPlay)
{
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    audio->preloadEffect("tick.wav");
    EXPECT_TRUE(audio->isEffectLoaded("tick.wav"));
    EXPECT_EQ(audio->getEffectPlayCount("tick.wav"), 0u) << "a preload plays nothing";
    const unsigned id = audio->playEffect("tick.wav");
    EXPECT_GT(id, 0u);
    EXPECT_TRUE(audio->isEffectPlaying(id));
    // The second play brings the count to 2, which also confirms that the preload added nothing.
    // The first id is still its own handle and can be stopped by itself.
    audio->playEffect("tick.wav");
    EXPECT_EQ(audio->getEffectPlayCount("tick.wav"), 2u);
    audio->stopEffect(id);
    EXPECT_FALSE(audio->isEffectPlaying(id));
    audio->unloadEffect("tick.wav");
    EXPECT_FALSE(audio->isEffectLoaded("tick.wav"));
    EXPECT_FALSE(audio->isEffectPlaying(0)) << "0 is the id of nothing";
}

TEST_F(AudioEngineTest, WithEveryChannelBusyTheOldestEffectGivesWay)
{
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    std::vector<unsigned> ids;
    // Far more than the mixer's channels, all still sounding (the tone lasts half a second).
    for (int i = 0; i < 40; ++i) {
        // The half-second tone serves as the effect here, because the short tick could end during
        // the loop and free a channel by itself.
        ids.push_back(audio->playEffect("theme.wav"));
        ASSERT_GT(ids.back(), 0u) << "effect " << i << " found a channel";
    }
    EXPECT_EQ(audio->getEffectPlayCount("theme.wav"), 40u);
    // The newest effect must be sounding, so room was made by dropping an earlier one and not by
    // refusing the new one.
    EXPECT_TRUE(audio->isEffectPlaying(ids.back()));
    audio->stopAllEffects();
}

TEST_F(AudioEngineTest, MissingOrBrokenFilesLogOnceAndPlayNothing)
{
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    engine::LogCapture capture;
    // Three rounds of music, preload and play make nine requests for each name, and still just one
    // warning per name is expected at the end.
    for (int i = 0; i < 3; ++i) {
        for (const char* name : {"absent.mp3", "broken.mp3"}) {
            audio->playBackgroundMusic(name, true);
            EXPECT_FALSE(audio->isBackgroundMusicPlaying()) << name;
            audio->preloadEffect(name);
            EXPECT_EQ(audio->playEffect(name), 0u) << name;
            EXPECT_EQ(audio->getEffectPlayCount(name), 0u) << name;
        }
    }
    EXPECT_EQ(capture.countWarningsContaining("absent.mp3"), 1u);
    EXPECT_EQ(capture.countWarningsContaining("broken.mp3"), 1u);
}

TEST(SoundLength, TheHeaderTellsAWholeFileFromOneCutShort)
{
    const std::vector<unsigned char> mp3 = builtTheme();
    // An asset that could not be read would be an empty vector, so this stops the test before the
    // cuts below are worked out from its size.
    ASSERT_GT(mp3.size(), 100000u);
    // A ten-byte ID3v2 header whose last byte gives a body of 20 bytes. Resizing to 30 adds that
    // body as zeros, so the MP3 data starts at byte 30 and the reader must skip the tag to find
    // it.
    std::vector<unsigned char> tagged = {'I', 'D', '3', 4, 0, 0, 0, 0, 0, 20};
    tagged.resize(30, 0);
    tagged.insert(tagged.end(), mp3.begin(), mp3.end());
    const std::filesystem::path wave = std::filesystem::temp_directory_path() / "slicequiz-length.wav";
    writeTone(wave, 0.2f);
    const std::vector<unsigned char> wav = readAll(wave);
    std::filesystem::remove(wave);
    std::vector<unsigned char> noise(4096);
    // A fixed formula gives scrambled bytes that are the same on every run. For i = 1, 7919 >> 3
    // is 989, which is stored as 221.
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<unsigned char>(i * 7919u >> 3);

    const struct {
        const char* what;
        // The rows refer to the vectors above instead of copying them. A cut is expressed by a
        // smaller size alone, so one vector serves several rows.
        const std::vector<unsigned char>& bytes;
        std::size_t size;
        bool declared;
        bool cutShort;
    } cases[] = {
        {"whole MP3", mp3, mp3.size(), true, false},
        {"MP3 cut in half", mp3, mp3.size() / 2, true, true},
        {"MP3 one byte short", mp3, mp3.size() - 1, true, true},
        {"MP3 after an ID3v2 tag", tagged, tagged.size(), true, false},
        {"MP3 after an ID3v2 tag, cut", tagged, tagged.size() - 1000, true, true},
        {"whole WAVE", wav, wav.size(), true, false},
        {"WAVE cut in half", wav, wav.size() / 2, true, true},
        {"random bytes", noise, noise.size(), false, false},
        {"empty", noise, 0, false, false},
    };
    for (const auto& c : cases) {
        // At most the first 16384 bytes are handed over, with the full size passed separately. The
        // whole MP3 and its first half therefore give the same head, and just the size tells them
        // apart.
        const std::vector<unsigned char> head(c.bytes.begin(), c.bytes.begin() + std::min<std::size_t>(c.size, 16384));
        const std::optional<engine::SoundLength> length = engine::declaredSoundLength(head, c.size);
        // Fatal, because the check below needs a length exactly where the row says the header
        // declares one.
        ASSERT_EQ(length.has_value(), c.declared) << c.what;
        if (length) {
            EXPECT_EQ(length->cutShort(), c.cutShort) << c.what << ": " << length->present << " of " << length->declared;
        }
    }
}

TEST_F(AudioEngineTest, AnMp3CutShortPlaysAndIsNamedOnce)
{
    const std::vector<unsigned char> mp3 = builtTheme();
    writeAll(m_dir / "sounds" / "whole.mp3", mp3);
    writeAll(m_dir / "sounds" / "cut.mp3", std::vector<unsigned char>(mp3.begin(), mp3.begin() + mp3.size() / 2));
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    engine::LogCapture capture;
    // Two rounds, each loading the file as music and as an effect, ask for the cut file four times
    // in all.
    for (int i = 0; i < 2; ++i) {
        for (const char* name : {"whole.mp3", "cut.mp3"}) {
            audio->playBackgroundMusic(name, true);
            EXPECT_TRUE(audio->isBackgroundMusicPlaying()) << name << ": what is there still plays";
            audio->stopBackgroundMusic(true);
            audio->preloadEffect(name);
        }
    }
    // Has to come before any counting, since messages from sounds still being decoded would
    // otherwise be missing from the capture.
    audio->waitUntilReady(); // what the decoders found is said on this thread
    for (const char* name : {"whole.mp3", "cut.mp3"}) {
        EXPECT_GE(capture.countContaining("read " + (m_dir / "sounds" / name).string()), 1u)
            << name << ": a sound decoded off the game's thread is named in the debug log as read";
    }
    EXPECT_EQ(capture.countWarningsContaining("whole.mp3"), 0u);
    EXPECT_EQ(capture.countWarningsContaining("cut.mp3"), 1u) << "music and effect loads name it once";
    // The warning must give the bytes present and the bytes declared, matching the half written
    // above and the whole file's size.
    EXPECT_EQ(capture.countWarningsContaining("\"cut.mp3\" is cut short (" + std::to_string(mp3.size() / 2) + " of " +
                                              std::to_string(mp3.size()) + " bytes)"),
              1u);
}

} // namespace
