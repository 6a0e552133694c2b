// The settings store: typed values with defaults, durability across a kill, recovery from bad files.
#include "engine/base/Log.h"
#include "engine/director/Headless.h"
#include "engine/platform/UserDefault.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::Headless;
using engine::UserDefault;

// Drives a settings store kept in an SQLite file through its single shared instance. A test first
// creates a Headless, whose data directory holds the store file; getInstance opens the store and
// reset drops it, so a reset followed by getInstance reads back what reached the disk. Pointers
// from before a reset are fetched again for that reason. Two tests hand the same path to a
// separate writer process, kill it, and then open what it left. The others damage the file, its
// copy or its path before opening, and check the values, the log lines and the files left beside
// it.
std::string storePath(const Headless& engine)
{
    return engine.dataDirectory() + "/UserDefault.sqlite";
}

TEST(UserDefaultStore, TypedValuesReadBackAtOnceAndAfterReopeningWithDefaultsForMissingKeys)
{
    Headless engine;
    UserDefault* store = UserDefault::getInstance();
    // Nothing has been stored yet, so the caller's default comes back; without one the results are
    // false and an empty string.
    EXPECT_EQ(store->getIntegerForKey("bgTypeKey", 1), 1);
    EXPECT_EQ(store->getIntegerForKey("throwWeapon4Count", 1), 1);
    EXPECT_FALSE(store->getBoolForKey("firstrun"));
    EXPECT_FLOAT_EQ(store->getFloatForKey("Music_Value_", 1.0f), 1.0f);
    EXPECT_EQ(store->getStringForKey("rightAnswer_1"), "");

    // A key holding a quote and SQL must be treated as plain data. If it ended the statement
    // early, the reads of the other keys below would fail as well.
    const std::string tricky = "key'); DROP TABLE data; --";
    store->setBoolForKey("firstrun", true);
    store->setIntegerForKey("totalCoinCount", 1260);
    store->setIntegerForKey("setTotalAns", -1);
    store->setFloatForKey("Sound_Value_", 0.25f);
    // This text looks like a printed null pointer but is a real value, and must not be read back
    // as a missing key.
    store->setStringForKey("rightAnswer_2", "(null)");
    store->setStringForKey(tricky, "stored literally");
    store->setIntegerForKey("totalCoinCount", 1280); // overwrite
    EXPECT_EQ(store->getIntegerForKey("totalCoinCount"), 1280);

    // Pass 0 reads through the instance that took the writes. The reset at its end drops that
    // instance, so pass 1 opens the file again and must find the same values.
    for (int pass = 0; pass < 2; ++pass) {
        store = UserDefault::getInstance();
        EXPECT_TRUE(store->isPersistent()) << "pass " << pass;
        EXPECT_TRUE(store->getBoolForKey("firstrun")) << "pass " << pass;
        EXPECT_EQ(store->getIntegerForKey("totalCoinCount"), 1280) << "pass " << pass;
        EXPECT_EQ(store->getIntegerForKey("setTotalAns"), -1) << "pass " << pass;
        EXPECT_FLOAT_EQ(store->getFloatForKey("Sound_Value_", 1.0f), 0.25f) << "pass " << pass;
        EXPECT_EQ(store->getStringForKey("rightAnswer_2"), "(null)") << "pass " << pass;
        EXPECT_EQ(store->getStringForKey(tricky), "stored literally") << "pass " << pass;
        EXPECT_EQ(store->getIntegerForKey("NCLevelClear_5", 0), 0) << "pass " << pass; // keys are exact
        store->flush();
        UserDefault::reset(); // the second pass reads what the first one left on disk
    }
}

