// Runs every test program on SDL's dummy video and audio drivers unless the caller chose others. (CTest's
// ENVIRONMENT property, handed through test discovery, keeps only the first of two variables.)
#include <cstdlib>

namespace {

struct DummyDrivers {
    DummyDrivers()
    {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
};

const DummyDrivers g_dummyDrivers;

} // namespace
