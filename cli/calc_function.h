// The machinery of `noxsky calc`: a function of the engine evaluated from words. Arguments are
// decimal numbers converted to each parameter's own type (the nearest float for a float, an exact
// integer within range for an integer); results are printed tab separated, reals with 17
// significant digits of the value in its own type, integers as integers, booleans as 0 and 1.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

// A line that cannot be evaluated: the reason printed after "error: ".
struct CalcError {
    std::string Message;
};

// The argument words of one call, with the names of the parameters for messages. A word that
// cannot be read as its parameter's type is the call's error (the first one only: the words are
// read in order, so that the first bad word is the one reported); Get then answers a zero, and
// an evaluator checks Failed() before it calls the engine.
class CalcArgs {
  public:
    CalcArgs(const std::vector<std::string>& words, const std::vector<std::string>& names)
        : words_(words), names_(names) {}

    // Makes `message` the call's error, unless it has one already.
    void Fail(std::string message) const {
        if (!error_)
            error_ = CalcError{std::move(message)};
    }
    bool Failed() const { return error_.has_value(); }
    const std::optional<CalcError>& Error() const { return error_; }

    template <class T> T Get(std::size_t i) const {
        if constexpr (std::is_same_v<T, float>) {
            return ParseFloat(i);
        } else if constexpr (std::is_same_v<T, double>) {
            return ParseDouble(i);
        } else if constexpr (std::is_same_v<T, long double>) {
            return ParseLongDouble(i);
        } else if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
            return static_cast<T>(
                ParseInteger(i, static_cast<long long>(std::numeric_limits<T>::min()),
                             static_cast<long long>(std::numeric_limits<T>::max())));
        } else if constexpr (std::is_enum_v<T>) {
            using U = std::underlying_type_t<T>;
            return static_cast<T>(Get<U>(i));
        } else {
            static_assert(sizeof(T) == 0, "no conversion from a word to this parameter type");
        }
    }

  private:
    float ParseFloat(std::size_t i) const;
    double ParseDouble(std::size_t i) const;
    long double ParseLongDouble(std::size_t i) const;
    long long ParseInteger(std::size_t i, long long low, long long high) const;

    const std::vector<std::string>& words_;
    const std::vector<std::string>& names_;
    mutable std::optional<CalcError> error_;
};

// The result fields of one call, in order.
class CalcResults {
  public:
    void Add(bool v);
    void Add(float v);
    void Add(double v);
    void Add(long double v);
    void Add(long long v);
    template <std::integral T>
    requires(!std::same_as<T, bool>) void Add(T v) { Add(static_cast<long long>(v)); }
    void AddMissing(); // a field that is meaningless for this call (printed as nan)

    const std::string& Line() const { return line_; }

  private:
    void Append(const std::string& field);
    std::string line_;
};

struct CalcFunction {
    std::string Name;
    std::vector<std::string> Args;    // parameter names, in order
    std::vector<std::string> Results; // result names, in order
    void (*Evaluate)(const CalcArgs&, CalcResults&) = nullptr;
};

// Every function that `noxsky calc` evaluates, in the order of its help text.
const std::vector<CalcFunction>& CalcFunctions();

// The answer of one call: the result line, or why the line cannot be evaluated.
struct CalcAnswer {
    std::string Line;
    std::optional<CalcError> Error;
};

// Evaluates NAME ARG....
CalcAnswer EvaluateCall(const std::vector<std::string>& words);

// The longest line of input `noxsky calc -` evaluates, in bytes.
constexpr std::size_t kCalcLineLimit = 64 * 1024;

// Reads the next line of `in` (without its newline) into `line`. A line longer than
// kCalcLineLimit is read past to its end without being stored: `line` is then empty and `tooLong`
// true. False at the end of the input (or when reading fails: the stream says which).
bool ReadCalcLine(std::istream& in, std::string& line, bool& tooLong);

// Splits "a b c" into its words.
std::vector<std::string> SplitWords(const std::string& text);

namespace calc_detail {

template <class P>
inline constexpr bool IsOut =
    std::is_lvalue_reference_v<P> && !std::is_const_v<std::remove_reference_t<P>>;

template <auto F, class R, class... P> struct Wrapper {
    using Params = std::tuple<P...>;
    static constexpr std::size_t InputCount = (std::size_t{0} + ... + (IsOut<P> ? 0 : 1));
    static constexpr std::size_t OutputCount =
        (std::size_t{std::is_void_v<R> ? 0 : 1} + ... + (IsOut<P> ? 1 : 0));

    static void Evaluate(const CalcArgs& args, CalcResults& out) {
        std::tuple<std::remove_cvref_t<P>...> values{};
        std::size_t next = 0;
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            (Fill<I>(args, values, next), ...);
        }
        (std::index_sequence_for<P...>{});
        if (args.Failed())
            return;
        if constexpr (std::is_void_v<R>) {
            std::apply(F, values);
        } else {
            out.Add(std::apply(F, values));
        }
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            (Report<I>(values, out), ...);
        }
        (std::index_sequence_for<P...>{});
    }

    template <std::size_t I, class Values>
    static void Fill(const CalcArgs& args, Values& values, std::size_t& next) {
        if constexpr (!IsOut<std::tuple_element_t<I, Params>>) {
            std::get<I>(values) = args.Get<std::tuple_element_t<I, Values>>(next++);
        }
    }

    template <std::size_t I, class Values> static void Report(Values& values, CalcResults& out) {
        if constexpr (IsOut<std::tuple_element_t<I, Params>>) {
            out.Add(std::get<I>(values));
        }
    }
};

template <auto F> struct WrapperOf;
template <class R, class... P, R (*F)(P...)> struct WrapperOf<F> : Wrapper<F, R, P...> {};

} // namespace calc_detail

// A calc entry for a plain function of the engine: the parameters that are not non-const
// references are its arguments, in order; the return value (unless void) and then each non-const
// reference parameter are its results. `args` and `results` name them, separated by spaces.
template <auto F> CalcFunction Plain(std::string name, const char* args, const char* results) {
    using W = calc_detail::WrapperOf<F>;
    CalcFunction f{std::move(name), SplitWords(args), SplitWords(results), &W::Evaluate};
    if (f.Args.size() != W::InputCount || f.Results.size() != W::OutputCount) {
        throw std::logic_error("calc entry " + f.Name + " names the wrong number of fields");
    }
    return f;
}