TEST(UserDefaultStore, KeepsEveryReportedWriteWhenTheWriterIsKilledMidStream)
{
    Headless engine;
    const std::string path = storePath(engine);
    // The pipe carries the writer's standard output to the test: fds[0] is the read end, fds[1]
    // the write end.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Standard output becomes the pipe's write end. Both original descriptors are then closed,
        // so the writer holds the pipe through its standard output alone.
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        // execl returns only on failure. _exit then ends the forked copy without running the test
        // process's exit handlers or flushing its buffered output a second time.
        execl(SLICEQUIZ_STORE_WRITER, "engine_store_writer", path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // The parent has to close its own write end. While it stays open, fgets would wait for more
    // data after the child's death instead of seeing end of file.
    close(fds[1]);
    FILE* reports = fdopen(fds[0], "r");
    ASSERT_NE(reports, nullptr);
    std::vector<long> reported;
    char line[64];
    bool killed = false;
    // Reading goes on after the kill until end of file, because lines already in the pipe were
    // reported too and their keys must also be found.
    while (std::fgets(line, sizeof line, reports)) {
        reported.push_back(std::strtol(line, nullptr, 10));
        if (!killed && reported.size() == 200) {
            kill(child, SIGKILL); // mid-stream: the child is between writes or inside one
            killed = true;
        }
    }
    std::fclose(reports);
    int status = 0;
    // Reaps the child, which also makes certain that it is gone before this test opens the store.
    waitpid(child, &status, 0);
    ASSERT_TRUE(killed) << "the writer stopped before reporting 200 keys";
    // Death by SIGKILL shows that the writer was stopped from outside and had no chance to close
    // its store in an orderly way.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    ASSERT_GE(reported.size(), 200u);

    UserDefault* store = UserDefault::getInstance();
    ASSERT_TRUE(store->isPersistent());
    for (long i : reported) {
        // A reported 57 stands for two entries: "key_57" holding the integer 57 and "key_57_text"
        // holding "value 57".
        std::string key = "key_" + std::to_string(i);
        ASSERT_EQ(store->getIntegerForKey(key, -1), i) << key;
        ASSERT_EQ(store->getStringForKey(key + "_text"), "value " + std::to_string(i)) << key;
    }
}

TEST(UserDefaultStore, ATransactionsWritesAreSeenInsideItAndStoredTogetherAndNestedOnesJoinIt)
{
    Headless engine;
    UserDefault* store = UserDefault::getInstance();
    store->setIntegerForKey("totalCoinCount", 400);
    store->transaction([&] {
        // Read, subtract and write happen inside one transaction: 400 - 200 = 200, which the next
        // read must already see.
        store->setIntegerForKey("totalCoinCount", store->getIntegerForKey("totalCoinCount") - 200);
        EXPECT_EQ(store->getIntegerForKey("totalCoinCount"), 200) << "a read inside sees the write";
        // The inner call runs while the outer transaction is still open, so it has to join that
        // one rather than begin its own.
        store->transaction([&] { store->setIntegerForKey("throwWeapon1Count", 1); });
    });
    // Dropping the instance makes the two checks below read the stored values, not ones remembered
    // in memory.
    UserDefault::reset();
    store = UserDefault::getInstance();
    EXPECT_EQ(store->getIntegerForKey("totalCoinCount"), 200);
    EXPECT_EQ(store->getIntegerForKey("throwWeapon1Count"), 1);
}

TEST(UserDefaultStore, ValueTypesTellAnIntegerFromARealATextAndAMissingKey)
{
    Headless engine;
    UserDefault* store = UserDefault::getInstance();
    store->setIntegerForKey("int", 7);
    store->setBoolForKey("bool", true);
    store->setDoubleForKey("real", 2.5);
    // Text "7" beside integer 7 shows that the type follows the setter used and not what the value
    // looks like. A bool is expected to be stored as an integer.
    store->setStringForKey("text", "7");
    const std::pair<const char*, UserDefault::ValueType> rows[] = {
        {"int", UserDefault::ValueType::Integer}, {"bool", UserDefault::ValueType::Integer},
        {"real", UserDefault::ValueType::Real},   {"text", UserDefault::ValueType::Text},
        {"never", UserDefault::ValueType::Missing},
    };
    for (const auto& [key, type] : rows) {
        EXPECT_EQ(store->getValueType(key), type) << key;
    }
}

TEST(UserDefaultStore, TwoKeysWrittenInOneTransactionSurviveAKillTogether)
{
    Headless engine;
    const std::string path = storePath(engine);
    // Starting state: a is 100000 and b is missing, which reads as 0, so the sum is already
    // 100000. The reset lets go of the store before another process writes to it.
    UserDefault::getInstance()->setIntegerForKey("a", 100000);
    UserDefault::reset();
    // Lower bound for b: its value after the previous round plus the transactions reported since.
    long total = 0;
    for (int round = 0; round < 4; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            dup2(fds[1], STDOUT_FILENO);
            close(fds[0]);
            close(fds[1]);
            execl(SLICEQUIZ_STORE_WRITER, "engine_store_writer", path.c_str(), "1000000", "pairs",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        FILE* reports = fdopen(fds[0], "r");
        ASSERT_NE(reports, nullptr);
        long reported = 0;
        char line[64];
        // A different moment each round, so the kill lands at different points of a transaction.
        const long killAt = 40 + 13 * round;
        while (std::fgets(line, sizeof line, reports)) {
            // The equality fires once per round, at report 40, 53, 66 or 79. Later lines still
            // raise the count, since they were reported before the writer died.
            if (++reported == killAt) kill(child, SIGKILL);
        }
        std::fclose(reports);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round;
        total += reported;

        UserDefault* store = UserDefault::getInstance();
        const int a = store->getIntegerForKey("a");
        const int b = store->getIntegerForKey("b");
        EXPECT_EQ(a + b, 100000) << "round " << round << ": one key was kept without the other";
        // b may exceed the bound, because a transaction can be stored just before the kill and not
        // be reported. If b was 45 and the next round reports 53, b must be at least 98.
        EXPECT_GE(b, total) << "round " << round << ": a reported transaction was lost";
        // Taking b itself carries such unreported transactions into the next round's bound.
        total = b;
        UserDefault::reset();
    }
}

TEST(UserDefaultStore, AGarbageFileIsKeptAsideAndAFreshStoreStarts)
{
    Headless engine;
    const std::string path = storePath(engine);
    // The second round finds the first damaged file still there, so its own must be kept under the
    // next number: ".corrupt-1", then ".corrupt-2".
    for (int round = 1; round <= 2; ++round) {
        std::string garbage(4096, 'x');
        // The temporary stream closes at the end of the statement, so all 4096 bytes are in the
        // file before the store opens it.
        std::ofstream(path, std::ios::binary) << garbage;
        // The capture has to exist before getInstance, because the damage is found and logged
        // while opening.
        engine::LogCapture capture;
        UserDefault* store = UserDefault::getInstance();
        ASSERT_EQ(capture.lines().size(), 1u) << "round " << round;
        EXPECT_NE(capture.lines()[0].find(path), std::string::npos) << capture.lines()[0];
        EXPECT_NE(capture.lines()[0].find("corrupt"), std::string::npos) << capture.lines()[0];
        std::string aside = path + ".corrupt-" + std::to_string(round);
        ASSERT_TRUE(fs::exists(aside)) << aside;
        EXPECT_EQ(fs::file_size(aside), garbage.size());
        EXPECT_TRUE(store->isPersistent());
        store->setIntegerForKey("bgTypeKey", 3);
        UserDefault::reset();
        EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("bgTypeKey"), 3) << "round " << round;
        // Lets go of the fresh store so that the next round can overwrite its file.
        UserDefault::reset();
    }
}

TEST(UserDefaultStore, ALastGoodCopyIsKeptAtMostOnceAMinuteAndOnlyAfterWrites)
{
    Headless engine;
    using namespace std::chrono_literals;
    // The time is passed in, so the minute can be tested without waiting.
    const auto t0 = std::chrono::steady_clock::now();
    UserDefault* store = UserDefault::getInstance();
    EXPECT_FALSE(store->keepGoodCopyIfDue(t0)) << "nothing written yet";
    store->setIntegerForKey("totalCoinCount", 100);
    EXPECT_TRUE(store->keepGoodCopyIfDue(t0));
    ASSERT_TRUE(fs::is_regular_file(UserDefault::getGoodCopyPath()));
    store->setIntegerForKey("totalCoinCount", 200);
    EXPECT_FALSE(store->keepGoodCopyIfDue(t0 + 59s)) << "not within the minute";
    EXPECT_TRUE(store->keepGoodCopyIfDue(t0 + 60s));
    // 140 seconds have passed since the copy at t0 + 60s, so only the lack of a new write can hold
    // this one back.
    EXPECT_FALSE(store->keepGoodCopyIfDue(t0 + 200s)) << "no write since the last copy";
    // No partly written copy may remain beside the finished one.
    EXPECT_FALSE(fs::exists(UserDefault::getGoodCopyPath() + ".part"));
}

TEST(UserDefaultStore, ACorruptStoreStartsFromItsLastGoodCopy)
{
    struct Case {
        const char* what;
        bool damageTheCopyToo;
        int coins;
        const char* logged;
    };
    const Case cases[] = {
        {"a sound copy", false, 100, "starting from its last good copy"},
        {"a damaged copy", true, 0, "starting a fresh store"},
    };
    for (const Case& c : cases) {
        Headless engine;
        const std::string path = storePath(engine);
        UserDefault* store = UserDefault::getInstance();
        store->setIntegerForKey("totalCoinCount", 100);
        ASSERT_TRUE(store->keepGoodCopyIfDue(std::chrono::steady_clock::now())) << c.what;
        store->setIntegerForKey("totalCoinCount", 160); // within the minute: not in the copy
        UserDefault::reset();
        std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string(4096, 'x');
        // The write-ahead log goes too, so that recovery cannot draw on recent writes left there.
        // remove simply returns false if the file does not exist.
        fs::remove(path + "-wal");
        if (c.damageTheCopyToo) {
            std::ofstream(UserDefault::getGoodCopyPath(), std::ios::binary | std::ios::trunc) << "not a store";
        }
        engine::LogCapture capture;
        store = UserDefault::getInstance();
        // 100 is the value at the time of the copy; the later 160 is lost with the store. With
        // both files damaged the key is missing and reads as 0.
        EXPECT_EQ(store->getIntegerForKey("totalCoinCount"), c.coins) << c.what;
        ASSERT_EQ(capture.lines().size(), 1u) << c.what;
        EXPECT_NE(capture.lines()[0].find(c.logged), std::string::npos) << capture.lines()[0];
        EXPECT_TRUE(fs::exists(path + ".corrupt-1")) << c.what << ": the damaged store is kept aside";
        // A recovered store must also take new writes and keep them across another reopening.
        store->setIntegerForKey("totalCoinCount", 170);
        UserDefault::reset();
        EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("totalCoinCount"), 170) << c.what;
        UserDefault::reset();
    }
}

