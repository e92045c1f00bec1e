#include "window/number_fields.h"

#include <cctype>
#include <cmath>

#include "astro/angles.h"
#include "platform/ascii_case.h"

FieldNumber ReadFieldNumber(std::string_view text) {
    FieldNumber out;
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    if (i == text.size())
        return out;
    std::uint32_t value = 0;
    if (text[i] == '$') {
        ++i;
        if (i == text.size())
            return out;
        for (; i < text.size(); ++i) {
            unsigned char c = (unsigned char)text[i];
            if (!std::isxdigit(c))
                return out;
            int digit = std::isdigit(c) ? c - '0' : AsciiLower(c) - 'a' + 10;
            value = ((value << 4) | std::uint32_t(digit)) & 0xFFFFu;
        }
    } else {
        if (text[i] == '+' || text[i] == '-') {
            out.Negative = text[i] == '-';
            ++i;
        }
        if (i == text.size())
            return out;
        for (; i < text.size(); ++i) {
            unsigned char c = (unsigned char)text[i];
            if (!std::isdigit(c))
                return out;
            value = (value * 10 + std::uint32_t(c - '0')) & 0xFFFFu;
        }
        if (out.Negative)
            value = (0x10000u - value) & 0xFFFFu;
    }
    out.Converted = true;
    out.Bits = std::uint16_t(value);
    return out;
}

std::string FieldText(long value, int width, int cut) {
    std::string digits = std::to_string(value);
    if (int(digits.size()) < width)
        digits.insert(0, std::size_t(width) - digits.size(), ' ');
    if (cut >= 0 && int(digits.size()) > cut)
        digits.resize(std::size_t(cut));
    return digits;
}

AngleFields SplitForFields(double value) {
    // The stored angles are single precision, and a whole minute is no exact binary fraction:
    // 59 deg 56 min comes back a hair short and would show 55 minutes, and OK without editing
    // would take a minute off each time. Counted in tenths of a second, to the nearest, the
    // whole part and the minutes are cut from an exact number.
    AngleFields a;
    const double tenths = std::round(std::fabs(value) * 36000.0);
    const long whole = long(tenths / 36000.0);
    const long minutes = long((tenths - double(whole) * 36000.0) / 600.0);
    a.Whole = std::int16_t(value < 0 ? -whole : whole);
    a.Minutes = std::int16_t(minutes);
    a.NegativeZero = a.Whole == 0 && value < 0;
    return a;
}

std::string WholeFieldText(const AngleFields& angle, int width, int cut) {
    if (!angle.NegativeZero || angle.Whole != 0)
        return FieldText(angle.Whole, width, cut);
    std::string text = "-0";
    if (int(text.size()) < width)
        text.insert(0, std::size_t(width) - text.size(), ' ');
    if (int(text.size()) > cut)
        text.resize(std::size_t(cut));
    return text;
}

void ReadAngleFields(std::string_view wholeText, std::string_view minutesText, AngleFields& angle) {
    FieldNumber whole = ReadFieldNumber(wholeText);
    if (whole.Converted) {
        angle.Whole = std::int16_t(whole.Bits);
        angle.NegativeZero = whole.Bits == 0 && whole.Negative;
    }
    FieldNumber minutes = ReadFieldNumber(minutesText);
    if (minutes.Converted)
        angle.Minutes = std::int16_t(minutes.Bits);
}

double JoinFields(const AngleFields& angle) {
    if (angle.Whole == 0 && angle.NegativeZero && angle.Minutes > 0)
        return JoinAngle(0, std::int16_t(-angle.Minutes), 0.0);
    return JoinAngle(angle.Whole, angle.Minutes, 0.0);
}

bool ReadUnsignedField(std::string_view text, std::uint16_t lo, std::uint16_t hi,
                       std::uint16_t& value) {
    // An unsigned value has no sign: "-1" is refused, not taken as 65535.
    const std::size_t first = text.find_first_not_of(" \t");
    if (first != std::string_view::npos && (text[first] == '-' || text[first] == '+'))
        return false;
    FieldNumber n = ReadFieldNumber(text);
    if (!n.Converted || n.Bits < lo || n.Bits > hi)
        return false;
    value = n.Bits;
    return true;
}
