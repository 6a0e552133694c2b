// The study record on SQLite: a writer thread commits each queued row in its own transaction (WAL journal,
// full sync), so a row is on disk soon after the question is decided and the frame never waits for it.
#include "study/StudyRecord.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <sqlite3.h>

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Keeps answers and flags in an SQLite file that one background thread writes. add() and setFlag()
// put jobs on a queue; the writer takes them in order and inserts, updates or deletes a row for
// each. Queries call flush() first, so they read after the waiting jobs have been tried. The mutex
// guards the queue, the stop and busy marks and the failure text, and a failed write is logged
// later on a caller's thread. A file that cannot be used is set aside for a fresh one, and failing
// that the record lives in memory.
std::unique_ptr<StudyRecord> g_record;
std::string g_path;

// Runs at each open and leaves existing tables as they are, so a new column here would not reach
// an old file. The CHECK list must match outcomeName(), and the key of flags is what the ON
// CONFLICT in write() relies on.
const char* const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS answers("
    " id INTEGER PRIMARY KEY,"
    " subject TEXT NOT NULL,"
    " level INTEGER NOT NULL,"
    " question TEXT NOT NULL,"
    " answered_at INTEGER NOT NULL,"
    " day INTEGER NOT NULL,"
    " outcome TEXT NOT NULL CHECK (outcome IN ('right', 'wrong', 'missed')),"
    " answer_cut TEXT NOT NULL DEFAULT '',"
    " practice INTEGER NOT NULL DEFAULT 0)",
    "CREATE TABLE IF NOT EXISTS flags("
    " subject TEXT NOT NULL,"
    " question TEXT NOT NULL,"
    " level INTEGER NOT NULL,"
    " answer_cut TEXT NOT NULL DEFAULT '',"
    " flagged_at INTEGER NOT NULL,"
    " PRIMARY KEY (subject, question))",
};

int exec(sqlite3* db, const char* sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// Copies the text, as SQLite's pointer lasts only until the next step or finalize; NULL becomes an
// empty string.
std::string text(sqlite3_stmt* statement, int column)
{
    const unsigned char* value = sqlite3_column_text(statement, column);
    return value ? reinterpret_cast<const char*>(value) : "";
}

/// Moves the damaged record (and its journal files) to the first free "<path>.corrupt-N".
std::string setAside(const std::string& path)
{
    std::error_code ec;
    for (int n = 1; n < 1000; ++n) {
        const std::string aside = path + ".corrupt-" + std::to_string(n);
        // symlink_status looks at the link itself, so a dangling link also counts as a taken name
        // and is not replaced by the rename.
        if (fs::exists(fs::symlink_status(aside, ec))) {
            continue;
        }
        fs::rename(path, aside, ec);
        if (ec) {
            // A directory that cannot be moved is taken away, so that a fresh record can start in its place.
            fs::remove_all(path, ec);
            return ec ? "(could not move it: " + ec.message() + ")" : "(removed, it could not be moved)";
        }
        // SQLite finds these files by the database's name, so ones left behind would stand next to
        // the fresh record as if they were its own.
        for (const char* suffix : {"-wal", "-shm"}) {
            if (fs::exists(path + suffix, ec)) {
                fs::rename(path + suffix, aside + suffix, ec);
            }
        }
        return aside;
    }
    return "(no free name)";
}

// Any name but the first two counts as missed; the CHECK on the column lets in no fourth.
StudyRecord::Outcome outcomeFrom(const std::string& name)
{
    if (name == "right") {
        return StudyRecord::Outcome::Right;
    }
    return name == "wrong" ? StudyRecord::Outcome::Wrong : StudyRecord::Outcome::Missed;
}

} // namespace

const char* StudyRecord::outcomeName(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Right: return "right";
    case Outcome::Wrong: return "wrong";
    default: return "missed";
    }
}

StudyRecord* StudyRecord::getInstance()
{
    if (!g_record) {
        g_record.reset(new StudyRecord(getPath()));
    }
    return g_record.get();
}

