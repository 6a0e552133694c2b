// The study clock: set day or real local day, and date texts.
#include "study/StudyClock.h"

#include "engine/base/Log.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

// Converts between calendar dates and day numbers, and answers what day and time it is. A day set
// by setToday(), or else one from the environment variable, takes the place of the system clock;
// the functions that ask for the current state look the variable up first. Days from either source
// share one numbering, so they can be compared and subtracted as plain integers.
struct SetDay {
    int day;
    std::chrono::steady_clock::time_point since;
};
std::optional<SetDay> s_setDay;
/// The environment is read once after every setToday(nullopt), and only when no day was set.
bool s_environmentRead = false;

// The flag is raised before the value is looked at, so a bad value is logged on the first call and
// not on each later one. A day set from code wins over the variable.
void readEnvironment()
{
    if (s_environmentRead) {
        return;
    }
    s_environmentRead = true;
    const char* value = std::getenv(StudyClock::kEnvironmentVariable);
    if (s_setDay || value == nullptr || *value == '\0') {
        return;
    }
    if (const std::optional<int> day = StudyClock::parseDate(value)) {
        s_setDay = SetDay{*day, std::chrono::steady_clock::now()};
    } else {
        engine::logWarning("%s=%s is not a date (YYYY-MM-DD); the real clock is used", StudyClock::kEnvironmentVariable,
                           value);
    }
}

std::tm localTime(std::int64_t seconds)
{
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm parts{};
    localtime_r(&t, &parts);
    return parts;
}

} // namespace

// Counts years from March, so a leap day falls at the end of its year and needs no special case. 1
// March 2024 gives era 5, yoe 24, doy 0 and doe 8766, hence 5 * 146097 + 8766 - 719468 = 19783.
int StudyClock::daysFromCivil(int year, unsigned month, unsigned day)
{
    year -= month <= 2 ? 1 : 0;
    // Rounds down for negative years too: -1 becomes -400 / 400 = -1, where plain division would
    // give era 0 and a negative yoe.
    const int era = (year >= 0 ? year : year - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(year - era * 400);
    const unsigned doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int>(doe) - 719468;
}

void StudyClock::civilFromDays(int days, int& year, unsigned& month, unsigned& day)
{
    days += 719468;
    const int era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(days - era * 146097);
    // Takes out the leap days before dividing, to keep yoe within 0 to 399. The last day of an
    // era, doe 146096, gives (146096 - 100 + 4 - 1) / 365 = 399; a bare division would give 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = doy - (153 * mp + 2) / 5 + 1;
    month = mp < 10 ? mp + 3 : mp - 9;
    year = static_cast<int>(yoe) + era * 400 + (month <= 2 ? 1 : 0);
}

std::optional<int> StudyClock::parseDate(const std::string& text)
{
    int year = 0;
    unsigned month = 0;
    unsigned day = 0;
    int consumed = 0;
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' ||
        std::sscanf(text.c_str(), "%4d-%2u-%2u%n", &year, &month, &day, &consumed) != 3 || consumed != 10) {
        return std::nullopt;
    }
    // sscanf also takes signs and blanks, so "+123-01-02" gets this far with ten characters
    // consumed; only digits may pass.
    for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u}) {
        if (text[i] < '0' || text[i] > '9') {
            return std::nullopt;
        }
    }
    if (month < 1 || month > 12 || day < 1 || day > 31) {
        return std::nullopt;
    }
    const int number = daysFromCivil(year, month, day);
    // 2023-02-30 would come back as a day of March.
    int y = 0;
    unsigned m = 0;
    unsigned d = 0;
    civilFromDays(number, y, m, d);
    if (y != year || m != month || d != day) {
        return std::nullopt;
    }
    return number;
}

std::string StudyClock::formatDate(int number)
{
    int year = 0;
    unsigned month = 0;
    unsigned day = 0;
    civilFromDays(number, year, month, day);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", year, month, day);
    return text;
}

std::string StudyClock::formatTime(std::int64_t seconds)
{
    const std::tm parts = localTime(seconds);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

// Goes through the local calendar fields, as a division of the seconds by 86400 would give the UTC
// day: at two hours ahead of UTC, 23:00 UTC already belongs to the next day.
int StudyClock::dayOf(std::int64_t seconds)
{
    const std::tm parts = localTime(seconds);
    return daysFromCivil(parts.tm_year + 1900, static_cast<unsigned>(parts.tm_mon + 1),
                         static_cast<unsigned>(parts.tm_mday));
}

int StudyClock::today()
{
    readEnvironment();
    if (s_setDay) {
        return s_setDay->day;
    }
    return dayOf(now());
}

std::int64_t StudyClock::now()
{
    readEnvironment();
    if (s_setDay) {
        // Noon of the set day, local time, and the time since: answers keep their order within the day.
        int year = 0;
        unsigned month = 0;
        unsigned day = 0;
        civilFromDays(s_setDay->day, year, month, day);
        std::tm noon{};
        noon.tm_year = year - 1900;
        noon.tm_mon = static_cast<int>(month) - 1;
        noon.tm_mday = static_cast<int>(day);
        noon.tm_hour = 12;
        // Leaves it to mktime to find out whether summer time holds on that day, so that 12 means
        // noon on the local clock.
        noon.tm_isdst = -1;
        const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() -
                                                                              s_setDay->since);
        return static_cast<std::int64_t>(std::mktime(&noon)) + elapsed.count();
    }
    return static_cast<std::int64_t>(std::time(nullptr));
}

std::optional<int> StudyClock::setDay()
{
    readEnvironment();
    return s_setDay ? std::optional<int>(s_setDay->day) : std::nullopt;
}

void StudyClock::setToday(std::optional<int> day)
{
    if (day) {
        s_setDay = SetDay{*day, std::chrono::steady_clock::now()};
        s_environmentRead = true;
    } else {
        s_setDay.reset();
        s_environmentRead = false;
    }
}
