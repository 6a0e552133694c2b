// The question database: the writable copy, the level structure and the shuffled question list of a level,
// checked against the real subject databases and small fixtures, with glibc's lrand48 as the shuffle's oracle.
#include "GameTest.h"
#include "FixtureDatabase.h"

#include "data/TableData.h"

#include "engine/base/Array.h"
#include "engine/base/String.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using game_test::FixtureDatabase;
using game_test::FixtureLevel;
using Record = std::vector<std::string>; // question, answers 1-4, right answers 1-2

/// The game's shuffle written out with the C library's generator: swap each position with a uniform pick.
template <typename T>
void oracleShuffle(std::vector<T>& items)
{
    // Each step picks from all n positions, not from those still left as a Fisher-Yates shuffle
    // does. Changing that would still shuffle, but the order would no longer match the game's.
    const std::size_t n = items.size();
    for (std::size_t i = 0; i < n; ++i) {
        // lrand48 gives 0 to 2^31 - 1, so r lies in [0, 1). With n = 4, a draw of 1610612736 gives
        // r = 0.75 and pick = 3.
        const double r = static_cast<double>(::lrand48()) / 2147483648.0;
        std::size_t pick = static_cast<std::size_t>(static_cast<double>(n) * r);
        if (pick >= n) {
            pick = 0;
        }
        // A pick equal to i moves nothing but has still used up its draw, which keeps later
        // positions in step with the generator.
        std::swap(items[i], items[pick]);
    }
}

// Index 0 is the question, 1 to 4 the answers and 5 to 6 the right answers. The tests address
// records by these numbers, and kColumns selects in the same order.
Record recordOf(const TableData* data)
{
    return {data->question()->getString(),      data->answer(1)->getString(),
            data->answer(2)->getString(),       data->answer(3)->getString(),
            data->answer(4)->getString(),       data->correctAnswer(1)->getString(),
            data->correctAnswer(2)->getString()};
}

std::vector<Record> recordsOf(engine::Array* questions)
{
    std::vector<Record> records;
    // The cast is unchecked, so the array must hold TableData objects and nothing else.
    for (engine::Ref* object : *questions) {
        records.push_back(recordOf(static_cast<TableData*>(object)));
    }
    return records;
}

// The order must match recordOf, because rows read with this list are compared with game records
// element by element.
const char* const kColumns = "Questions, Ans_1, Ans_2, Ans_3, Ans_4, Correct_Ans_1, Correct_Ans_2";

/// What getQuestions must give for the level of the database file with the C library seeded like the engine.
std::vector<Record> expectedQuestions(const std::string& path, int level, unsigned seed)
{
    const std::string table = "level_" + std::to_string(level);
    const std::string select = std::string("SELECT ") + kColumns + " FROM " + table;
    // A null second right answer is what makes a question a single; the two queries split the
    // table on it without overlap.
    std::vector<Record> singles = game_test::readRows(path, select + " where Correct_Ans_2 is null");
    std::vector<Record> doubles = game_test::readRows(path, select + " where Correct_Ans_2 is not null");
    ::srand48(seed);
    // The order of the draws matters as much as the shuffle itself: first four draws for the
    // answers of each single in row order, then one per single, then one per double. A level with
    // 45 singles and 5 doubles takes 180 + 45 + 5 = 230 draws.
    for (Record& record : singles) {
        // The range covers indexes 1 to 4, so the question and the right answers stay where they
        // are.
        std::vector<std::string> answers(record.begin() + 1, record.begin() + 5);
        oracleShuffle(answers);
        std::copy(answers.begin(), answers.end(), record.begin() + 1);
    }
    oracleShuffle(singles);
    // Doubles change places among themselves but keep their answers in column order; shuffling
    // those too would shift every comparison.
    oracleShuffle(doubles);
    singles.insert(singles.end(), doubles.begin(), doubles.end());
    return singles;
}