void StudyRecord::reset()
{
    g_record.reset();
}

// An open record keeps its file: the new path counts from the next getInstance() after a reset().
// An empty path brings back the default place.
void StudyRecord::setPath(const std::string& path)
{
    g_path = path;
}

std::string StudyRecord::getPath()
{
    if (!g_path.empty()) {
        return g_path;
    }
    return engine::FileUtils::getInstance()->getWritablePath() + "StudyRecord.sqlite";
}

StudyRecord::StudyRecord(const std::string& path) : m_path(path)
{
    std::string reason;
    bool corrupt = false;
    std::error_code ec;
    bool opened = false;
    if (fs::is_directory(path, ec)) {
        corrupt = true;
        reason = "a directory";
    } else {
        opened = open(path, reason, corrupt);
    }
    if (!opened && corrupt) {
        // A failed open() can leave a handle behind, which has to be closed before the file is
        // moved and m_db is set anew.
        close();
        const std::string aside = setAside(path);
        engine::logWarning("StudyRecord: %s is %s; kept as %s, starting a fresh record", path.c_str(), reason.c_str(),
                           aside.c_str());
        opened = open(path, reason, corrupt);
    }
    if (!opened) {
        close();
        engine::logWarning("StudyRecord: cannot keep %s (%s); the study record is kept in memory for this session",
                           path.c_str(), reason.c_str());
        m_persistent = false;
        // With no database even here, m_db stays null: writes are dropped and queries return
        // nothing.
        if (!open(":memory:", reason, corrupt)) {
            close();
        }
    }
    // Started last, so that no other thread touches m_db while open() may still be replacing it.
    m_writer = std::thread([this] { writerLoop(); });
}

StudyRecord::~StudyRecord()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Set under the mutex, or the writer could test its condition, miss the change and then
        // sleep through the notification.
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_writer.joinable()) {
        m_writer.join();
    }
    reportWriterFailure();
    close();
}

bool StudyRecord::open(const std::string& path, std::string& reason, bool& corrupt)
{
    corrupt = false;
    std::error_code ec;
    // Taken before SQLite opens the path, as opening may itself create the file.
    const bool existed = path != ":memory:" && fs::exists(fs::symlink_status(path, ec));
    int rc = sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](int code) {
        reason = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(code);
        // Whatever stands where the record belongs and does not work as one is set aside; a place where no
        // file could be made at all is not.
        corrupt = existed || code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
        if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB) {
            reason = "corrupt (" + reason + ")";
        } else if (existed) {
            reason = "unreadable (" + reason + ")";
        }
        return false;
    };
    if (rc != SQLITE_OK) {
        return fail(rc);
    }
    sqlite3_busy_timeout(m_db, 2000);
    // SQLite may fall back to read-only access for a write-protected file and still report
    // success, so this is asked separately.
    if (sqlite3_db_readonly(m_db, "main") == 1) {
        reason = "read-only";
        corrupt = existed;
        return false;
    }
    const bool memory = path == ":memory:";
    // SQLite reads the file only when a statement needs it, so a file that is no database can open
    // well and fail from here on. A memory database has no WAL mode.
    rc = exec(m_db, memory ? "PRAGMA journal_mode=MEMORY" : "PRAGMA journal_mode=WAL");
    if (rc == SQLITE_OK) {
        rc = exec(m_db, "PRAGMA synchronous=FULL");
    }
    if (rc != SQLITE_OK) {
        return fail(rc);
    }
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(m_db, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc == SQLITE_OK && sqlite3_step(check) == SQLITE_ROW) {
        const std::string verdict = text(check, 0);
        if (verdict != "ok") {
            // An open statement would make sqlite3_close refuse, so it is finalized before the
            // early return.
            sqlite3_finalize(check);
            reason = "corrupt (" + verdict + ")";
            corrupt = true;
            return false;
        }
    }
    sqlite3_finalize(check);
    if (rc != SQLITE_OK) {
        return fail(rc);
    }
    for (const char* sql : kSchema) {
        rc = exec(m_db, sql);
        if (rc != SQLITE_OK) {
            return fail(rc);
        }
    }
    // A file of another shape (tables of these names with other columns) cannot hold the record.
    for (const char* probe : {"SELECT id, subject, level, question, answered_at, day, outcome, answer_cut, practice "
                              "FROM answers LIMIT 0",
                              "SELECT subject, question, level, answer_cut, flagged_at FROM flags LIMIT 0"}) {
        sqlite3_stmt* statement = nullptr;
        // Preparing is enough: it resolves the table and column names, and nothing is stepped.
        rc = sqlite3_prepare_v2(m_db, probe, -1, &statement, nullptr);
        sqlite3_finalize(statement);
        if (rc != SQLITE_OK) {
            reason = "not a study record (" + std::string(sqlite3_errmsg(m_db)) + ")";
            corrupt = true;
            return false;
        }
    }
    // Serves answers(), which picks one subject in id order. Made after the probes, so a table
    // without these columns is reported as not a study record.
    rc = exec(m_db, "CREATE INDEX IF NOT EXISTS answers_by_subject ON answers(subject, id)");
    if (rc != SQLITE_OK) {
        return fail(rc);
    }
    return true;
}

