// The study tool's clock: calendar days (days since 1970-01-01 in the player's local calendar) and wall time,
// which tests and testers can set to a chosen day.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

class StudyClock {
public:
    /// Today's day number: the set day when one is set, else the local calendar day.
    static int today();
    /// Seconds since 1970 for the record: noon of the set day plus the seconds since it was set, else the
    /// real time.
    static std::int64_t now();

    /// Sets the day (tests, the desktop's --now); nullopt goes back to the real clock, or to the day of the
    /// environment variable kEnvironmentVariable ("YYYY-MM-DD") when it holds one (read at the next use; a
    /// value that is no date is said once in the log and the real clock is used).
    static void setToday(std::optional<int> day);
    /// The day set (by setToday or the environment variable); nullopt when the real clock runs.
    static std::optional<int> setDay();
    static constexpr const char* kEnvironmentVariable = "SLICEQUIZ_NOW";

    /// "YYYY-MM-DD" to a day number; nullopt for anything else (a day that does not exist included).
    static std::optional<int> parseDate(const std::string& text);
    /// A day number as "YYYY-MM-DD".
    static std::string formatDate(int day);
    /// Seconds since 1970 as "YYYY-MM-DD HH:MM:SS" in the local calendar.
    static std::string formatTime(std::int64_t seconds);
    /// The local calendar day of a time.
    static int dayOf(std::int64_t seconds);

    /// Days since 1970-01-01 of a civil date (proleptic Gregorian).
    static int daysFromCivil(int year, unsigned month, unsigned day);
    static void civilFromDays(int days, int& year, unsigned& month, unsigned& day);
};