TEST(UserDefaultStore, AStoreThatCannotBeOpenedLogsOnceAndKeepsValuesInMemory)
{
    Headless engine;
    // Two paths that cannot be opened: one is itself a directory, the other has a regular file
    // where its parent directory should be.
    const std::string directory = engine.dataDirectory() + "/a-directory.sqlite";
    fs::create_directories(directory);
    const std::string notWritable = engine.dataDirectory() + "/plain-file/UserDefault.sqlite";
    std::ofstream(engine.dataDirectory() + "/plain-file") << "a file, not a directory";
    for (const std::string& path : {directory, notWritable}) {
        // The old instance must go before the path changes, so that the next getInstance opens the
        // new path.
        UserDefault::reset();
        UserDefault::setStorePath(path);
        engine::LogCapture capture;
        UserDefault* store = UserDefault::getInstance();
        store->setIntegerForKey("defaultLevelKey", 4);
        store->setStringForKey("rightAnswer_1", "Mitochondria");
        EXPECT_EQ(store->getIntegerForKey("defaultLevelKey"), 4) << path;
        EXPECT_EQ(store->getStringForKey("rightAnswer_1"), "Mitochondria") << path;
        EXPECT_FALSE(store->isPersistent()) << path;
        // One line for the failed opening, and none for the writes and reads that followed it.
        ASSERT_EQ(capture.lines().size(), 1u) << path;
        EXPECT_NE(capture.lines()[0].find(path), std::string::npos) << capture.lines()[0];
    }
    // Drops the memory-only instance so that it does not carry over into a later test.
    UserDefault::reset();
}

} // namespace
