// The study record's cost to play: a level played by the wrong autopilot (every question decided by a cut and
// written to the record), drawn headless at 1024x768. The frames that decide a question against the others in
// the same run, the cost of handing a row to the record, and what one durable write (WAL, full sync) costs on
// this disk: the time a frame would wait if the row were written in it.
#include "app/AppEntry.h"
#include "play/Autopilot.h"
#include "study/StudyClock.h"
#include "study/StudyContent.h"
#include "study/StudyRecord.h"
#include "study/StudySchedule.h"

#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/director/Headless.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/sdl/SdlRenderer.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kDt = 1.0f / 60.0f;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double percentile(std::vector<double> values, double p)
{
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

/// One durable insert a call, on the main thread, into a record of the same shape beside the game's.
std::vector<double> synchronousWrites(const std::string& path, int count)
{
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                     "CREATE TABLE answers(id INTEGER PRIMARY KEY, subject TEXT, level INTEGER, question TEXT,"
                     " answered_at INTEGER, day INTEGER, outcome TEXT, answer_cut TEXT, practice INTEGER)",
                 nullptr, nullptr, nullptr);
    std::vector<double> times;
    for (int i = 0; i < count; ++i) {
        const auto start = Clock::now();
        sqlite3_exec(db, "INSERT INTO answers(subject, level, question, answered_at, day, outcome, answer_cut,"
                         " practice) VALUES ('bio', 1, '0123456789abcdef', 1700000000, 19700, 'wrong', 'An answer', 0)",
                     nullptr, nullptr, nullptr);
        times.push_back(ms(Clock::now() - start));
    }
    sqlite3_close(db);
    return times;
}

} // namespace

int main()
{
    engine::Headless headless;
    engine::FileUtils::getInstance()->setResourceRoot(SLICEQUIZ_ASSETS_DIR);
    engine::random::seed(11);
    AppEntry::nativeInit(1024, 768);
    engine::Director* director = engine::Director::getInstance();
    director->setRenderer(engine::SdlRenderer::createHeadless(engine::Size(1024, 768), director->getWinSize()));
    AppEntry::startLevel("bio", 1);
    Autopilot pilot(Autopilot::Mode::Wrong);
    StudyRecord* record = StudyRecord::getInstance();
    std::vector<double> deciding;
    std::vector<double> others;
    for (int frame = 0; frame < 60 * 60 * 12 && !pilot.levelEnded(); ++frame) {
        const std::uint64_t before = record->queuedCount();
        const auto start = Clock::now();
        AppEntry::frame(kDt);
        const double took = ms(Clock::now() - start);
        (record->queuedCount() != before ? deciding : others).push_back(took);
        pilot.afterFrame();
    }
    record->flush();
    const bool complete = record->writtenCount() == 50;

    // Handing rows over while the writer is busy with the ones before.
    std::vector<double> handOver;
    StudyRecord::Answer row{"bio", 1, "0123456789abcdef", 1700000000, 19700, StudyRecord::Outcome::Wrong, "x", false};
    for (int i = 0; i < 200; ++i) {
        const auto start = Clock::now();
        record->add(row);
        handOver.push_back(ms(Clock::now() - start));
    }
    record->flush();

    // Level selection counts what is due each time it is built: the schedule replayed from a record of a year's
    // study (5,000 answers of the subject).
    const StudyContent& content = StudyContent::forSubject("bio");
    for (int i = 0; i < 5000; ++i) {
        const StudyContent::Question& q = content.questions()[static_cast<std::size_t>(i * 7) % content.questions().size()];
        record->add(StudyRecord::Answer{"bio", q.level, q.id, 1700000000 + i * 600, 19700 + i / 14,
                                        i % 3 ? StudyRecord::Outcome::Right : StudyRecord::Outcome::Wrong, "", false});
    }
    record->flush();
    std::vector<double> counting;
    int due = 0;
    for (int i = 0; i < 20; ++i) {
        const auto start = Clock::now();
        due = StudySchedule::forSubject("bio").dueCount(19700 + 5000 / 14);
        counting.push_back(ms(Clock::now() - start));
    }
    const std::string beside = engine::FileUtils::getInstance()->getWritablePath() + "bench-durable.sqlite";
    const std::vector<double> durable = synchronousWrites(beside, 200);
    AppEntry::shutdown();

    std::printf("frames deciding a question, median / p99\t%.3f / %.3f\tms\n", percentile(deciding, 0.5),
                percentile(deciding, 0.99));
    std::printf("other frames of the level, median / p99\t%.3f / %.3f\tms\n", percentile(others, 0.5),
                percentile(others, 0.99));
    std::printf("deciding / other frame, ratio of the medians\t%.2f\tx\n",
                percentile(deciding, 0.5) / percentile(others, 0.5));
    std::printf("handing a row to the record, median / p99\t%.4f / %.4f\tms\n", percentile(handOver, 0.5),
                percentile(handOver, 0.99));
    std::printf("one durable write on this disk, median / p99\t%.3f / %.3f\tms\n", percentile(durable, 0.5),
                percentile(durable, 0.99));
    std::printf("questions decided in the level\t%zu\tframes\n", deciding.size());
    std::printf("questions due counted from 5,000 answers, median / worst (%d due)\t%.2f / %.2f\tms\n", due,
                percentile(counting, 0.5), percentile(counting, 1.0));
    return complete ? 0 : 1;
}
