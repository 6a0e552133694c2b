// The study record: rows and flags kept across a restart in their own WAL file, and a record that is corrupt,
// unreadable, a directory or another file is set aside with one log line while a fresh one starts.
#include "GameTest.h"
#include "FixtureDatabase.h"

#include "study/StudyRecord.h"

#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Exercises StudyRecord's file from outside as well as through its own methods. Rows and flags are
// written through the shared instance, restartProcess stands for the end of one run, and the next
// getInstance must read them back from the path in the writable directory. The same cycle is run
// over files that cannot be used, where the old one must be moved aside and the new one must keep
// its rows. The log is part of the contract: a normal open says nothing, and a replacement says
// one line.
class StudyRecordTest : public game_test::GameTest {
protected:
    std::string recordPath() const { return (writable() / "StudyRecord.sqlite").string(); }

    // The time is derived from the day but counts from a fixed moment, not from the epoch: day 11
    // gives 1700000000 + 950400. Day and time are therefore separate values, and a test can tell
    // whether one was stored in place of the other. The practice mark keeps its default.
    static StudyRecord::Answer answer(const std::string& id, StudyRecord::Outcome outcome, const std::string& cut,
                                      int day)
    {
        StudyRecord::Answer row;
        row.subject = "bio";
        row.level = 3;
        row.question = id;
        row.time = 1700000000 + day * 86400;
        row.day = day;
        row.outcome = outcome;
        row.answerCut = cut;
        return row;
    }
};

TEST_F(StudyRecordTest, RowsAreInTheirOwnWalFileInTheWritableDirectoryAndSurviveARestart)
{
    StudyRecord* record = StudyRecord::getInstance();
    EXPECT_EQ(StudyRecord::getPath(), recordPath());
    record->add(answer("aaaa", StudyRecord::Outcome::Wrong, "Neon", 10));
    record->add(answer("bbbb", StudyRecord::Outcome::Missed, "", 10));
    StudyRecord::Answer practice = answer("aaaa", StudyRecord::Outcome::Right, "", 11);
    practice.practice = true;
    record->add(practice);
    // The record has to be let go before another reader looks, so that the rows are known to be in
    // the file and not just in the instance.
    restartProcess();

    // An independent reader of the file, as the next process would find it.
    const auto rows = game_test::readRows(recordPath(), "SELECT subject, level, question, day, outcome, answer_cut,"
                                                        " practice FROM answers ORDER BY id");
    const std::vector<std::vector<std::string>> expected = {
        {"bio", "3", "aaaa", "10", "wrong", "Neon", "0"},
        {"bio", "3", "bbbb", "10", "missed", "", "0"},
        {"bio", "3", "aaaa", "11", "right", "", "1"},
    };
    EXPECT_EQ(rows, expected);
    // SQLite keeps WAL mode in the database file itself, so a separate connection sees it too.
    EXPECT_EQ(game_test::readRows(recordPath(), "PRAGMA journal_mode"), (std::vector<std::vector<std::string>>{{"wal"}}));
    EXPECT_NE(StudyRecord::getPath(), engine::UserDefault::getStorePath()) << "not the settings store";

    const std::vector<StudyRecord::Answer> read = StudyRecord::getInstance()->answers("bio");
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0].question, "aaaa");
    EXPECT_EQ(read[0].outcome, StudyRecord::Outcome::Wrong);
    EXPECT_EQ(read[0].answerCut, "Neon");
    EXPECT_EQ(read[1].outcome, StudyRecord::Outcome::Missed);
    EXPECT_TRUE(read[2].practice);
    EXPECT_EQ(read[2].time, 1700000000 + 11 * 86400);
    // Answers are filtered by subject, and a subject without rows gives an empty list.
    EXPECT_TRUE(StudyRecord::getInstance()->answers("psych").empty());
    EXPECT_EQ(log().countContaining("StudyRecord"), 0u);
}

TEST_F(StudyRecordTest, AFlagIsSetClearedAndKeptAcrossARestart)
{
    StudyRecord::Flag flag{"psych", 7, "cccc", "Rods\nCones", 1700000000};
    StudyRecord::getInstance()->setFlag(flag, true);
    StudyRecord::getInstance()->setFlag(StudyRecord::Flag{"bio", 2, "dddd", "", 1700000100}, true);
    // The flag is cleared with a later time than it was set with, so the time cannot be part of
    // what identifies a flag.
    StudyRecord::getInstance()->setFlag(StudyRecord::Flag{"bio", 2, "dddd", "", 1700000200}, false);
    restartProcess();

    const std::vector<StudyRecord::Flag> flags = StudyRecord::getInstance()->flags();
    ASSERT_EQ(flags.size(), 1u);
    EXPECT_EQ(flags[0].subject, "psych");
    EXPECT_EQ(flags[0].level, 7);
    EXPECT_EQ(flags[0].question, "cccc");
    // The cut answers are one text joined by newlines, and the newline has to survive storage.
    EXPECT_EQ(flags[0].answerCut, "Rods\nCones");
    EXPECT_EQ(StudyRecord::getInstance()->flagged("psych"), std::set<std::string>{"cccc"});
    EXPECT_TRUE(StudyRecord::getInstance()->flagged("bio").empty());
}

