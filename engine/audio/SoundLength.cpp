// Declared lengths of MP3 (LAME/Xing tag) and RIFF WAVE files.
#include "engine/audio/SoundLength.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace engine {

namespace {

// Reads how many bytes a sound file's header declares and pairs that with the bytes the file
// holds, so that a caller can compare the two. The path overload measures the file, loads at most
// this many bytes from its start and hands both to the buffer overload, which tries WAVE first and
// MP3 second. An MP3 tag beyond those bytes gives nullopt.
constexpr std::size_t kHeadBytes = 16384;

std::uint32_t bigEndian(const unsigned char* p)
{
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

std::uint32_t littleEndian(const unsigned char* p)
{
    return (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
}

std::optional<SoundLength> fromMp3(const std::vector<unsigned char>& head, std::uint64_t fileSize)
{
    std::size_t at = 0;
    // An ID3v2 tag first: its size is stored in four bytes of seven bits, without its 10-byte header
    // (and a 10-byte footer when flagged).
    if (head.size() >= 10 && std::memcmp(head.data(), "ID3", 3) == 0) {
        // Size bytes 0, 0, 2, 1 mean 2 * 128 + 1 = 257, so the first frame is expected at 267.
        at = 10 + ((std::size_t{head[6]} & 0x7f) << 21 | (std::size_t{head[7]} & 0x7f) << 14 |
                   (std::size_t{head[8]} & 0x7f) << 7 | (std::size_t{head[9]} & 0x7f));
        if (head[5] & 0x10) at += 10;
    }
    if (at + 4 > head.size() || head[at] != 0xff || (head[at + 1] & 0xe0) != 0xe0) return std::nullopt;
    const int version = (head[at + 1] >> 3) & 3; // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
    const int layer = (head[at + 1] >> 1) & 3;   // 1 layer III
    if (version == 1 || layer != 1) return std::nullopt;
    const bool mono = ((head[at + 3] >> 6) & 3) == 3;
    // The tag follows the 4-byte frame header and the side info: in an MPEG-1 stereo file without
    // ID3v2 it starts at 4 + 32 = 36.
    const std::size_t sideInfo = version == 3 ? (mono ? 17 : 32) : (mono ? 9 : 17);
    const std::size_t tag = at + 4 + sideInfo;
    if (tag + 16 > head.size()) return std::nullopt;
    if (std::memcmp(&head[tag], "Xing", 4) != 0 && std::memcmp(&head[tag], "Info", 4) != 0) return std::nullopt;
    const std::uint32_t flags = bigEndian(&head[tag + 4]);
    if ((flags & 2) == 0) return std::nullopt; // no byte count
    // A frame count comes first when flag bit 0 is set, which moves the byte count from tag + 8 to
    // tag + 12.
    const std::size_t bytesField = tag + 8 + ((flags & 1) ? 4 : 0);
    if (bytesField + 4 > head.size()) return std::nullopt;
    SoundLength length;
    length.declared = bigEndian(&head[bytesField]);
    // The test keeps the unsigned subtraction from wrapping.
    length.present = fileSize > at ? fileSize - at : 0;
    return length;
}

std::optional<SoundLength> fromWave(const std::vector<unsigned char>& head, std::uint64_t fileSize)
{
    if (head.size() < 12 || std::memcmp(head.data(), "RIFF", 4) != 0 || std::memcmp(&head[8], "WAVE", 4) != 0) {
        return std::nullopt;
    }
    SoundLength length;
    // The RIFF size leaves out the 8 bytes before its payload; widening first keeps a size near
    // 2^32 from wrapping.
    length.declared = std::uint64_t{littleEndian(&head[4])} + 8;
    length.present = fileSize;
    return length;
}

} // namespace

std::optional<SoundLength> declaredSoundLength(const std::vector<unsigned char>& head, std::uint64_t fileSize)
{
    if (std::optional<SoundLength> wave = fromWave(head, fileSize)) return wave;
    return fromMp3(head, fileSize);
}

std::optional<SoundLength> declaredSoundLength(const std::string& path)
{
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    std::ifstream in(path, std::ios::binary);
    if (ec || !in) return std::nullopt;
    std::vector<unsigned char> head(static_cast<std::size_t>(std::min<std::uintmax_t>(size, kHeadBytes)));
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    // Keeps only what was read, so that zero filler is not parsed after a short read.
    head.resize(static_cast<std::size_t>(in.gcount()));
    return declaredSoundLength(head, size);
}

} // namespace engine