class QuestionDatabaseTest : public game_test::GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        useLaunchDirectories();
    }

    std::string copyPath(const std::string& db) const { return (writable() / db).string(); }

    // The subject and the level are passed through shared state, so both must be set before
    // getQuestions. The seed comes last, directly before the load, so that no other code can use
    // up draws in between. The records are plain copies and do not depend on the array afterwards.
    static std::vector<Record> loadLevel(const std::string& db, int level, unsigned seed)
    {
        Utility::dbName = db;
        Utility::setDefaultLevel(level);
        engine::random::seed(seed);
        return recordsOf(Utility::getQuestions(engine::Array::create()));
    }
};

TEST_F(QuestionDatabaseTest, RealLevelGivesShuffledSinglesThenDoublesInColumnOrder)
{
    const std::vector<Record> records = loadLevel("db_bio.sqlite", 1, 7);
    const std::string copy = copyPath("db_bio.sqlite");
    ASSERT_TRUE(std::filesystem::exists(copy)) << "the database is read from the writable copy";
    ASSERT_EQ(records.size(), 50u);
    EXPECT_EQ(Utility::doubleAnswerQuestions_inThisLevel, 5);

    // The raw rows come from the copy the game itself read, so the comparison does not depend on
    // where the package lies.
    const auto rawSingles =
        game_test::readRows(copy, std::string("SELECT ") + kColumns + " FROM level_1 where Correct_Ans_2 is null");
    const auto rawDoubles =
        game_test::readRows(copy, std::string("SELECT ") + kColumns + " FROM level_1 where Correct_Ans_2 is not null");
    ASSERT_EQ(rawSingles.size(), 45u);
    ASSERT_EQ(rawDoubles.size(), 5u);

    int answersMoved = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const Record& record = records[i];
        // Singles come first, so with 45 of them the index alone tells the kind: 0 to 44 are
        // singles, 45 to 49 doubles.
        const bool single = i < 45;
        EXPECT_EQ(record[6] == "(null)", single) << "record " << i << ": " << record[0];
        const auto& pool = single ? rawSingles : rawDoubles;
        // The question text serves as the key that leads from a shuffled record back to its row.
        const auto raw = std::find_if(pool.begin(), pool.end(), [&](const Record& r) { return r[0] == record[0]; });
        ASSERT_NE(raw, pool.end()) << "record " << i << " is not a row of its kind: " << record[0];
        std::vector<std::string> answers(record.begin() + 1, record.begin() + 5);
        std::vector<std::string> columns(raw->begin() + 1, raw->begin() + 5);
        if (single) {
            // The comparison adds 1 when the order changed and 0 when it did not.
            answersMoved += answers != columns;
            // Sorted copies compare the answers regardless of order, duplicates included; the
            // originals stay as they are for the search below.
            std::vector<std::string> a = answers, c = columns;
            std::sort(a.begin(), a.end());
            std::sort(c.begin(), c.end());
            EXPECT_EQ(a, c) << "the answers of " << record[0] << " are a permutation of its columns";
        } else {
            EXPECT_EQ(answers, columns) << "double-answer questions keep their column order: " << record[0];
        }
        // The right answer is kept as text and not as a position, so it still holds after the
        // answers have been shuffled.
        EXPECT_EQ(record[5], (*raw)[5]) << record[0];
        EXPECT_NE(std::find(answers.begin(), answers.end(), record[5]), answers.end()) << record[0];
    }
    // A shuffle can put answers back in their original order, so the limit stays well below 45.
    // The fixed seed makes the number the same on each run.
    EXPECT_GT(answersMoved, 20) << "single-answer answers come out shuffled";
    EXPECT_EQ(records, expectedQuestions(copy, 1, 7)) << "the order follows the 48-bit source draw by draw";
}

