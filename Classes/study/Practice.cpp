// Readying a practice round from the schedule, and handing its questions to the game layer.
#include "study/Practice.h"

#include "data/TableData.h"
#include "data/Utility.h"
#include "play/GameScene.h"
#include "screens/SubjectChoice.h"
#include "study/StudyClock.h"
#include "study/StudyContent.h"
#include "study/StudyRound.h"
#include "study/StudySchedule.h"

#include "engine/base/Array.h"
#include "engine/base/RefPtr.h"
#include "engine/base/String.h"
#include "engine/director/Director.h"

#include <cstdio>
#include <vector>

namespace {
// Keeps one shared queue of question records, filled from a subject's schedule and later drained
// into a play list. prepare() replaces the queue, start() does the same and then swaps in the play
// scene, and takeQuestions() empties it, so a readied round can be taken once. report() and
// nothingDue() leave the queue alone and build lines of text from the schedule.
std::vector<engine::RefPtr<TableData>> s_pending;
bool s_hasPending = false;
} // namespace

namespace Practice {

bool prepare(const std::string& subject)
{
    s_pending.clear();
    s_hasPending = false;
    const StudyContent& content = StudyContent::forSubject(subject);
    const StudySchedule schedule = StudySchedule::forSubject(subject);
    for (const StudySchedule::Item* item : schedule.dueOn(StudyClock::today())) {
        // A due id that the content does not know is skipped and does not count towards the limit:
        // of 25 due items with 3 unknown, 20 of the 22 known ones are taken.
        if (const StudyContent::Question* question = content.find(item->id)) {
            s_pending.emplace_back(StudyContent::recordOf(*question));
        }
        if (static_cast<int>(s_pending.size()) == kRoundSize) {
            break;
        }
    }
    s_hasPending = !s_pending.empty();
    return s_hasPending;
}

bool start(const std::string& subject)
{
    // A failure here leaves the queue as it was. When prepare() fails instead, the queue is empty
    // and the subject stays switched.
    if (StudyContent::currentSubject() != subject && !selectSubject(subject)) {
        return false;
    }
    if (!prepare(subject)) {
        return false;
    }
    engine::Director::getInstance()->replaceScene(GameScene::create());
    return true;
}

bool hasPending()
{
    return s_hasPending;
}

void takeQuestions(engine::Array* questions)
{
    engine::Array* doubles = engine::Array::create();
    engine::Array* scratch = engine::Array::create();
    for (const auto& record : s_pending) {
        if (!record->isSingleAnswer()) {
            doubles->addObject(record.get());
            continue;
        }
        // All four answers are gathered before the first is replaced; writing them back one by one
        // would lose texts still to be shuffled.
        for (int n = 1; n <= 4; ++n) {
            scratch->addObject(record->answer(n));
        }
        Utility::shuffle(scratch);
        for (int n = 1; n <= 4; ++n) {
            record->replaceAnswer(n, static_cast<engine::String*>(scratch->objectAtIndex(n - 1)));
        }
        // Without this the next question would read indexes 0 to 3 again and get this question's
        // answers.
        scratch->removeAllObjects();
        questions->addObject(record.get());
    }
    for (engine::Ref* record : *doubles) {
        questions->addObject(record);
    }
    Utility::doubleAnswerQuestions_inThisLevel = static_cast<int>(doubles->count());
    s_pending.clear();
    s_hasPending = false;
}

void reset()
{
    s_pending.clear();
    s_hasPending = false;
}

std::string report()
{
    const StudyRound* round = StudyRound::last();
    if (round == nullptr || !round->isPractice()) {
        return "practice-end right=0 total=0 next-due=none";
    }
    std::optional<int> next = StudySchedule::forSubject(round->subject()).nextDue();
    // Questions overdue already come due today.
    if (next && *next < StudyClock::today()) {
        next = StudyClock::today();
    }
    char line[128];
    // The string from formatDate() lives until snprintf returns, so its c_str() may be passed
    // straight in.
    std::snprintf(line, sizeof line, "practice-end right=%d total=%d next-due=%s", round->rightCount(),
                  static_cast<int>(round->entries().size()), next ? StudyClock::formatDate(*next).c_str() : "none");
    return line;
}

std::string nothingDue(const std::string& subject)
{
    const std::optional<int> next = StudySchedule::forSubject(subject).nextDue();
    std::string line = "practice: nothing is due in " + subject;
    if (next) {
        line += " (the next questions come due on " + StudyClock::formatDate(*next) + ")";
    }
    return line;
}

} // namespace Practice
