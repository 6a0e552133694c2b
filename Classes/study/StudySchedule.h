// The review queue of a subject: every question the player got wrong or missed, with its memory state after
// every later answer (the FSRS model: a right cut grades 3, a wrong cut or a miss 1) and the day it is due.
#pragma once

#include "study/Fsrs.h"
#include "study/StudyRecord.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

class StudyContent;

class StudySchedule {
public:
    struct Item {
        std::string id;
        /// The level the question belongs to now (0 when it is no longer in the content).
        int level = 0;
        Fsrs::State state;
        int due = 0;
        /// Answers since the question entered the queue, the first included.
        int reviews = 0;
        bool inContent = false;
    };

    /// The queue from the answers in the order they were given. A question enters it at its first wrong or
    /// missed answer (right answers before that do not count); `content` (may be null) tells which questions
    /// are still there.
    static StudySchedule fromAnswers(const std::vector<StudyRecord::Answer>& answers, const StudyContent* content);
    /// The queue of a subject from the study record and the subject's content.
    static StudySchedule forSubject(const std::string& subject);

    /// Queued questions still in the content that are due on `day`, most overdue first (then the lowest chance
    /// of recall, then the id).
    std::vector<const Item*> dueOn(int day) const;
    int dueCount(int day) const;
    /// Queued questions still in the content that come due after `day` and no later than `day + days`.
    int dueWithin(int day, int days) const;
    /// The earliest due day of the queued questions still in the content; none for an empty queue.
    std::optional<int> nextDue() const;
    const Item* find(const std::string& id) const;
    std::size_t size() const { return m_items.size(); }

private:
    std::map<std::string, Item> m_items;
};