// Can be called twice or without a handle; a null m_db is what write() and the queries take as no
// database.
void StudyRecord::close()
{
    if (m_db) {
        sqlite3_close(m_db);
        m_db = nullptr;
    }
}

void StudyRecord::enqueue(Job job)
{
    // Reported here because the writer thread only stores its failure; logging is left to the
    // calling thread.
    reportWriterFailure();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void StudyRecord::add(const Answer& answer)
{
    // Counts answers only, as m_written does; flag jobs are in neither.
    m_queued += 1;
    enqueue(answer);
}

void StudyRecord::setFlag(const Flag& flag, bool flagged)
{
    enqueue(FlagJob{flag, flagged});
}

void StudyRecord::flush()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // An empty queue is not enough: the job being written has already left it, and m_busy stands
    // for that one.
    m_idle.wait(lock, [this] { return m_queue.empty() && !m_busy; });
    // reportWriterFailure() locks the same mutex, which is not recursive; still holding it would
    // block forever.
    lock.unlock();
    reportWriterFailure();
}

void StudyRecord::writerLoop()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
        if (m_queue.empty()) {
            // Stopping, and everything queued is written.
            return;
        }
        Job job = std::move(m_queue.front());
        m_queue.pop_front();
        // Marked busy before the mutex is released, so flush() cannot take an empty queue for
        // finished work while this job is unwritten. The lock is then free during the write, and
        // callers can go on queueing.
        m_busy = true;
        lock.unlock();
        write(job);
        lock.lock();
        m_busy = false;
        if (m_queue.empty()) {
            m_idle.notify_all();
        }
    }
}