TEST_F(QuestionDatabaseTest, OrderDependsOnlyOnTheSeed)
{
    const std::vector<Record> first = loadLevel("db_physical.sqlite", 2, 1234);
    const std::vector<Record> again = loadLevel("db_physical.sqlite", 2, 1234);
    // A neighbouring seed must already give another order, which would fail if the seed were
    // ignored.
    const std::vector<Record> other = loadLevel("db_physical.sqlite", 2, 1235);
    ASSERT_EQ(first.size(), 50u);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
    // The load above has already made the copy, so the expected order can be read from it.
    EXPECT_EQ(first, expectedQuestions(copyPath("db_physical.sqlite"), 2, 1234));
}

TEST_F(QuestionDatabaseTest, EverySubjectAndLevelHasFortyFiveSinglesAndFiveDoubles)
{
    for (const char* db : {"db_bio.sqlite", "db_physical.sqlite", "db_psych.sqlite"}) {
        Utility::dbName = db;
        Utility::theLevelStructure();
        // Level tables are numbered without a gap, bonus levels after normal ones, so the sum of
        // the counts is also the last table number.
        const int levels = Utility::normalLevelCount + Utility::bonusLevelCount;
        EXPECT_GE(levels, 1) << db;
        for (int level = 1; level <= levels; ++level) {
            const std::vector<Record> records = loadLevel(db, level, 99);
            ASSERT_EQ(records.size(), 50u) << db << " level " << level;
            EXPECT_EQ(Utility::doubleAnswerQuestions_inThisLevel, 5) << db << " level " << level;
            for (std::size_t i = 0; i < records.size(); ++i) {
                EXPECT_EQ(records[i][6] == "(null)", i < 45) << db << " level " << level << " record " << i;
            }
        }
    }
}

TEST_F(QuestionDatabaseTest, ShuffleDrawsFromThe48BitSource)
{
    for (const unsigned seed : {0u, 1u, 42u, 123456789u}) {
        // 0 and 1 are the edge cases: an empty list takes no draw, while a single element takes
        // one although it can only swap with itself.
        for (const int count : {0, 1, 2, 4, 50}) {
            std::vector<std::string> expected;
            engine::Array* array = engine::Array::create();
            for (int i = 0; i < count; ++i) {
                expected.push_back(std::to_string(i));
                array->addObject(engine::String::create(expected.back()));
            }
            // The engine's generator and the C library's keep separate states, so both need the
            // same seed before their shuffle.
            engine::random::seed(seed);
            Utility::shuffle(array);
            ::srand48(seed);
            oracleShuffle(expected);
            std::vector<std::string> actual;
            for (engine::Ref* object : *array) {
                actual.push_back(static_cast<engine::String*>(object)->getString());
            }
            EXPECT_EQ(actual, expected) << "seed " << seed << ", " << count << " elements";
            // The next values agree only if both sides have used the same number of draws. This
            // catches a skipped or extra draw that left the order unchanged.
            EXPECT_EQ(engine::random::lrand48(), ::lrand48())
                << "seed " << seed << ", " << count << " elements: one draw per position";
        }
    }
}

TEST_F(QuestionDatabaseTest, BonusLevelsFollowTheNormalOnes)
{
    FixtureDatabase fixture;
    // The pair holds the normal count and then the bonus count, as text. With 12 normal levels the
    // bonus tables are level_13 to level_16.
    fixture.levelInfo = {{"12", "4"}};
    FixtureLevel bonus{13, {}};
    for (int n = 1; n <= 3; ++n) {
        bonus.rows.push_back(game_test::singleRow(n));
    }
    bonus.rows.push_back(game_test::doubleRow(1));
    // Every level the counts name has its table (empty but for bonus level 1).
    for (int n = 1; n <= 16; ++n) {
        fixture.levels.push_back(n == 13 ? bonus : FixtureLevel{n, {}});
    }
    // The package has to be in place before the first facade call, because the writable copy is
    // made from it.
    fixture.write(packagePath("db_bio.sqlite"));

    Utility::dbName = "db_bio.sqlite";
    Utility::theLevelStructure();
    EXPECT_EQ(Utility::normalLevelCount, 12);
    EXPECT_EQ(Utility::bonusLevelCount, 4);
    EXPECT_EQ(log().countContaining("The values are 12, 4"), 1u);

    // Bonus level 1 is table level_13.
    const std::vector<Record> records = loadLevel("db_bio.sqlite", 13, 3);
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(Utility::doubleAnswerQuestions_inThisLevel, 1);
    // Doubles follow the three singles and keep their column order, so the last record can be
    // compared exactly without knowing the seed's effect.
    EXPECT_EQ(records.back(), (Record{"D1", "B1a", "B1b", "B1c", "B1d", "B1a", "B1d"}));
}

