// Child process for the buying kill test: spends the purse on throws of kind 1, one purchase after another,
// and reports each one on stdout only after it has returned, until it is killed or the purse is empty.
#include "data/Utility.h"

#include "engine/platform/UserDefault.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s STORE_PATH\n", argv[0]);
        return 2;
    }
    engine::UserDefault::setStorePath(argv[1]);
    for (long i = 0; Utility::buyThrowWeapon(1); ++i) {
        std::printf("%ld\n", i);
        std::fflush(stdout);
    }
    engine::UserDefault::reset();
    return 0;
}
