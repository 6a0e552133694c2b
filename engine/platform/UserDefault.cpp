// The settings store on SQLite: WAL journal with full sync, so every write is on disk when the call returns.
#include "engine/platform/UserDefault.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <sqlite3.h>

#include <filesystem>
#include <initializer_list>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace engine {

namespace {
std::unique_ptr<UserDefault> g_userDefault;
// Empty means that no path was set, and getStorePath() then uses the writable directory.
std::string g_storePath;

// After the first open, Corrupt gets the file set aside and the path opened again, while Unusable
// leaves the file where it is and falls back to memory.
enum class OpenResult { Ok, Corrupt, Unusable };
} // namespace

// Owns the connection and two prepared statements, a lookup and an upsert, which get() and set()
// reuse for each call. When no database could be opened both are null: reads leave the caller's
// default and writes do nothing.
class UserDefault::Store {
public:
    // Goes from best to worst: the file itself, a replacement for a corrupt file, an in-memory
    // database, and at last no database. Each failed open() is followed by close(), because open()
    // can leave a handle or a statement behind.
    explicit Store(const std::string& path) : m_path(path)
    {
        std::string reason;
        OpenResult result = open(path, reason);
        if (result == OpenResult::Corrupt) {
            // The connection has to be gone before the rename, since some platforms refuse to
            // rename an open file.
            close();
            std::string aside = setAside(path);
            // The last good copy, when there is a sound one, holds all but the last minute's writes.
            if (restoreGoodCopy(path)) {
                logWarning("UserDefault: %s is corrupt (%s); kept as %s, starting from its last good copy (the "
                           "writes of its last minute are lost)",
                           path.c_str(), reason.c_str(), aside.c_str());
            } else {
                logWarning("UserDefault: %s is corrupt (%s); kept as %s, starting a fresh store", path.c_str(),
                           reason.c_str(), aside.c_str());
            }
            result = open(path, reason);
        }
        if (result != OpenResult::Ok) {
            close();
            logWarning("UserDefault: cannot open %s (%s); settings are kept in memory for this session", path.c_str(),
                reason.c_str());
            // From here persistent() reports false even with a working m_db, so checkpoint() and
            // keepGoodCopy() do nothing.
            m_persistent = false;
            if (open(":memory:", reason) != OpenResult::Ok) {
                close();
                logWarning("UserDefault: in-memory store failed too (%s); settings are not kept", reason.c_str());
            }
        }
    }

    ~Store() { close(); }
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    bool persistent() const { return m_persistent && m_db; }

    /// Whether a write came since the last good copy was made.
    bool writtenSinceCopy() const { return m_writtenSinceCopy; }

