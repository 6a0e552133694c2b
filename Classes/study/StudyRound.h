// What one level (or practice round) taught: the game layer tells it each question shown, each judged cut and
// each question whose plates have left; it decides every question once (right, wrong with the answers cut, or
// missed), hands the row to the study record and keeps the list for the mistakes screen and the practice board.
#pragma once

#include "study/StudyRecord.h"

#include "engine/base/RefPtr.h"

#include <memory>
#include <string>
#include <vector>

class TableData;

class StudyRound {
public:
    struct Entry {
        engine::RefPtr<TableData> record;
        std::string id;
        int level = 0;
        StudyRecord::Outcome outcome = StudyRecord::Outcome::Missed;
        /// The wrong answers cut, in the order they were cut.
        std::vector<std::string> cuts;
    };

    /// A round of the subject ("bio", ...); a level round's questions belong to `level`, a practice round's to
    /// the levels the content gives them.
    StudyRound(std::string subject, int level, bool practice);

    void questionShown(TableData* record);
    /// A judged cut of the plate with the text; `decided` when the question expects no more right answers.
    void cut(const std::string& answer, bool right, bool decided);
    /// The plates of the question have all left the window: a question not decided yet is decided now.
    void questionOver();

    const std::string& subject() const { return m_subject; }
    int level() const { return m_level; }
    bool isPractice() const { return m_practice; }
    const std::vector<Entry>& entries() const { return m_entries; }
    /// The wrong and missed questions, in the order they were asked.
    std::vector<const Entry*> mistakes() const;
    int rightCount() const;

    /// The round that ended last (the result boards and the practice board show it); null before any.
    static const StudyRound* last();
    static void publish(std::unique_ptr<StudyRound> round);
    static void resetLast();

private:
    void decide();

    std::string m_subject;
    int m_level = 0;
    bool m_practice = false;
    std::vector<Entry> m_entries;
    /// The question in play: shown and not yet decided.
    bool m_open = false;
    int m_rightCuts = 0;
    int m_rightNeeded = 1;
};
