// Words to numbers and numbers to text for `noxsky calc`.
#include "cli/calc_function.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

// Converts the whole word with `convert` (one of the strto* family), or reports that it is not a
// number.
template <class T, class Convert>
T ParseWhole(const std::string& word, const std::string& name, Convert convert) {
    const char* begin = word.c_str();
    char* end = nullptr;
    const T value = convert(begin, &end);
    if (word.empty() || end != begin + word.size()) {
        throw CalcError(name + ": '" + word + "' is not a number");
    }
    return value;
}

std::string FormatReal(const char* format, auto value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

float CalcArgs::ParseFloat(std::size_t i) const {
    return ParseWhole<float>(words_.at(i), names_.at(i),
                             [](const char* b, char** e) { return std::strtof(b, e); });
}

double CalcArgs::ParseDouble(std::size_t i) const {
    return ParseWhole<double>(words_.at(i), names_.at(i),
                              [](const char* b, char** e) { return std::strtod(b, e); });
}

long double CalcArgs::ParseLongDouble(std::size_t i) const {
    return ParseWhole<long double>(words_.at(i), names_.at(i),
                                   [](const char* b, char** e) { return std::strtold(b, e); });
}

long long CalcArgs::ParseInteger(std::size_t i, long long low, long long high) const {
    const std::string& word = words_.at(i);
    const std::string& name = names_.at(i);
    const double value =
        ParseWhole<double>(word, name, [](const char* b, char** e) { return std::strtod(b, e); });
    if (!std::isfinite(value) || value != std::trunc(value)) {
        throw CalcError(name + ": '" + word + "' is not an integer");
    }
    if (value < static_cast<double>(low) || value > static_cast<double>(high)) {
        throw CalcError(name + ": " + word + " is outside " + std::to_string(low) + ".." +
                        std::to_string(high));
    }
    return static_cast<long long>(value);
}

void CalcResults::Append(const std::string& field) {
    if (!line_.empty()) {
        line_ += '\t';
    }
    line_ += field;
}

void CalcResults::Add(bool v) {
    Append(v ? "1" : "0");
}
void CalcResults::Add(float v) {
    Append(FormatReal("%.17g", static_cast<double>(v)));
}
void CalcResults::Add(double v) {
    Append(FormatReal("%.17g", v));
}
void CalcResults::Add(long double v) {
    Append(FormatReal("%.17Lg", v));
}
void CalcResults::Add(long long v) {
    Append(std::to_string(v));
}
void CalcResults::AddMissing() {
    Append("nan");
}

std::vector<std::string> SplitWords(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}
