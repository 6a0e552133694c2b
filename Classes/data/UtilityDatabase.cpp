// The question database: the writable copy of the subject's database, its level structure and the
// shuffled question list of a level.
#include "data/TableData.h"
#include "data/Utility.h"

#include "engine/base/Array.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/FileUtils.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

/// Copies the packaged database next to the target and renames it into place, so that a failed copy
/// never leaves a truncated database that would be used forever after.
bool copyFromPackage(const std::string& target)
{
    // A directory where the copy belongs would stop the rename below.
    std::error_code ec;
    if (std::filesystem::is_directory(target, ec)) {
        std::filesystem::remove_all(target, ec);
    }
    std::vector<unsigned char> data = engine::FileUtils::getInstance()->getFileData(Utility::dbName);
    engine::log("data is %s", data.empty() ? "(null)" : Utility::dbName.c_str());
    if (data.empty()) {
        engine::logWarning("database %s is missing from the package", Utility::dbName.c_str());
        return false;
    }
    const std::string temporary = target + ".part";
    FILE* out = std::fopen(temporary.c_str(), "wb");
    if (!out) {
        engine::logWarning("cannot create %s", temporary.c_str());
        return false;
    }
    const bool written = std::fwrite(data.data(), 1, data.size(), out) == data.size();
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), target.c_str()) != 0) {
        engine::logWarning("cannot write %s", target.c_str());
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

/// A whole-table query: header row of column names, then the rows. Null when the query fails.
struct TableResult {
    char** cells = nullptr;
    int rows = 0;
    int columns = 0;
};

TableResult query(sqlite3* db, const std::string& sql)
{
    TableResult result;
    if (!db) {
        return result;
    }
    char* error = nullptr;
    if (sqlite3_get_table(db, sql.c_str(), &result.cells, &result.rows, &result.columns, &error) != SQLITE_OK) {
        const char* file = sqlite3_db_filename(db, "main");
        engine::logWarning("query failed on %s: %s (%s)",
                           file && *file ? std::filesystem::path(file).filename().c_str() : "the database", sql.c_str(),
                           error ? error : "unknown error");
        sqlite3_free(error);
        sqlite3_free_table(result.cells);
        result = TableResult{};
    }
    return result;
}

bool hasTable(sqlite3* db, const std::string& name)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1", -1, &statement,
                           nullptr) != SQLITE_OK) {
        return false;
    }
    sqlite3_bind_text(statement, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    const bool found = sqlite3_step(statement) == SQLITE_ROW;
    sqlite3_finalize(statement);
    return found;
}

/// Builds one record from data row `row` (1-based; row 0 holds the column names).
TableData* recordFromRow(const TableResult& table, int row, bool logColumns)
{
    TableData* record = TableData::create();
    for (int column = 0; column < table.columns; ++column) {
        const char* name = table.cells[column];
        const char* value = table.cells[row * table.columns + column];
        record->setColumn(name, value);
        if (logColumns) {
            engine::log("%s -> %s", name, value ? value : "(null)");
        }
    }
    return record;
}

/// The builder's digest of the database's content; empty when the file has none or does not open.
std::string contentStamp(const std::string& path)
{
    sqlite3* db = nullptr;
    std::string stamp;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT stamp FROM contentstamp", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            if (const unsigned char* text = sqlite3_column_text(statement, 0)) {
                stamp = reinterpret_cast<const char*>(text);
            }
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return stamp;
}

bool sameBytes(const std::string& a, const std::string& b)
{
    std::ifstream fa(a, std::ios::binary);
    std::ifstream fb(b, std::ios::binary);
    if (!fa || !fb) {
        return false;
    }
    return std::equal(std::istreambuf_iterator<char>(fa), std::istreambuf_iterator<char>(),
                      std::istreambuf_iterator<char>(fb), std::istreambuf_iterator<char>());
}

/// Why the copy cannot stand for the packaged database; empty when it can.
std::string copyFault(const std::string& copy, const std::string& package)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(copy, ec)) {
        return "is not a file";
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return "does not open";
    }
    char** cells = nullptr;
    int rows = 0;
    int columns = 0;
    const int result = sqlite3_get_table(db, "SELECT * FROM levelinfo", &cells, &rows, &columns, nullptr);
    sqlite3_free_table(cells);
    sqlite3_close(db);
    if (result == SQLITE_NOTADB) {
        return "is not a database";
    }
    if (result != SQLITE_OK || rows < 1) {
        return "has no readable level structure";
    }
    if (package.empty()) {
        return {}; // nothing to compare it with: the copy is all there is
    }
    const std::string stamp = contentStamp(package);
    // A package without a stamp (made by hand) is compared byte for byte.
    const bool same = stamp.empty() ? sameBytes(copy, package) : contentStamp(copy) == stamp;
    return same ? std::string() : "holds another build's content";
}

} // namespace

namespace {

/// Copies the package and checks what it made: a copy of the package that cannot stand means the packaged file
/// itself is damaged. Said once, and that database is not opened again in this process.
bool copyAndCheck(const std::string& target)
{
    if (!copyFromPackage(target)) {
        return false;
    }
    const std::string fault = copyFault(target, {});
    if (fault.empty()) {
        return true;
    }
    engine::logWarning("%s: the packaged database %s; the subject offers no levels", Utility::dbName.c_str(),
                       fault.c_str());
    Utility::s_damagedPackages.insert(Utility::dbName);
    return false;
}

} // namespace

