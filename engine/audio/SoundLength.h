// What a sound file's own header says of its length, to tell a file cut short from a whole one: SDL_mixer plays
// an MP3 or a WAVE file cut short as far as it goes, without a word.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct SoundLength {
    /// The bytes the header declares, counted as `present` is.
    std::uint64_t declared = 0;
    /// The bytes the file holds: for an MP3 from its first frame on (after an ID3v2 tag), for a WAVE file
    /// the whole file.
    std::uint64_t present = 0;
    bool cutShort() const { return present < declared; }
};

/// From the first bytes of a file (a few kilobytes do) and its size: the length the header declares, taken
/// from the LAME/Xing tag of an MP3's first frame or from a RIFF WAVE header. Nullopt for a file whose header
/// declares none (an MP3 without the tag, random bytes).
std::optional<SoundLength> declaredSoundLength(const std::vector<unsigned char>& head, std::uint64_t fileSize);

/// The same for a file on disk; nullopt when it cannot be read.
std::optional<SoundLength> declaredSoundLength(const std::string& path);

} // namespace engine
