// Deciding each question of a round once, and handing it to the study record.
#include "study/StudyRound.h"

#include "data/TableData.h"
#include "study/StudyClock.h"
#include "study/StudyContent.h"

#include "engine/base/String.h"

namespace {
// Holds the round published last. Publishing another one, or resetLast(), destroys it, so pointers
// taken from last() or from its mistakes() must not be kept past that.
std::unique_ptr<StudyRound> s_last;
}

StudyRound::StudyRound(std::string subject, int level, bool practice)
    : m_subject(std::move(subject)), m_level(level), m_practice(practice)
{
}

// Passing null only closes the question in play: after that cut() and questionOver() do nothing
// until the next question is shown.
void StudyRound::questionShown(TableData* record)
{
    // A question skipped without plates (nothing could be built) never opened for an answer.
    if (m_open && !m_entries.empty()) {
        m_entries.pop_back();
    }
    if (record == nullptr) {
        m_open = false;
        return;
    }
    Entry entry;
    entry.record = record;
    entry.id = StudyContent::questionId(*record);
    entry.level = m_level;
    // A practice question the content does not know keeps the round's own level.
    if (m_practice) {
        if (const StudyContent::Question* question = StudyContent::forSubject(m_subject).find(entry.id)) {
            entry.level = question->level;
        }
    }
    m_entries.push_back(std::move(entry));
    m_open = true;
    // Both counters belong to the open question alone; without the reset, right cuts of the
    // question before would count for this one.
    m_rightCuts = 0;
    m_rightNeeded = record->isSingleAnswer() ? 1 : 2;
}

// Cuts that come after the decision are ignored. A wrong cut alone does not close the question, so
// several can gather in the entry until `decided` or questionOver() closes it.
void StudyRound::cut(const std::string& answer, bool right, bool decided)
{
    if (!m_open) {
        return;
    }
    if (right) {
        m_rightCuts += 1;
    } else {
        m_entries.back().cuts.push_back(answer);
    }
    if (decided) {
        decide();
    }
}

void StudyRound::questionOver()
{
    if (m_open) {
        decide();
    }
}

// Callers check m_open first, which also guarantees that m_entries has a last entry. Clearing the
// flag here is what keeps a second row from being queued for the same question.
void StudyRound::decide()
{
    m_open = false;
    Entry& entry = m_entries.back();
    // One wrong cut outweighs any right ones: two right cuts of two needed and one wrong cut still
    // give Wrong.
    if (!entry.cuts.empty()) {
        entry.outcome = StudyRecord::Outcome::Wrong;
    } else if (m_rightCuts >= m_rightNeeded) {
        entry.outcome = StudyRecord::Outcome::Right;
    } else {
        // Nothing cut, or only one of two right answers.
        entry.outcome = StudyRecord::Outcome::Missed;
    }
    // Without a subject the entry keeps its outcome for this round, but no row goes to the record.
    if (m_subject.empty()) {
        return;
    }
    StudyRecord::Answer row;
    row.subject = m_subject;
    row.level = entry.level;
    row.question = entry.id;
    row.time = StudyClock::now();
    row.day = StudyClock::today();
    row.outcome = entry.outcome;
    for (const std::string& cut : entry.cuts) {
        row.answerCut += (row.answerCut.empty() ? "" : "\n") + cut;
    }
    row.practice = m_practice;
    StudyRecord::getInstance()->add(row);
}

// The pointers lead into m_entries, so they hold only until another question is shown or the round
// is destroyed.
std::vector<const StudyRound::Entry*> StudyRound::mistakes() const
{
    std::vector<const Entry*> list;
    for (const Entry& entry : m_entries) {
        // The question still in play when the round stopped was never decided.
        if (&entry == &m_entries.back() && m_open) {
            continue;
        }
        if (entry.outcome != StudyRecord::Outcome::Right) {
            list.push_back(&entry);
        }
    }
    return list;
}

int StudyRound::rightCount() const
{
    // A question still open has the default outcome Missed and so adds nothing here.
    int right = 0;
    for (const Entry& entry : m_entries) {
        right += entry.outcome == StudyRecord::Outcome::Right ? 1 : 0;
    }
    return right;
}

const StudyRound* StudyRound::last()
{
    return s_last.get();
}

void StudyRound::publish(std::unique_ptr<StudyRound> round)
{
    // Drops a question that was never decided, so a published round holds decided entries only. A
    // null round simply clears the last one.
    if (round && round->m_open && !round->m_entries.empty()) {
        round->m_entries.pop_back();
        round->m_open = false;
    }
    s_last = std::move(round);
}

void StudyRound::resetLast()
{
    s_last.reset();
}
