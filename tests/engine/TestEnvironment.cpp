// Runs the engine tests on SDL's dummy video and audio drivers unless the caller chose others.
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