TEST_F(QuestionDatabaseTest, ACurrentCopyIsKeptAndADeletedCopyIsMadeAgain)
{
    const std::string copy = copyPath("db_bio.sqlite");
    ASSERT_EQ(loadLevel("db_bio.sqlite", 1, 3).size(), 50u);
    ASSERT_TRUE(std::filesystem::exists(copy));
    // The next process checks the copy, finds it current and keeps it as it is.
    const auto made = std::filesystem::last_write_time(copy);
    // Moving the time back an hour makes a rewrite visible: a new file would carry the current
    // time, even on a file system with coarse timestamps.
    std::filesystem::last_write_time(copy, made - std::chrono::hours(1));
    restartProcess();
    useLaunchDirectories();
    log().clear();
    ASSERT_EQ(loadLevel("db_bio.sqlite", 1, 3).size(), 50u);
    EXPECT_EQ(std::filesystem::last_write_time(copy), made - std::chrono::hours(1)) << "not written again";
    EXPECT_EQ(log().countContaining("making it again"), 0u);

    // No restart here: a missing copy must also be replaced within the running process.
    std::filesystem::remove(copy);
    Utility::theLevelStructure();
    ASSERT_TRUE(std::filesystem::exists(copy));
    const auto package = game_test::readRows(game_test::assetsDir() + "/Common/bio/db_bio.sqlite",
                                             "SELECT * FROM levelinfo");
    ASSERT_FALSE(package.empty());
    EXPECT_EQ(Utility::normalLevelCount, std::atoi(package[0][0].c_str()));
    EXPECT_EQ(Utility::bonusLevelCount, std::atoi(package[0][1].c_str()));
}