    /// Copies the store beside itself as its last good copy (SQLite's online backup into a temporary file,
    /// renamed into place), so a copy is whole or absent, never half written.
    bool keepGoodCopy()
    {
        if (!persistent()) return false;
        const std::string good = goodCopyPath(m_path);
        const std::string temporary = good + ".part";
        sqlite3* target = nullptr;
        bool ok = sqlite3_open_v2(temporary.c_str(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
                  SQLITE_OK;
        if (ok) {
            // A step of -1 copies all pages in one call, so only SQLITE_DONE means a full copy.
            // The backup reads through m_db and so includes pages still in the WAL, which a plain
            // copy of the main file would miss.
            sqlite3_backup* backup = sqlite3_backup_init(target, "main", m_db, "main");
            ok = backup != nullptr && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
            // The finish call stands first in the expression so that it runs after a failed step
            // too; it frees the backup object, which must be gone before target is closed.
            ok = sqlite3_backup_finish(backup) == SQLITE_OK && ok;
        }
        ok = sqlite3_close(target) == SQLITE_OK && ok;
        std::error_code ec;
        if (ok) fs::rename(temporary, good, ec);
        if (!ok || ec) {
            fs::remove(temporary, ec);
            return false;
        }
        m_writtenSinceCopy = false;
        return true;
    }

    static std::string goodCopyPath(const std::string& path) { return path + ".good"; }

    // Runs the lookup; fills the statement's first column into the caller's reader. False when missing.
    template <typename Reader>
    bool get(const std::string& key, Reader read)
    {
        if (!m_get) return false;
        sqlite3_reset(m_get);
        sqlite3_bind_text(m_get, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        bool found = false;
        int rc = sqlite3_step(m_get);
        if (rc == SQLITE_ROW) {
            // The reader runs while the row is current. It must copy what it needs and must not
            // call get() itself, which would reset this same statement.
            read(m_get);
            found = true;
        } else if (rc != SQLITE_DONE) {
            reportFailure("read", rc);
        }
        // A statement left on its row would hold its read snapshot open and keep a checkpoint from
        // finishing.
        sqlite3_reset(m_get);
        sqlite3_clear_bindings(m_get);
        return found;
    }

    // Binds the key and lets the caller bind the value as parameter 2, then writes it.
    template <typename Binder>
    void set(const std::string& key, Binder bind)
    {
        if (!m_set) return;
        sqlite3_reset(m_set);
        sqlite3_bind_text(m_set, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        bind(m_set);
        // Set before the outcome is known: a failed write costs at most one needless copy, while a
        // missed one would leave the good copy stale.
        m_writtenSinceCopy = true;
        int rc = sqlite3_step(m_set);
        if (rc != SQLITE_DONE) reportFailure("write", rc);
        sqlite3_reset(m_set);
        sqlite3_clear_bindings(m_set);
    }

    /// A value of another type than the getter reads (a damaged or hand-edited store) reads as the default;
    /// one line per key says so.
    bool fits(sqlite3_stmt* s, const std::string& key, std::initializer_list<int> types, const char* wanted)
    {
        // Callers check the type before they convert the value, because SQLite leaves the column
        // type undefined after a conversion.
        const int type = sqlite3_column_type(s, 0);
        for (int t : types) {
            if (t == type) return true;
        }
        if (m_wrongTypes.insert(key).second) {
            logWarning("UserDefault: \"%s\" does not hold %s; it reads as its default", key.c_str(), wanted);
        }
        return false;
    }

    UserDefault::ValueType type(const std::string& key)
    {
        // Missing stays when get() finds no row; a stored NULL or blob becomes Other.
        UserDefault::ValueType result = UserDefault::ValueType::Missing;
        get(key, [&](sqlite3_stmt* s) {
            switch (sqlite3_column_type(s, 0)) {
            case SQLITE_INTEGER: result = UserDefault::ValueType::Integer; break;
            case SQLITE_FLOAT: result = UserDefault::ValueType::Real; break;
            case SQLITE_TEXT: result = UserDefault::ValueType::Text; break;
            default: result = UserDefault::ValueType::Other; break;
            }
        });
        return result;
    }

    // One write transaction around the caller's sets; the outermost call commits.
    void transaction(const std::function<void()>& writes)
    {
        // Inside an open transaction the writes just run, since SQLite can't nest BEGIN. Without a
        // database they run too, and their sets do nothing.
        if (!m_db || m_depth > 0) {
            ++m_depth;
            writes();
            --m_depth;
            return;
        }
        // IMMEDIATE takes the write lock here, so any wait for another connection comes before the
        // first write and not halfway through the unit.
        int rc = exec("BEGIN IMMEDIATE");
        if (rc != SQLITE_OK) reportFailure("begin", rc);
        ++m_depth;
        writes();
        --m_depth;
        if (rc == SQLITE_OK) {
            rc = exec("COMMIT");
            if (rc != SQLITE_OK) {
                reportFailure("commit", rc);
                // A failed COMMIT can leave the transaction open, and the next BEGIN would then
                // fail.
                exec("ROLLBACK");
            }
        }
    }

    void checkpoint()
    {
        // PASSIVE moves what it can without waiting for other connections. Frames it leaves in the
        // WAL are still part of the store, so the result isn't needed.
        if (m_db && m_persistent) sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    }

private:
    OpenResult open(const std::string& path, std::string& reason)
    {
        int rc = sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        // SQLite doesn't read the file's content on open. Damage shows up in the setup statements
        // or the quick check below, so a failure here counts as Unusable.
        if (rc != SQLITE_OK) {
            reason = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
            return OpenResult::Unusable;
        }
        // classify() compares with the primary codes SQLITE_CORRUPT and SQLITE_NOTADB; an extended
        // code such as SQLITE_CORRUPT_INDEX would match neither.
        sqlite3_extended_result_codes(m_db, 0);
        sqlite3_busy_timeout(m_db, 2000);
        // SQLite may open a write-protected file read-only without an error, even when READWRITE
        // was asked for, so this has to be checked separately.
        if (sqlite3_db_readonly(m_db, "main") == 1) {
            reason = "read-only";
            return OpenResult::Unusable;
        }
        const bool memory = path == ":memory:";
        // An in-memory database can't use WAL. In WAL mode synchronous=FULL syncs the journal at
        // each commit, which the durability of a single set rests on. The value column has no
        // declared type, so SQLite keeps the type that was bound, and type() can tell 1 from 1.0
        // and "1".
        const char* setup[] = {
            memory ? "PRAGMA journal_mode=MEMORY" : "PRAGMA journal_mode=WAL",
            "PRAGMA synchronous=FULL",
            "CREATE TABLE IF NOT EXISTS data(key TEXT PRIMARY KEY NOT NULL, value)",
        };
        for (const char* sql : setup) {
            rc = exec(sql);
            if (rc != SQLITE_OK) return classify(rc, reason);
        }
        rc = quickCheck(reason);
        if (rc != SQLITE_OK) return classify(rc, reason);
        rc = sqlite3_prepare_v2(m_db, "SELECT value FROM data WHERE key = ?1", -1, &m_get, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_prepare_v2(m_db,
                                    "INSERT INTO data(key, value) VALUES(?1, ?2) "
                                    "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                                    -1, &m_set, nullptr);
        }
        if (rc != SQLITE_OK) return classify(rc, reason);
        return OpenResult::Ok;
    }

    int exec(const char* sql)
    {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr);
        if (rc == SQLITE_OK) {
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            }
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        }
        sqlite3_finalize(stmt);
        return rc;
    }

    // A sound database gives the single row "ok". Otherwise the first row describes a problem: it
    // becomes the reason, and the result is SQLITE_CORRUPT, so the file is treated like one that
    // SQLite itself rejects.
    int quickCheck(std::string& reason)
    {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(m_db, "PRAGMA quick_check", -1, &stmt, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(stmt);
            if (rc == SQLITE_ROW) {
                const unsigned char* text = sqlite3_column_text(stmt, 0);
                std::string verdict = text ? reinterpret_cast<const char*>(text) : "";
                rc = verdict == "ok" ? SQLITE_OK : SQLITE_CORRUPT;
                if (rc != SQLITE_OK) reason = verdict;
            } else if (rc == SQLITE_DONE) {
                rc = SQLITE_OK;
            }
        }
        sqlite3_finalize(stmt);
        return rc;
    }

    OpenResult classify(int rc, std::string& reason)
    {
        // A verdict from quickCheck() is kept, because sqlite3_errmsg() wouldn't describe that
        // damage.
        if (reason.empty()) reason = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
        return (rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB) ? OpenResult::Corrupt : OpenResult::Unusable;
    }

    // Puts the last good copy, when it is sound, where the store belongs (copied beside it, renamed into place).
    static bool restoreGoodCopy(const std::string& path)
    {
        const std::string good = goodCopyPath(path);
        std::error_code ec;
        if (!fs::is_regular_file(good, ec)) return false;
        sqlite3* db = nullptr;
        bool sound = sqlite3_open_v2(good.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
        if (sound) {
            sqlite3_stmt* check = nullptr;
            sound = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK &&
                    sqlite3_step(check) == SQLITE_ROW &&
                    std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
            sqlite3_finalize(check);
        }
        sqlite3_close(db);
        if (!sound) return false;
        const std::string temporary = path + ".restore";
        // Copied and not moved, so the good copy is still there for a later corruption.
        fs::copy_file(good, temporary, fs::copy_options::overwrite_existing, ec);
        if (!ec) fs::rename(temporary, path, ec);
        if (ec) {
            fs::remove(temporary, ec);
            return false;
        }
        return true;
    }

    // Moves the damaged file (and its journal files) to the first free "<path>.corrupt-N".
    static std::string setAside(const std::string& path)
    {
        std::error_code ec;
        for (int n = 1; n < 1000; ++n) {
            std::string aside = path + ".corrupt-" + std::to_string(n);
            if (fs::exists(aside, ec)) continue;
            fs::rename(path, aside, ec);
            if (ec) return "(could not rename: " + ec.message() + ")";
            // SQLite would take a WAL left at the old path for the journal of the new file there.
            // Giving it the matching name also keeps it with the database it belongs to.
            for (const char* suffix : {"-wal", "-shm"}) {
                if (fs::exists(path + suffix, ec)) fs::rename(path + suffix, aside + suffix, ec);
            }
            return aside;
        }
        return "(no free name)";
    }

    void reportFailure(const char* what, int rc)
    {
        // One line per store is enough to say the disk is failing; repeating it every write floods the log.
        if (m_reported) return;
        m_reported = true;
        logWarning("UserDefault: %s failed on %s: %s", what, m_path.c_str(), m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc));
    }

    // Statements go first, since sqlite3_close() refuses while one is live. Null members are fine
    // and all end as null, so this works after a partly failed open() and again in the destructor.
    void close()
    {
        sqlite3_finalize(m_get);
        sqlite3_finalize(m_set);
        m_get = m_set = nullptr;
        if (m_db) sqlite3_close(m_db);
        m_db = nullptr;
    }

    std::string m_path;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_get = nullptr;
    sqlite3_stmt* m_set = nullptr;
    bool m_persistent = true;
    bool m_reported = false;
    std::set<std::string> m_wrongTypes;
    int m_depth = 0;
    bool m_writtenSinceCopy = false;
};

UserDefault* UserDefault::getInstance()
{
    if (!g_userDefault) g_userDefault.reset(new UserDefault(getStorePath()));
    return g_userDefault.get();
}

void UserDefault::reset()
{
    g_userDefault.reset();
}

void UserDefault::setStorePath(const std::string& path)
{
    g_storePath = path;
}

std::string UserDefault::getStorePath()
{
    if (!g_storePath.empty()) return g_storePath;
    return FileUtils::getInstance()->getWritablePath() + "UserDefault.sqlite";
}

UserDefault::UserDefault(const std::string& path) : m_store(std::make_unique<Store>(path)) {}

// Defined here because destroying the unique_ptr needs the complete Store, which only this file
// has.
UserDefault::~UserDefault() = default;

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue)
{
    // The default is replaced only when a row exists and fits() accepts its type; the other
    // getters work the same way. Here any nonzero integer is true.
    bool value = defaultValue;
    m_store->get(key, [&](sqlite3_stmt* s) {
        if (m_store->fits(s, key, {SQLITE_INTEGER}, "a truth value")) value = sqlite3_column_int(s, 0) != 0;
    });
    return value;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue)
{
    int value = defaultValue;
    m_store->get(key, [&](sqlite3_stmt* s) {
        if (m_store->fits(s, key, {SQLITE_INTEGER}, "a whole number")) value = sqlite3_column_int(s, 0);
    });
    return value;
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue)
{
    float value = defaultValue;
    m_store->get(key, [&](sqlite3_stmt* s) {
        // Integers are accepted too, so a stored 3 reads as 3.0f. The reverse doesn't hold:
        // getIntegerForKey() gives its default for a stored real.
        if (m_store->fits(s, key, {SQLITE_INTEGER, SQLITE_FLOAT}, "a number")) {
            value = static_cast<float>(sqlite3_column_double(s, 0));
        }
    });
    return value;
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue)
{
    double value = defaultValue;
    m_store->get(key, [&](sqlite3_stmt* s) {
        if (m_store->fits(s, key, {SQLITE_INTEGER, SQLITE_FLOAT}, "a number")) value = sqlite3_column_double(s, 0);
    });
    return value;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue)
{
    std::string value = defaultValue;
    m_store->get(key, [&](sqlite3_stmt* s) {
        if (!m_store->fits(s, key, {SQLITE_TEXT, SQLITE_INTEGER, SQLITE_FLOAT}, "a text")) return;
        // A stored number is converted, so 42 reads as "42". The text is fetched before its length
        // because the conversion can change the byte count.
        const unsigned char* text = sqlite3_column_text(s, 0);
        int length = sqlite3_column_bytes(s, 0);
        value = text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length)) : "";
    });
    return value;
}

