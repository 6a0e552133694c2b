// Child process of the study record's kill test: plays a level with the wrong autopilot in the data directory
// given, and prints the number of answers the study record has written each time it grows (only after the
// write has returned), until the level ends or the process is killed.
#include "GameHarness.h"

#include "study/StudyRecord.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s DATA_DIR SUBJECT LEVEL\n", argv[0]);
        return 2;
    }
    GameHarness::Options options;
    options.dataDirectory = argv[1];
    GameHarness game(options);
    game.setAutopilot(Autopilot::Mode::Wrong);
    if (!game.startLevel(argv[2], std::atoi(argv[3]))) {
        return 1;
    }
    std::uint64_t reported = 0;
    for (int frame = 0; frame < 60 * 60 * 15 && !game.autopilot()->levelEnded(); ++frame) {
        game.frame();
        for (const std::uint64_t written = StudyRecord::getInstance()->writtenCount(); reported < written;) {
            std::printf("%llu\n", static_cast<unsigned long long>(++reported));
            std::fflush(stdout);
        }
    }
    return 0;
}