TEST_F(QuestionDatabaseTest, ADamagedOrStaleCopyIsMadeAgainFromThePackageInANewProcess)
{
    const std::string package = game_test::assetsDir() + "/Common/bio/db_bio.sqlite";
    std::ifstream in(package, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The "cut short" row keeps 4096 bytes, so the package must be larger for that row to damage
    // anything.
    ASSERT_GT(bytes.size(), 4096u);
    struct Case {
        const char* what;
        std::function<void(const std::string& copy)> damage;
        const char* fault;
    };
    const std::vector<Case> cases = {
        {"random bytes",
         [&](const std::string& copy) {
             std::string noise(bytes.size(), '\0');
             // The formula gives the same noise on each run. Its first byte is 13 >> 3 = 1, which
             // already differs from the "S" that opens an SQLite file.
             for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 7919u + 13u) >> 3);
             std::ofstream(copy, std::ios::binary) << noise;
         },
         "is not a database"},
        {"cut short", [&](const std::string& copy) { std::ofstream(copy, std::ios::binary) << bytes.substr(0, 4096); },
         "has no readable level structure"},
        {"empty", [](const std::string& copy) { std::ofstream(copy, std::ios::binary).flush(); },
         "has no readable level structure"},
        {"a directory in its place",
         [](const std::string& copy) { std::filesystem::create_directories(copy + "/inside"); }, "is not a file"},
        {"a copy made before the package gained levels",
         [](const std::string& copy) {
             // This copy is a valid database with a playable level, so checking that it opens and
             // can be read would not reveal it as stale.
             FixtureDatabase older;
             older.levelInfo = {{"1", "0"}};
             older.levels.push_back(FixtureLevel{1, {game_test::singleRow(1)}});
             older.write(copy);
         },
         "holds another build's content"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string copy = copyPath("db_bio.sqlite");
        // remove_all clears a file as well as a directory with content, so a row can start
        // whatever stands at this path.
        std::filesystem::remove_all(copy);
        // The damage comes before the restart so that the new process finds it on first use, and
        // the log is cleared after the restart so that the counts below cover this launch alone.
        c.damage(copy);
        restartProcess();
        useLaunchDirectories();
        log().clear();
        Utility::dbName = "db_bio.sqlite";
        Utility::theLevelStructure();
        EXPECT_EQ(log().countContaining("db_bio.sqlite: the copy in the writable directory"), 1u);
        EXPECT_EQ(log().countContaining(c.fault), 1u);
        ASSERT_TRUE(std::filesystem::is_regular_file(copy));
        std::ifstream made(copy, std::ios::binary);
        // Comparing all bytes proves the copy was replaced as a whole, not repaired in part.
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(made)), std::istreambuf_iterator<char>()), bytes)
            << "the package's database again";
        EXPECT_GE(Utility::normalLevelCount, 1);
        EXPECT_EQ(loadLevel("db_bio.sqlite", 1, 3).size(), 50u) << "the level plays";
        EXPECT_FALSE(std::filesystem::exists(copy + ".part"));
    }
}

TEST_F(QuestionDatabaseTest, NullColumnsReachPlayAsTheNullText)
{
    FixtureDatabase fixture;
    fixture.levelInfo = {{"1", "0"}};
    game_test::FixtureRow holey = game_test::singleRow(1);
    // Index 2 is the third answer, so A1c is the text that goes missing and "(null)" takes its
    // place.
    holey.answers[2] = std::nullopt;
    fixture.levels.push_back(FixtureLevel{1, {holey}});
    fixture.write(packagePath("db_psych.sqlite"));

    const std::vector<Record> records = loadLevel("db_psych.sqlite", 1, 5);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0][6], "(null)");
    std::vector<std::string> answers(records[0].begin() + 1, records[0].begin() + 5);
    // The answers arrive shuffled, so they are sorted before the comparison; "(" comes before "A"
    // in ASCII, which puts "(null)" first.
    std::sort(answers.begin(), answers.end());
    EXPECT_EQ(answers, (std::vector<std::string>{"(null)", "A1a", "A1b", "A1d"}));
    EXPECT_EQ(Utility::doubleAnswerQuestions_inThisLevel, 0);
}

TEST_F(QuestionDatabaseTest, BrokenDatabasesGiveNoQuestionsAndALogLine)
{
    struct Case {
        const char* name;
        // The step gets the path of the bio package, but it may also change Utility::dbName, as
        // the first row does.
        std::function<void(const std::string& package)> prepare;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"missing from the package", [](const std::string&) { Utility::dbName = "db_missing.sqlite"; },
         "db_missing.sqlite"},
        {"without levelinfo",
         [](const std::string& package) {
             FixtureDatabase fixture; // a valid database with a table, but neither levelinfo nor level_1
             fixture.levels.push_back(FixtureLevel{2, {game_test::singleRow(1)}});
             fixture.write(package);
         },
         "db_bio.sqlite: the packaged database has no readable level structure"},
        {"level table missing",
         [](const std::string& package) {
             FixtureDatabase fixture;
             fixture.levelInfo = {{"1", "0"}};
             fixture.levels.push_back(FixtureLevel{2, {game_test::singleRow(1)}});
             fixture.write(package);
         },
         "level_1"},
        {"not a database",
         [](const std::string& package) { std::ofstream(package) << "this is not an SQLite file\n"; },
         "not a database"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each package in a process of its own, as a build of the content would be.
        restartProcess();
        useLaunchDirectories();
        // The default name is set before prepare runs, otherwise it would overwrite the name the
        // first row chooses.
        Utility::dbName = "db_bio.sqlite";
        // A copy left by the row before is removed, so the content can come only from this row's
        // package.
        std::filesystem::remove(copyPath("db_bio.sqlite"));
        c.prepare(packagePath("db_bio.sqlite"));
        log().clear();
        Utility::theLevelStructure();
        Utility::setDefaultLevel(1);
        engine::Array* questions = Utility::getQuestions(engine::Array::create());
        // The array is used without a null check: a failed load must still return one, just empty.
        EXPECT_EQ(questions->count(), 0u);
        EXPECT_GE(log().countContaining(c.logged), 1u);
        // Opening a missing path with SQLite can create an empty file, which a later launch would
        // find in place of a copy.
        if (Utility::dbName == "db_missing.sqlite") {
            EXPECT_FALSE(std::filesystem::exists(copyPath("db_missing.sqlite"))) << "no empty database is left";
        }
    }
}

