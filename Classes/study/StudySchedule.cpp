// Replaying the study record through the memory model.
#include "study/StudySchedule.h"

#include "study/StudyContent.h"

#include <algorithm>

// Replays the answers one by one, each new state being computed from the one the answer before
// left, so the order of the list matters. Items are keyed by question id alone. Right, Wrong,
// Right for one id gives two reviews: the first answer is skipped, the second creates the item and
// the third updates it.
StudySchedule StudySchedule::fromAnswers(const std::vector<StudyRecord::Answer>& answers, const StudyContent* content)
{
    StudySchedule schedule;
    for (const StudyRecord::Answer& answer : answers) {
        const int grade = answer.outcome == StudyRecord::Outcome::Right ? Fsrs::kGood : Fsrs::kAgain;
        auto it = schedule.m_items.find(answer.question);
        if (it == schedule.m_items.end()) {
            if (grade != Fsrs::kAgain) {
                continue; // right before it was ever missed: not queued
            }
            Item item;
            item.id = answer.question;
            item.state = Fsrs::first(grade, answer.day);
            // Keeps the iterator of the new item, so the two lines after the branch serve new and
            // known questions alike.
            it = schedule.m_items.emplace(answer.question, item).first;
        } else {
            it->second.state = Fsrs::next(it->second.state, grade, answer.day);
        }
        it->second.reviews += 1;
        it->second.due = Fsrs::dueDay(it->second.state);
    }
    // The content is consulted only after the replay, so a question no longer in it keeps its
    // memory state but is passed over by the due queries. With null content every item is marked
    // absent and dueOn() is empty.
    for (auto& [id, item] : schedule.m_items) {
        const StudyContent::Question* question = content ? content->find(id) : nullptr;
        item.inContent = question != nullptr;
        item.level = question ? question->level : 0;
    }
    return schedule;
}

StudySchedule StudySchedule::forSubject(const std::string& subject)
{
    return fromAnswers(StudyRecord::getInstance()->answers(subject), &StudyContent::forSubject(subject));
}

// The pointers lead into m_items, so the schedule must outlive the list.
std::vector<const StudySchedule::Item*> StudySchedule::dueOn(int day) const
{
    std::vector<const Item*> due;
    for (const auto& [id, item] : m_items) {
        if (item.inContent && item.due <= day) {
            due.push_back(&item);
        }
    }
    auto recallNow = [day](const Item* item) {
        // A day before the last answer counts as no time passed: day 10 with lastDay 12 gives 0,
        // not -2.
        return Fsrs::recall(std::max(0, day - item->state.lastDay), item->state.stability);
    };
    std::sort(due.begin(), due.end(), [&](const Item* a, const Item* b) {
        if (a->due != b->due) {
            return a->due < b->due;
        }
        const double ra = recallNow(a);
        const double rb = recallNow(b);
        if (ra != rb) {
            return ra < rb;
        }
        // Ids are unique map keys, so this last comparison leaves no ties and the order is the
        // same on each call.
        return a->id < b->id;
    });
    return due;
}

int StudySchedule::dueCount(int day) const
{
    return static_cast<int>(dueOn(day).size());
}

int StudySchedule::dueWithin(int day, int days) const
{
    int count = 0;
    for (const auto& [id, item] : m_items) {
        // For day 100 and 7 days this counts due days 101 to 107; day 100 itself belongs to
        // dueOn().
        count += item.inContent && item.due > day && item.due <= day + days ? 1 : 0;
    }
    return count;
}

std::optional<int> StudySchedule::nextDue() const
{
    // The result may lie in the past when a question is overdue.
    std::optional<int> earliest;
    for (const auto& [id, item] : m_items) {
        if (item.inContent && (!earliest || item.due < *earliest)) {
            earliest = item.due;
        }
    }
    return earliest;
}

const StudySchedule::Item* StudySchedule::find(const std::string& id) const
{
    const auto it = m_items.find(id);
    return it == m_items.end() ? nullptr : &it->second;
}
