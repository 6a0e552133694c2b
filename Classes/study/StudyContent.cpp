// Reading a subject's questions by id: every level table of its database, through the game's writable copy.
#include "study/StudyContent.h"

#include "data/TableData.h"
#include "data/Utility.h"

#include "engine/base/String.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// Loads a subject's questions from its database on first request and keeps them for lookups by id.
// forSubject() fills a cache slot through load(), which reads the level tables, gives every row an
// id made from its text and adds up each level's highest score. References and pointers handed out
// point into the cached object, so they hold until reset() clears the cache. Loading briefly
// changes the global Utility::dbName, which also decides the current subject.
std::map<std::string, std::unique_ptr<StudyContent>>& cache()
{
    static std::map<std::string, std::unique_ptr<StudyContent>> contents;
    return contents;
}

} // namespace

// The same stem and answers must keep giving the same id, because stored study records find their
// questions by it; a change to the hash or the order of mixing would cut them off. Sorting first
// makes the order of two right answers irrelevant.
std::string StudyContent::questionId(const std::string& stem, const std::string& right1, const std::string& right2)
{
    std::vector<std::string> right{right1};
    if (!right2.empty() && right2 != "(null)") {
        right.push_back(right2);
    }
    std::sort(right.begin(), right.end());
    std::uint64_t hash = 14695981039346656037ull;
    auto mix = [&hash](const std::string& text) {
        for (unsigned char c : text) {
            hash ^= c;
            hash *= 1099511628211ull;
        }
        // A separator byte that no text holds keeps ("ab", "c") apart from ("a", "bc").
        hash ^= 0x1f;
        hash *= 1099511628211ull;
    };
    mix(stem);
    for (const std::string& answer : right) {
        mix(answer);
    }
    char id[17];
    std::snprintf(id, sizeof id, "%016llx", static_cast<unsigned long long>(hash));
    return id;
}

std::string StudyContent::questionId(const TableData& record)
{
    return questionId(record.question()->getString(), record.correctAnswer(1)->getString(),
                      record.correctAnswer(2)->getString());
}

std::string StudyContent::databaseOf(const std::string& subject)
{
    if (subject == "bio" || subject == "physical" || subject == "psych") {
        return "db_" + subject + ".sqlite";
    }
    return "";
}

std::string StudyContent::currentSubject()
{
    for (const char* subject : {"bio", "physical", "psych"}) {
        if (Utility::dbName == databaseOf(subject)) {
            return subject;
        }
    }
    return "";
}

int StudyContent::codeOf(const std::string& subject)
{
    if (subject == "psych") {
        return 1;
    }
    return subject == "bio" ? 2 : (subject == "physical" ? 3 : 0);
}

const StudyContent& StudyContent::forSubject(const std::string& subject)
{
    std::unique_ptr<StudyContent>& content = cache()[subject];
    if (!content) {
        // The slot is filled before loading, so a subject whose database cannot be read stays
        // cached as empty and is not tried again until reset().
        content = std::make_unique<StudyContent>();
        content->load(subject);
    }
    return *content;
}

void StudyContent::reset()
{
    cache().clear();
}

const StudyContent::Question* StudyContent::find(const std::string& id) const
{
    const auto it = m_byId.find(id);
    return it == m_byId.end() ? nullptr : &m_questions[it->second];
}

int StudyContent::maximumScore(int level) const
{
    const auto it = m_maximum.find(level);
    return it == m_maximum.end() ? 0 : it->second;
}

TableData* StudyContent::recordOf(const Question& question)
{
    TableData* record = TableData::create();
    record->setQuestion(question.stem);
    for (int n = 1; n <= 4; ++n) {
        record->setAnswer(n, question.answers[n - 1]);
    }
    record->setCorrectAnswer(1, question.right.empty() ? "" : question.right[0]);
    // "(null)" is the mark that questionId() takes for no second right answer.
    record->setCorrectAnswer(2, question.right.size() > 1 ? question.right[1] : "(null)");
    record->setExplanation(question.explanation);
    return record;
}

void StudyContent::load(const std::string& subject)
{
    const std::string database = databaseOf(subject);
    if (database.empty()) {
        return;
    }
    // The game's own copy of the database, made and checked as play makes it.
    const std::string chosen = Utility::dbName;
    // openDB() goes by the global name, so it is swapped for this one call and put back before the
    // result is checked; no return can then leave the wrong database chosen.
    Utility::dbName = database;
    sqlite3* db = Utility::openDB();
    Utility::dbName = chosen;
    if (!db) {
        return;
    }
    char** cells = nullptr;
    int rows = 0;
    int columns = 0;
    if (sqlite3_get_table(db, "SELECT * FROM levelinfo", &cells, &rows, &columns, nullptr) == SQLITE_OK && rows >= 1 &&
        columns >= 2) {
        // The first row of the table result holds the column names, so the data starts at index
        // columns. With 3 columns, row 2 column 1 in the loop below is cell 2 * 3 + 1 = 7.
        m_normalLevels = std::max(0, std::atoi(cells[columns] ? cells[columns] : "0"));
        m_bonusLevels = std::max(0, std::atoi(cells[columns + 1] ? cells[columns + 1] : "0"));
    }
    sqlite3_free_table(cells);
    // Level numbers run on from the normal to the bonus ones: 8 and 2 read level_1 to level_10. A
    // table that cannot be read is skipped, and maximumScore() answers 0 for it.
    for (int level = 1; level <= m_normalLevels + m_bonusLevels; ++level) {
        char sql[64];
        std::snprintf(sql, sizeof sql, "SELECT * FROM level_%d", level);
        cells = nullptr;
        if (sqlite3_get_table(db, sql, &cells, &rows, &columns, nullptr) != SQLITE_OK) {
            sqlite3_free_table(cells);
            continue;
        }
        int maximum = 0;
        for (int row = 1; row <= rows; ++row) {
            TableData* record = TableData::create();
            for (int column = 0; column < columns; ++column) {
                record->setColumn(cells[column], cells[row * columns + column]);
            }
            Question question;
            question.id = questionId(*record);
            question.level = level;
            question.stem = record->question()->getString();
            for (int n = 1; n <= 4; ++n) {
                question.answers[n - 1] = record->answer(n)->getString();
            }
            question.right.push_back(record->correctAnswer(1)->getString());
            if (!record->isSingleAnswer()) {
                question.right.push_back(record->correctAnswer(2)->getString());
            }
            question.explanation = record->explanation()->getString();
            // Counted before duplicates are dropped, so a repeated row still adds to the level's
            // score: ten rows, two of them with two right answers, make 12.
            maximum += static_cast<int>(question.right.size());
            // A stem asked twice with the same right answers is one question to the record.
            if (m_byId.emplace(question.id, m_questions.size()).second) {
                // The index just stored was the size before this push, which is the place the
                // question now takes; the first occurrence keeps its level.
                m_questions.push_back(std::move(question));
            }
        }
        m_maximum[level] = maximum;
        sqlite3_free_table(cells);
    }
    Utility::closeDB(nullptr, db);
}
