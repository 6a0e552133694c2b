// The study record: one row for every question decided in play (its subject, level, stable id, time and
// outcome) and the questions the player flagged, in an SQLite file of its own in the writable directory.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <variant>
#include <vector>

struct sqlite3;

class StudyRecord {
public:
    enum class Outcome { Right, Wrong, Missed };

    struct Answer {
        /// "bio", "physical" or "psych".
        std::string subject;
        int level = 0;
        /// The question's stable id (StudyContent::questionId).
        std::string question;
        /// Seconds since 1970 and the calendar day, from the study clock.
        std::int64_t time = 0;
        int day = 0;
        Outcome outcome = Outcome::Missed;
        /// The wrong answers cut, one a line; empty when none was cut.
        std::string answerCut;
        bool practice = false;
    };

    struct Flag {
        std::string subject;
        int level = 0;
        std::string question;
        /// The wrong answers cut when the question was flagged, one a line.
        std::string answerCut;
        std::int64_t time = 0;
    };

    /// Process-wide; opened at getPath() on first use. A record that is corrupt, unreadable or a directory is
    /// set aside and a fresh one started; a place where none can be made keeps the record in memory for the
    /// session. Each case logs one line.
    static StudyRecord* getInstance();
    /// Writes what is queued, stops the writer and closes the record (the next getInstance() opens it again).
    static void reset();
    /// Where the record lives; default the file StudyRecord.sqlite in the writable directory. Takes effect at the
    /// next open.
    static void setPath(const std::string& path);
    static std::string getPath();

    /// Queues the row and returns at once: a thread of the record writes it, durably (WAL journal, full sync),
    /// in its own transaction, so that a frame that decides a question never waits for the disk.
    void add(const Answer& answer);
    /// Queues setting (or clearing) a flag of (subject, question).
    void setFlag(const Flag& flag, bool flagged);
    /// Waits until everything queued so far is written.
    void flush();
    /// Answers written (committed) so far in this process.
    std::uint64_t writtenCount() const { return m_written.load(); }
    /// Answers handed to add() so far in this process.
    std::uint64_t queuedCount() const { return m_queued; }
    /// False when the record fell back to memory.
    bool isPersistent() const { return m_persistent; }

    // Reads see every write queued before them.
    /// The subject's answers in the order they were written.
    std::vector<Answer> answers(const std::string& subject);
    std::vector<Flag> flags();
    /// The flagged question ids of the subject.
    std::set<std::string> flagged(const std::string& subject);

    ~StudyRecord();
    StudyRecord(const StudyRecord&) = delete;
    StudyRecord& operator=(const StudyRecord&) = delete;

    static const char* outcomeName(Outcome outcome);

private:
    struct FlagJob {
        Flag flag;
        bool on;
    };
    using Job = std::variant<Answer, FlagJob>;

    explicit StudyRecord(const std::string& path);
    bool open(const std::string& path, std::string& reason, bool& corrupt);
    void close();
    void writerLoop();
    void write(const Job& job);
    void enqueue(Job job);
    /// Logs, on the calling (main) thread, a failure the writer met.
    void reportWriterFailure();

    std::string m_path;
    sqlite3* m_db = nullptr;
    bool m_persistent = true;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Job> m_queue;
    bool m_busy = false;
    bool m_stop = false;
    std::string m_writerFailure;
    bool m_failureReported = false;
    std::atomic<std::uint64_t> m_written{0};
    std::uint64_t m_queued = 0;
    std::thread m_writer;
};
