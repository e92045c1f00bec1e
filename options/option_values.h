// The values that noxsky's options take, read from the words of the command line: numbers,
// whole numbers, lists, calendar dates, clock times and pixel sizes. Each parser reads the whole
// word and answers nothing for a word that is malformed; ranges that belong to one option are
// checked by that option.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The longest piece of bad input that an error message quotes, in bytes.
constexpr std::size_t kQuotedInputLimit = 60;

// `text` in single quotes for an error message: at most its first kQuotedInputLimit bytes (cut at
// a whole UTF-8 character), followed by "... (N bytes)" when it is longer, so that a huge word
// never makes a huge message; control characters show as \xNN (a NUL would end the message).
std::string QuoteWord(std::string_view text);

// A finite decimal number (as strtod reads it) that fills the whole word: digits, a sign, a
// point and an exponent, nothing else (no hexadecimal, no blanks).
std::optional<double> ParseNumber(std::string_view text);

// A whole number of 1 to `maxDigits` decimal digits, nothing else (no sign, no space), that an
// int holds.
std::optional<int> ParseInteger(std::string_view text, int maxDigits = 9);

// The parts of `text` between `separator`s; a separator at the end leaves an empty last part,
// and an empty text has no parts.
std::vector<std::string> SplitList(std::string_view text, char separator);

// Exactly `N` numbers separated by commas.
template <std::size_t N> std::optional<std::array<double, N>> ParseNumbers(std::string_view text) {
    const std::vector<std::string> parts = SplitList(text, ',');
    if (parts.size() != N)
        return std::nullopt;
    std::array<double, N> values{};
    for (std::size_t i = 0; i < N; ++i) {
        const std::optional<double> value = ParseNumber(parts[i]);
        if (!value)
            return std::nullopt;
        values[i] = *value;
    }
    return values;
}

struct CalendarDate {
    int Year = 1;  // 1..9999
    int Month = 1; // 1..12
    int Day = 1;   // 1..the days of the month
};

// YYYY-MM-DD: a year of four digits from 0001, a month and a day of one or two digits, and a day
// that the month has (29 February only in a leap year of the Gregorian calendar).
std::optional<CalendarDate> ParseDate(std::string_view text);

struct ClockTime {
    int Hour = 0;   // 0..23
    int Minute = 0; // 0..59
};

// HH:MM: an hour of one or two digits (0..23) and a minute of two digits (00..59).
std::optional<ClockTime> ParseTime(std::string_view text);

struct PixelSize {
    int Width = 0;
    int Height = 0;
};

// WxH: two whole numbers separated by 'x'; their range is the option's.
std::optional<PixelSize> ParseSize(std::string_view text);
