// Words to numbers and numbers to text for `noxsky calc`.
#include "cli/calc_function.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <type_traits>

#include "options/option_values.h"

namespace {

// Converts the whole word with `convert` (one of the strto* family), or reports that it is not a
// number.
template <class T, class Convert>
T ParseWhole(const std::string& word, const std::string& name, Convert convert) {
    const char* begin = word.c_str();
    char* end = nullptr;
    const T value = convert(begin, &end);
    if (word.empty() || end != begin + word.size()) {
        throw CalcError(name + ": " + QuoteWord(word) + " is not a number");
    }
    // nan, inf and numbers beyond the type's range (1e309 for a double) are refused as the
    // other commands refuse them.
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value))
            throw CalcError(name + ": " + QuoteWord(word) + " is not a finite number");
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
        throw CalcError(name + ": " + QuoteWord(word) + " is not an integer");
    }
    if (value < static_cast<double>(low) || value > static_cast<double>(high)) {
        throw CalcError(name + ": " + (word.size() <= kQuotedInputLimit ? word : QuoteWord(word)) +
                        " is outside " + std::to_string(low) + ".." + std::to_string(high));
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

bool ReadCalcLine(std::istream& in, std::string& line, bool& tooLong) {
    line.clear();
    tooLong = false;
    // One byte more than a line may hold: a line that fills it is too long.
    static thread_local std::string buffer;
    buffer.resize(kCalcLineLimit + 2);
    in.getline(buffer.data(), std::streamsize(buffer.size()));
    const std::size_t got = std::size_t(in.gcount());
    const bool failed = in.fail(), ended = in.eof();
    if (got == 0 && failed)
        return false; // the end of the input, or an error the caller checks
    const std::size_t stored = failed || ended ? got : got - 1; // without the newline
    if (stored > kCalcLineLimit) {
        tooLong = true;
        if (failed && !ended) { // the rest of the line is read past, never stored
            in.clear();
            in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
        }
        return true;
    }
    line.assign(buffer.data(), stored);
    return true;
}

std::vector<std::string> SplitWords(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

namespace {

const CalcFunction* FindFunction(const std::string& name) {
    for (const CalcFunction& f : CalcFunctions()) {
        if (f.Name == name) {
            return &f;
        }
    }
    return nullptr;
}

std::string Join(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& w : words) {
        text += text.empty() ? "" : " ";
        text += w;
    }
    return text;
}

} // namespace

std::string EvaluateCall(const std::vector<std::string>& words) {
    if (words.empty()) {
        throw CalcError("empty line");
    }
    const CalcFunction* f = FindFunction(words[0]);
    if (f == nullptr) {
        throw CalcError("unknown function " + QuoteWord(words[0]) +
                        " (noxsky calc --help lists them)");
    }
    const std::vector<std::string> args(words.begin() + 1, words.end());
    if (args.size() != f->Args.size()) {
        throw CalcError(f->Name + " takes " + std::to_string(f->Args.size()) + " argument" +
                        (f->Args.size() == 1 ? "" : "s") + " (" + Join(f->Args) + "), got " +
                        std::to_string(args.size()));
    }
    CalcResults results;
    f->Evaluate(CalcArgs(args, f->Args), results);
    return results.Line();
}