TEST_F(QuestionDatabaseTest, ADamagedPackageIsNamedOnceAndNotQueriedAgain)
{
    std::ifstream in(game_test::assetsDir() + "/Common/bio/db_bio.sqlite", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 4096u);
    std::string noise(bytes.size(), '\0');
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 7919u + 13u) >> 3);
    const struct {
        const char* what;
        std::string package;
        const char* fault;
    } cases[] = {
        {"random bytes", noise, "is not a database"},
        {"cut in half", bytes.substr(0, bytes.size() / 2), "has no readable level structure"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The first start with this package (no copy yet), then a later one (the damaged copy is there).
        for (bool copyThere : {false, true}) {
            SCOPED_TRACE(copyThere ? "copy there" : "no copy yet");
            if (!copyThere) std::filesystem::remove_all(copyPath("db_bio.sqlite"));
            restartProcess();
            useLaunchDirectories();
            // The package is written again in both passes, after the restart and before the first
            // facade call, so each launch meets the damaged content.
            std::ofstream(packagePath("db_bio.sqlite"), std::ios::binary) << c.package;
            log().clear();
            Utility::dbName = "db_bio.sqlite";
            // Three rounds with two facade loads each ask for the database repeatedly, so a
            // warning per call would be counted several times below.
            for (int round = 0; round < 3; ++round) {
                Utility::theLevelStructure();
                EXPECT_EQ(Utility::normalLevelCount + Utility::bonusLevelCount, 0);
                EXPECT_TRUE(loadLevel("db_bio.sqlite", 1, 3).empty());
            }
            // The full sentence is matched, so the count of one covers the fault and its
            // consequence together.
            EXPECT_EQ(log().countWarningsContaining(std::string("db_bio.sqlite: the packaged database ") + c.fault +
                                                    "; the subject offers no levels"),
                      1u);
            EXPECT_EQ(log().countWarningsContaining("query failed"), 0u) << "a damaged package is not queried";
        }
    }
}

TEST_F(QuestionDatabaseTest, AFailedQueryNamesItsDatabase)
{
    FixtureDatabase fixture;
    // levelinfo promises two levels but only level_1 exists. The structure therefore reads well,
    // and the failure appears first when level 2 is queried.
    fixture.levelInfo = {{"2", "0"}};
    fixture.levels.push_back(FixtureLevel{1, {game_test::singleRow(1)}});
    fixture.write(packagePath("db_psych.sqlite"));
    log().clear();
    EXPECT_TRUE(loadLevel("db_psych.sqlite", 2, 3).empty());
    // The text stops after the table name, so it matches whatever condition the query adds, and
    // more than one failing query is accepted.
    EXPECT_GE(log().countWarningsContaining("query failed on db_psych.sqlite: SELECT * FROM level_2"), 1u);
}

} // namespace
