#include "options/option_values.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

} // namespace

std::optional<double> ParseNumber(std::string_view text) {
    // Decimal digits, signs, a point and an exponent only: strtod would also read hexadecimal
    // ("0x10"), blanks before the number, and "inf" or "nan".
    if (text.empty() || text.find_first_not_of("0123456789+-.eE") != std::string_view::npos)
        return std::nullopt;
    // strtod needs the terminating null that a view may lack.
    const std::string word(text);
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(word.c_str(), &end);
    if (errno != 0 || end != word.c_str() + word.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int> ParseInteger(std::string_view text, int maxDigits) {
    if (text.empty() || text.size() > std::size_t(maxDigits))
        return std::nullopt;
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > std::numeric_limits<int>::max())
            return std::nullopt;
    }
    return static_cast<int>(value);
}

std::vector<std::string> SplitList(std::string_view text, char separator) {
    std::vector<std::string> parts;
    if (text.empty())
        return parts;
    for (std::size_t start = 0;;) {
        const std::size_t at = text.find(separator, start);
        parts.emplace_back(text.substr(start, at == std::string_view::npos ? at : at - start));
        if (at == std::string_view::npos)
            return parts;
        start = at + 1;
    }
}

std::optional<CalendarDate> ParseDate(std::string_view text) {
    const std::vector<std::string> parts = SplitList(text, '-');
    if (parts.size() != 3 || parts[0].size() != 4)
        return std::nullopt;
    const std::optional<int> year = ParseInteger(parts[0], 4);
    const std::optional<int> month = ParseInteger(parts[1], 2);
    const std::optional<int> day = ParseInteger(parts[2], 2);
    if (!year || !month || !day || *year < 1 || *month < 1 || *month > 12 || *day < 1 ||
        *day > DaysInMonth(*year, *month))
        return std::nullopt;
    return CalendarDate{*year, *month, *day};
}

std::optional<ClockTime> ParseTime(std::string_view text) {
    const std::vector<std::string> parts = SplitList(text, ':');
    if (parts.size() != 2 || parts[1].size() != 2)
        return std::nullopt;
    const std::optional<int> hour = ParseInteger(parts[0], 2);
    const std::optional<int> minute = ParseInteger(parts[1], 2);
    if (!hour || !minute || *hour > 23 || *minute > 59)
        return std::nullopt;
    return ClockTime{*hour, *minute};
}

std::optional<PixelSize> ParseSize(std::string_view text) {
    const std::vector<std::string> parts = SplitList(text, 'x');
    if (parts.size() != 2)
        return std::nullopt;
    const std::optional<int> width = ParseInteger(parts[0]);
    const std::optional<int> height = ParseInteger(parts[1]);
    if (!width || !height)
        return std::nullopt;
    return PixelSize{*width, *height};
}

namespace {

// Control characters as \xNN: a NUL would end the message where it is, others would act on the
// terminal.
std::string Visible(std::string_view text) {
    std::string out;
    for (char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) {
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\x";
            out += kHex[u >> 4];
            out += kHex[u & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

std::string QuoteWord(std::string_view text) {
    if (text.size() <= kQuotedInputLimit)
        return "'" + Visible(text) + "'";
    std::size_t cut = kQuotedInputLimit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut; // not inside a character
    return "'" + Visible(text.substr(0, cut)) + "'... (" + std::to_string(text.size()) + " bytes)";
}
