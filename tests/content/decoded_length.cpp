// Decodes music files with SDL_mixer, the library the game plays them with, and checks that each one decodes to
// exactly the expected number of sample frames: the encoder's delay and padding are cut, so a loop has no gap.
// Usage: content_decoded_length FILE FRAMES [FILE FRAMES ...]
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc < 3 || argc % 2 == 0) {
        std::fprintf(stderr, "usage: %s FILE FRAMES [FILE FRAMES ...]\n", argv[0]);
        return 2;
    }
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        std::fprintf(stderr, "audio: %s\n", SDL_GetError());
        return 2;
    }
    Mix_Init(MIX_INIT_MP3);
    int failures = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        const long expected = std::strtol(argv[i + 1], nullptr, 10);
        Mix_Chunk* chunk = Mix_LoadWAV(argv[i]);
        if (chunk == nullptr) {
            std::fprintf(stderr, "%s: cannot decode: %s\n", argv[i], Mix_GetError());
            ++failures;
            continue;
        }
        const long frames = static_cast<long>(chunk->alen / 4); // 16-bit stereo
        Mix_FreeChunk(chunk);
        if (frames != expected) {
            std::fprintf(stderr, "%s: decodes to %ld frames, the loop is %ld\n", argv[i], frames, expected);
            ++failures;
        } else {
            std::printf("%s: %ld frames\n", argv[i], frames);
        }
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_Quit();
    return failures == 0 ? 0 : 1;
}