sqlite3* Utility::openDB()
{
    if (s_damagedPackages.count(dbName) != 0) {
        return nullptr;
    }
    const std::string target = engine::FileUtils::getInstance()->getWritablePath() + dbName;
    std::error_code ec;
    if (!dbName.empty() && s_checkedCopies.insert(dbName).second && std::filesystem::exists(target, ec)) {
        const std::string fault = copyFault(target, engine::FileUtils::getInstance()->fullPathForFilename(dbName));
        if (!fault.empty()) {
            engine::logWarning("%s: the copy in the writable directory %s; making it again from the package",
                               dbName.c_str(), fault.c_str());
            if (!copyAndCheck(target) && s_damagedPackages.count(dbName) != 0) {
                return nullptr;
            }
        }
    }
    engine::log("Path is %s", target.c_str());
    FILE* existing = std::fopen(target.c_str(), "r");
    engine::log("file is %p", static_cast<void*>(existing));
    if (existing) {
        std::fclose(existing);
    } else if (dbName.empty() || !copyAndCheck(target)) {
        return nullptr;
    }
    sqlite3* db = nullptr;
    // Read-write without create: a missing copy must not turn into an empty database.
    const int result = sqlite3_open_v2(target.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (result != SQLITE_OK) {
        engine::logWarning("open database failed,  number%d", result);
    }
    return db;
}

void Utility::closeDB(char** table, sqlite3* db)
{
    sqlite3_free_table(table);
    if (db) {
        sqlite3_close(db);
    }
}

void Utility::theLevelStructure()
{
    sqlite3* db = openDB();
    TableResult table = query(db, "SELECT * FROM levelinfo");
    normalLevelCount = 0;
    bonusLevelCount = 0;
    if (table.rows >= 1 && table.columns >= 2) {
        const int k = table.columns;
        normalLevelCount = std::max(0, std::atoi(table.cells[k] ? table.cells[k] : "0"));
        bonusLevelCount = std::max(0, std::atoi(table.cells[k + 1] ? table.cells[k + 1] : "0"));
        engine::log("The values are %d, %d", normalLevelCount, bonusLevelCount);
        // Counts beyond the level tables the file holds would offer levels that end at once: offer only the
        // levels that are there, numbered from 1 without a gap.
        int present = 0;
        while (present < normalLevelCount + bonusLevelCount && hasTable(db, "level_" + std::to_string(present + 1))) {
            ++present;
        }
        if (present < normalLevelCount + bonusLevelCount) {
            engine::logWarning("%s counts %d + %d levels but holds level_1 to level_%d only; offering those",
                               dbName.c_str(), normalLevelCount, bonusLevelCount, present);
            normalLevelCount = std::min(normalLevelCount, present);
            bonusLevelCount = std::min(bonusLevelCount, present - normalLevelCount);
        }
    } else if (table.cells != nullptr) {
        engine::logWarning("no level structure in %s", dbName.c_str());
    }
    closeDB(table.cells, db);
}

void Utility::shuffle(engine::Array* array)
{
    const std::size_t count = array->count();
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t pick = static_cast<std::size_t>(static_cast<double>(count) * engine::random::uniform01());
        if (pick >= count) {
            pick = 0;
        }
        array->exchangeObjectAtIndex(i, pick);
    }
}

engine::Array* Utility::getQuestions(engine::Array* questions)
{
    const int level = getDefaultLevel();
    sqlite3* db = openDB();
    char sql[96];

    std::snprintf(sql, sizeof sql, "SELECT * FROM level_%d where Correct_Ans_2 is null", level);
    TableResult singles = query(db, sql);
    engine::log("Total rows are %d,columns are %d", singles.rows, singles.columns);
    engine::Array* scratch = engine::Array::create();
    for (int row = 1; row <= singles.rows; ++row) {
        TableData* record = recordFromRow(singles, row, false);
        for (int n = 1; n <= 4; ++n) {
            scratch->addObject(record->answer(n));
        }
        shuffle(scratch);
        for (int n = 1; n <= 4; ++n) {
            record->replaceAnswer(n, static_cast<engine::String*>(scratch->objectAtIndex(n - 1)));
        }
        scratch->removeAllObjects();
        questions->addObject(record);
    }
    shuffle(questions);
    engine::log("counts %d", static_cast<int>(questions->count()));
    sqlite3_free_table(singles.cells);

    std::snprintf(sql, sizeof sql, "SELECT * FROM level_%d where Correct_Ans_2 is not null", level);
    TableResult doubles = query(db, sql);
    engine::log("number of rows : %d", doubles.rows);
    engine::Array* doubleRecords = engine::Array::create();
    for (int row = 1; row <= doubles.rows; ++row) {
        doubleRecords->addObject(recordFromRow(doubles, row, true));
    }
    shuffle(doubleRecords);
    doubleAnswerQuestions_inThisLevel = static_cast<int>(doubleRecords->count());
    engine::log("double answer questions %d", doubleAnswerQuestions_inThisLevel);
    for (engine::Ref* record : *doubleRecords) {
        questions->addObject(record);
    }
    closeDB(doubles.cells, db);
    return questions;
}
