// The questions of a subject's database by their stable id, so that the study record (which keeps only ids)
// can show a question again, and can tell a question that is no longer in the content.
#pragma once

#include "engine/base/RefPtr.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class TableData;

namespace engine {
class Array;
}

class StudyContent {
public:
    struct Question {
        std::string id;
        int level = 0;
        std::string stem;
        /// The four answers in the database's order.
        std::string answers[4];
        /// One or two right answers.
        std::vector<std::string> right;
        std::string explanation;
    };

    /// The stable id of a question: a 64-bit FNV-1a hash, in 16 hex digits, of its stem and its right answers
    /// (in sorted order), so that a reworded question counts as a new one.
    static std::string questionId(const std::string& stem, const std::string& right1, const std::string& right2);
    /// The id of a record as play holds it ("(null)" for a missing second right answer).
    static std::string questionId(const TableData& record);

    /// The subject's content, read once per process (reset() forgets it). Subject "bio", "physical" or
    /// "psych"; an unknown subject or a database that cannot be read gives no questions.
    static const StudyContent& forSubject(const std::string& subject);
    static void reset();

    /// The database file of a subject ("db_bio.sqlite", ...), empty for an unknown one.
    static std::string databaseOf(const std::string& subject);
    /// The subject of the current database (Utility::dbName), empty when none is chosen.
    static std::string currentSubject();
    /// The subject code of the review files and the topic table: 1 psychology, 2 biology, 3 physical sciences.
    static int codeOf(const std::string& subject);

    /// The question with the id, or null when it is no longer in the content.
    const Question* find(const std::string& id) const;
    int levelCount() const { return m_normalLevels + m_bonusLevels; }
    int normalLevels() const { return m_normalLevels; }
    /// The highest score of a level: one point a right cut, so a double-answer question counts twice.
    int maximumScore(int level) const;
    const std::vector<Question>& questions() const { return m_questions; }

    /// A fresh play record of the question, its answers in the database's order.
    static TableData* recordOf(const Question& question);

private:
    void load(const std::string& subject);

    std::vector<Question> m_questions;
    std::map<std::string, std::size_t> m_byId;
    std::map<int, int> m_maximum;
    int m_normalLevels = 0;
    int m_bonusLevels = 0;
};
