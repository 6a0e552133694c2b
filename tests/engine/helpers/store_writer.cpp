// Child process for the settings-store kill tests: writes keys one after another and reports each one on
// stdout only after its write has returned, until it is killed. With "pairs" as the third argument it moves
// one unit at a time from key "a" to key "b" in one transaction each, so a + b stays what it was.
#include "engine/platform/UserDefault.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s STORE_PATH [COUNT]\n", argv[0]);
        return 2;
    }
    engine::UserDefault::setStorePath(argv[1]);
    long count = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 1000000;
    engine::UserDefault* store = engine::UserDefault::getInstance();
    if (argc > 3 && std::string(argv[3]) == "pairs") {
        for (long i = 0; i < count; ++i) {
            store->transaction([&] {
                store->setIntegerForKey("a", store->getIntegerForKey("a") - 1);
                store->setIntegerForKey("b", store->getIntegerForKey("b") + 1);
            });
            std::printf("%ld\n", i);
            std::fflush(stdout);
        }
        engine::UserDefault::reset();
        return 0;
    }
    for (long i = 0; i < count; ++i) {
        std::string key = "key_" + std::to_string(i);
        store->setIntegerForKey(key, static_cast<int>(i));
        store->setStringForKey(key + "_text", "value " + std::to_string(i));
        std::printf("%ld\n", i);
        std::fflush(stdout);
    }
    engine::UserDefault::reset();
    return 0;
}
