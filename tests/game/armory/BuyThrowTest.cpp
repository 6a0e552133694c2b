// Buying throws with the coin purse: the price, a purse that holds less, and the purse and the count kept
// together when the process is killed in the middle of buying.
#include "GameTest.h"

#include "engine/platform/UserDefault.h"

#include <csignal>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class BuyThrowTest : public game_test::GameTest {};

TEST_F(BuyThrowTest, TwoHundredCoinsBuyOneThrowOfTheKindAndLessBuysNothing)
{
    struct Row {
        int coins;
        int kind;
        bool bought;
    };
    // The rows cover the price from both sides: 200 coins are just enough and leave 0, while 199
    // buy nothing. Kinds 0 and 5 lie outside the range 1 to 4 and are refused even with 5000
    // coins, which must stay untouched.
    for (const Row& row : {Row{200, 1, true}, Row{1000, 4, true}, Row{199, 2, false}, Row{0, 3, false},
                           Row{5000, 0, false}, Row{5000, 5, false}}) {
        SCOPED_TRACE("coins " + std::to_string(row.coins) + ", kind " + std::to_string(row.kind));
        Utility::setCoinCount(row.coins);
        const int before = Utility::getThrowWeaponCount(row.kind);
        EXPECT_EQ(Utility::buyThrowWeapon(row.kind), row.bought);
        EXPECT_EQ(Utility::getCoinCount(), row.bought ? row.coins - 200 : row.coins);
        EXPECT_EQ(Utility::getThrowWeaponCount(row.kind), row.bought ? before + 1 : before);
        reopenStore();
        EXPECT_EQ(Utility::getCoinCount(), row.bought ? row.coins - 200 : row.coins) << "stored, not only mirrored";
    }
}

// Starts a separate buyer process, kills it at a different point in each of three rounds, and then
// checks the store it leaves behind.
TEST_F(BuyThrowTest, AKillWhileBuyingNeverKeepsThePurseWithoutTheCountOrTheCountWithoutThePurse)
{
    const std::string path = engine::UserDefault::getStorePath();
    // 20,000,000 coins pay for 100,000 throws, so the buyer does not run out of money before the
    // kill.
    constexpr int kStart = 200 * 100000;
    Utility::setCoinCount(kStart);
    Utility::setThrowWeaponCount(0, 1);
    engine::UserDefault::reset();
    long bought = 0;
    for (int round = 0; round < 3; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            dup2(fds[1], STDOUT_FILENO);
            close(fds[0]);
            close(fds[1]);
            execl(SLICEQUIZ_THROW_BUYER, "game_throw_buyer", path.c_str(), static_cast<char*>(nullptr));
            // Reached only if execl fails. The child then exits normally, and the WIFSIGNALED
            // check below reports it.
            _exit(127);
        }
        // The parent must give up its own write end, or fgets would never see the end of the pipe
        // after the child has died.
        close(fds[1]);
        FILE* reports = fdopen(fds[0], "r");
        ASSERT_NE(reports, nullptr);
        long reported = 0;
        char line[64];
        while (std::fgets(line, sizeof line, reports)) {
            // The kill is sent once per round, at report 30, 41 or 52. Reading goes on afterwards,
            // so reports already in the pipe are counted too.
            if (++reported == 30 + 11 * round) kill(child, SIGKILL);
        }
        std::fclose(reports);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round;

        reopenStore();
        const int coins = Utility::getCoinCount();
        const int count = Utility::getThrowWeaponCount(1);
        // Coins and throws must always add up to the start. After 30 purchases, 19,994,000 coins
        // plus 30 times 200 is 20,000,000 again.
        EXPECT_EQ(coins + 200 * count, kStart) << "round " << round << ": coins " << coins << ", count " << count;
        // The count may exceed the reports, since the buyer can die after storing a purchase and
        // before reporting it.
        EXPECT_GE(count, bought + reported) << "round " << round << ": a reported purchase was lost";
        bought = count;
        engine::UserDefault::reset();
    }
}

} // namespace
