// Settings-store throughput: durable writes per second (each on disk before it returns) and reads per second.
#include "engine/platform/UserDefault.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

int main(int argc, char** argv)
{
    using Clock = std::chrono::steady_clock;
    namespace fs = std::filesystem;
    // On the same disk as the build by default (the temporary directory may be a RAM disk elsewhere).
    std::error_code ec;
    fs::path base = argc > 1 ? fs::path(argv[1]) : fs::absolute(argv[0], ec).parent_path();
    std::string dir = (base / "bench-store-XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        std::fprintf(stderr, "settings_store: cannot make a directory under %s\n", base.c_str());
        return 1;
    }
    engine::UserDefault::setStorePath(dir + "/UserDefault.sqlite");
    engine::UserDefault* store = engine::UserDefault::getInstance();

    constexpr int kWrites = 2000;
    auto start = Clock::now();
    for (int i = 0; i < kWrites; ++i) {
        store->setIntegerForKey("levelBestScore_" + std::to_string(i % 16 + 1), i);
    }
    double writeSeconds = std::chrono::duration<double>(Clock::now() - start).count();

    constexpr int kReads = 200000;
    long sum = 0;
    start = Clock::now();
    for (int i = 0; i < kReads; ++i) {
        sum += store->getIntegerForKey("levelBestScore_" + std::to_string(i % 16 + 1));
    }
    double readSeconds = std::chrono::duration<double>(Clock::now() - start).count();

    std::printf("settings writes (durable, WAL + full sync)\t%.0f\twrites/s\n", kWrites / writeSeconds);
    std::printf("settings reads\t%.0f\treads/s\n", kReads / readSeconds);
    engine::UserDefault::reset();
    fs::remove_all(dir, ec);
    return sum > 0 ? 0 : 1;
}