TEST_F(StudyRecordTest, ABadRecordIsSetAsideWithOneLineAndAFreshOneKeepsTheRows)
{
    // A case puts something unusable at the record's path through make; reason is the text the log
    // line must contain.
    struct Case {
        const char* name;
        const char* reason;
        std::function<void(const std::string&)> make;
        bool needsNonRoot = false;
    };
    const std::vector<Case> cases = {
        {"garbage bytes", "corrupt",
         [](const std::string& p) { std::ofstream(p, std::ios::binary) << std::string(8192, '\x5a'); }},
        {"a record cut short", "corrupt",
         [](const std::string& p) {
             // A real database whose pages after the first are lost.
             sqlite3* db = nullptr;
             sqlite3_open(p.c_str(), &db);
             sqlite3_exec(db, "PRAGMA page_size=1024; CREATE TABLE answers(x); CREATE TABLE t(y);"
                              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400)"
                              " INSERT INTO t SELECT randomblob(200) FROM n;",
                          nullptr, nullptr, nullptr);
             sqlite3_close(db);
             // The 400 rows of 200 bytes fill at least 80,000 bytes, and three pages of 1024 are
             // left. The header still looks like SQLite, so the damage shows only when the file is
             // checked against its real length or its pages are read. The database is closed
             // first, so that it is all written before the cut.
             fs::resize_file(p, 3 * 1024);
         }},
        {"a directory", "a directory",
         [](const std::string& p) {
             fs::create_directories(p + "/inside");
             // With a file inside, the directory is not empty, so it has to be moved as a whole.
             std::ofstream(p + "/inside/file") << "x";
         }},
        {"a link that leads nowhere it can open", "unreadable",
         [](const std::string& p) { fs::create_symlink(p, p); }},
        {"another program's database", "not a study record",
         [](const std::string& p) {
             sqlite3* db = nullptr;
             sqlite3_open(p.c_str(), &db);
             // The table has the expected name but other columns, so the name alone must not pass
             // for a study record.
             sqlite3_exec(db, "CREATE TABLE answers(name TEXT, score REAL)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
        {"a file it may not read", "unreadable",
         [](const std::string& p) {
             std::ofstream(p) << "x";
             fs::permissions(p, fs::perms::none);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsNonRoot && ::geteuid() == 0) {
            continue; // permissions do not stop the superuser
        }
        // The order matters: the restart lets go of the previous case's record before its files
        // are deleted, and the log is cleared after it so that just this case's lines are counted.
        restartProcess();
        log().clear();
        fs::remove_all(writable());
        fs::create_directories(writable());
        c.make(recordPath());

        StudyRecord* record = StudyRecord::getInstance();
        EXPECT_TRUE(record->isPersistent());
        // This has to stop the test on failure, because the next line takes the first log line for
        // its message.
        ASSERT_EQ(log().countContaining("StudyRecord:"), 1u);
        EXPECT_EQ(log().countContaining(c.reason), 1u) << log().lines().front();
        EXPECT_EQ(log().countContaining("starting a fresh record"), 1u);
        std::error_code ec;
        // The link case points at itself, so following it would fail; symlink_status looks at the
        // entry itself.
        EXPECT_TRUE(fs::exists(fs::symlink_status(recordPath() + ".corrupt-1", ec))) << "kept aside for a look";

        record->add(answer("eeee", StudyRecord::Outcome::Wrong, "Argon", 3));
        restartProcess();
        EXPECT_EQ(StudyRecord::getInstance()->answers("bio").size(), 1u);
        // The count is still the one line from the replacement, so the second open added none.
        EXPECT_EQ(log().countContaining("StudyRecord:"), 1u) << "the fresh record opens without a word";
    }
}

TEST_F(StudyRecordTest, APlaceWhereNoFileCanBeMadeKeepsTheRecordInMemoryForTheSession)
{
    // SQLite creates a missing file but not the directories above it, so opening must fail here.
    // The path is set before the first getInstance.
    StudyRecord::setPath((scratch() / "no-such-directory" / "deeper" / "StudyRecord.sqlite").string());
    StudyRecord* record = StudyRecord::getInstance();
    EXPECT_FALSE(record->isPersistent());
    EXPECT_EQ(log().countContaining("kept in memory for this session"), 1u);
    record->add(answer("ffff", StudyRecord::Outcome::Missed, "", 1));
    EXPECT_EQ(record->answers("bio").size(), 1u);
    // A row held in memory counts as written, just as one on disk would.
    EXPECT_EQ(record->writtenCount(), 1u);
    // Path and instance are shared by the whole process, so both are put back for the tests that
    // follow.
    StudyRecord::reset();
    StudyRecord::setPath("");
}

} // namespace