void StudyRecord::write(const Job& job)
{
    if (!m_db) {
        return;
    }
    int rc = SQLITE_OK;
    sqlite3_stmt* statement = nullptr;
    if (const auto* answer = std::get_if<Answer>(&job)) {
        rc = sqlite3_prepare_v2(m_db,
                                "INSERT INTO answers(subject, level, question, answered_at, day, outcome, answer_cut,"
                                " practice) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
                                -1, &statement, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_bind_text(statement, 1, answer->subject.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(statement, 2, answer->level);
            sqlite3_bind_text(statement, 3, answer->question.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(statement, 4, answer->time);
            sqlite3_bind_int(statement, 5, answer->day);
            // SQLITE_STATIC skips the copy, which holds because outcomeName() returns string
            // literals.
            sqlite3_bind_text(statement, 6, outcomeName(answer->outcome), -1, SQLITE_STATIC);
            sqlite3_bind_text(statement, 7, answer->answerCut.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(statement, 8, answer->practice ? 1 : 0);
        }
    } else {
        const auto& flag = std::get<FlagJob>(job);
        // Flagging a question twice updates its row with the new level, cut and time. Removing
        // needs just the first two parameters, so the others are bound only when the flag is on.
        rc = sqlite3_prepare_v2(m_db,
                                flag.on ? "INSERT INTO flags(subject, question, level, answer_cut, flagged_at) VALUES"
                                          " (?1, ?2, ?3, ?4, ?5) ON CONFLICT(subject, question) DO UPDATE SET"
                                          " level = excluded.level, answer_cut = excluded.answer_cut,"
                                          " flagged_at = excluded.flagged_at"
                                        : "DELETE FROM flags WHERE subject = ?1 AND question = ?2",
                                -1, &statement, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_bind_text(statement, 1, flag.flag.subject.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(statement, 2, flag.flag.question.c_str(), -1, SQLITE_TRANSIENT);
            if (flag.on) {
                sqlite3_bind_int(statement, 3, flag.flag.level);
                sqlite3_bind_text(statement, 4, flag.flag.answerCut.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_int64(statement, 5, flag.flag.time);
            }
        }
    }
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
    }
    // Copied before finalize, as the connection's message may change with the next SQLite call.
    const std::string message = rc == SQLITE_OK ? "" : sqlite3_errmsg(m_db);
    sqlite3_finalize(statement);
    if (rc == SQLITE_OK) {
        if (std::holds_alternative<Answer>(job)) {
            m_written.fetch_add(1);
        }
        return;
    }
    // writerLoop() has released the mutex by now. Only the first failure is kept, since one is
    // logged per record.
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_writerFailure.empty()) {
        m_writerFailure = message;
    }
}

void StudyRecord::reportWriterFailure()
{
    std::string failure;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_failureReported || m_writerFailure.empty()) {
            return;
        }
        failure = m_writerFailure;
        m_failureReported = true;
    }
    // One line per record is enough to say the disk is failing.
    engine::logWarning("StudyRecord: a write to %s failed: %s", m_path.c_str(), failure.c_str());
}

std::vector<StudyRecord::Answer> StudyRecord::answers(const std::string& subject)
{
    flush();
    std::vector<Answer> rows;
    sqlite3_stmt* statement = nullptr;
    if (!m_db || sqlite3_prepare_v2(m_db,
                                    "SELECT subject, level, question, answered_at, day, outcome, answer_cut, practice"
                                    " FROM answers WHERE subject = ?1 ORDER BY id",
                                    -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return rows;
    }
    sqlite3_bind_text(statement, 1, subject.c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        Answer row;
        row.subject = text(statement, 0);
        row.level = sqlite3_column_int(statement, 1);
        row.question = text(statement, 2);
        row.time = sqlite3_column_int64(statement, 3);
        row.day = sqlite3_column_int(statement, 4);
        row.outcome = outcomeFrom(text(statement, 5));
        row.answerCut = text(statement, 6);
        row.practice = sqlite3_column_int(statement, 7) != 0;
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(statement);
    return rows;
}

// All subjects together, oldest flag first; subject and question settle ties, so equal times still
// give a fixed order.
std::vector<StudyRecord::Flag> StudyRecord::flags()
{
    flush();
    std::vector<Flag> rows;
    sqlite3_stmt* statement = nullptr;
    if (!m_db || sqlite3_prepare_v2(m_db,
                                    "SELECT subject, question, level, answer_cut, flagged_at FROM flags"
                                    " ORDER BY flagged_at, subject, question",
                                    -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return rows;
    }
    while (sqlite3_step(statement) == SQLITE_ROW) {
        Flag row;
        row.subject = text(statement, 0);
        row.question = text(statement, 1);
        row.level = sqlite3_column_int(statement, 2);
        row.answerCut = text(statement, 3);
        row.time = sqlite3_column_int64(statement, 4);
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(statement);
    return rows;
}

std::set<std::string> StudyRecord::flagged(const std::string& subject)
{
    std::set<std::string> ids;
    // Reads the flags of all subjects and filters here; a caller with many questions does better
    // to keep the set than to ask per question.
    for (const Flag& flag : flags()) {
        if (flag.subject == subject) {
            ids.insert(flag.question);
        }
    }
    return ids;
}
