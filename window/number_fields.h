// The number fields of the settings dialogs: the text a field starts with, and the integer
// reader that turns what the person left in it back into a 16-bit value.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// What the integer reader made of a field's text.
struct FieldNumber {
    bool Converted = false; // false: the value keeps what it had before the dialog
    std::uint16_t Bits = 0; // the low 16 bits of the number
    bool Negative = false;  // a minus sign stood before the digits ("-0" among them)
};

// Leading blanks are skipped; then an optional sign and decimal digits, or `$` and hexadecimal
// digits, must make up the whole rest. An empty field, trailing blanks or any other character
// do not convert.
FieldNumber ReadFieldNumber(std::string_view text);

// `value` in decimal, right-aligned with blanks to `width` (a wider number is written in full),
// and then cut to its first `cut` characters.
std::string FieldText(long value, int width, int cut);

// An angle as the dialogs show it in two fields: the whole part (hours or degrees, truncated
// toward zero) and the whole minutes of what remains, the seconds dropped. An angle between -1
// and 0 has the whole part 0 shown as "-0", so that reading the fields back keeps its sign. The
// value is taken to the nearest tenth of a second before it is cut, so that an angle stored
// in single precision shows the whole minutes it was given.
struct AngleFields {
    std::int16_t Whole = 0;
    std::int16_t Minutes = 0;
    bool NegativeZero = false;
};
AngleFields SplitForFields(double value);
std::string WholeFieldText(const AngleFields& angle, int width, int cut);
// Reads the two fields back into `angle`; a field that does not convert keeps its part.
void ReadAngleFields(std::string_view wholeText, std::string_view minutesText, AngleFields& angle);
// The value the two parts make (minutes count against the sign of "-0").
double JoinFields(const AngleFields& angle);

// Reads an unsigned field into `value` when it converts, has no sign and the result lies in
// lo..hi; otherwise `value` stays as it was. Answers whether it was stored.
bool ReadUnsignedField(std::string_view text, std::uint16_t lo, std::uint16_t hi,
                       std::uint16_t& value);