void UserDefault::setBoolForKey(const std::string& key, bool value)
{
    // Kept as integer 1 or 0, so getValueType() reports Integer and getIntegerForKey() can read
    // it.
    m_store->set(key, [&](sqlite3_stmt* s) { sqlite3_bind_int(s, 2, value ? 1 : 0); });
}

void UserDefault::setIntegerForKey(const std::string& key, int value)
{
    m_store->set(key, [&](sqlite3_stmt* s) { sqlite3_bind_int(s, 2, value); });
}

void UserDefault::setFloatForKey(const std::string& key, float value)
{
    // Widening is exact, so getFloatForKey() returns the same float, while getDoubleForKey() sees
    // about 0.10000000149 for 0.1f.
    m_store->set(key, [&](sqlite3_stmt* s) { sqlite3_bind_double(s, 2, static_cast<double>(value)); });
}

void UserDefault::setDoubleForKey(const std::string& key, double value)
{
    m_store->set(key, [&](sqlite3_stmt* s) { sqlite3_bind_double(s, 2, value); });
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value)
{
    m_store->set(key, [&](sqlite3_stmt* s) {
        sqlite3_bind_text(s, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    });
}

UserDefault::ValueType UserDefault::getValueType(const std::string& key)
{
    return m_store->type(key);
}

void UserDefault::transaction(const std::function<void()>& writes)
{
    m_store->transaction(writes);
}

bool UserDefault::keepGoodCopyIfDue(std::chrono::steady_clock::time_point now)
{
    // With no copy made yet, the first write makes one due at once. After a copy at 0 s and a
    // write at 10 s, a call at 59 s returns false and one at 60 s copies. A failed copy leaves the
    // time and the written flag alone, so the next call tries again.
    if (!m_store->writtenSinceCopy() || (m_lastGoodCopy && now - *m_lastGoodCopy < kGoodCopyInterval)) {
        return false;
    }
    if (!m_store->keepGoodCopy()) {
        return false;
    }
    m_lastGoodCopy = now;
    return true;
}

std::string UserDefault::getGoodCopyPath()
{
    return Store::goodCopyPath(getStorePath());
}

void UserDefault::flush()
{
    m_store->checkpoint();
}

bool UserDefault::isPersistent() const
{
    return m_store->persistent();
}

} // namespace engine
