#include "options/options.h"

#include <cmath>

namespace {

bool IsOption(const std::string& word) {
    return word.size() > 1 && word[0] == '-';
}

const Option* FindOption(const OptionTable& table, const std::string& name) {
    for (const Option& option : table.Options)
        if (option.Name == name)
            return &option;
    return nullptr;
}

ParseResult Refuse(UsageError::Kind what, std::string word, std::string message) {
    return {ParseResult::Status::Refused, UsageError{what, std::move(word), std::move(message)}};
}

} // namespace

ParseResult ParseOptions(const OptionTable& table, const std::vector<std::string>& words) {
    bool operandsOnly = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (operandsOnly || !IsOption(word)) {
            OptionRefusal refusal = table.TakeOperand
                                        ? table.TakeOperand(word)
                                        : OptionRefusal("unexpected argument " + QuoteWord(word));
            if (refusal)
                return Refuse(UsageError::Kind::BadOperand, word, std::move(*refusal));
            operandsOnly = table.OperandsEndOptions;
            continue;
        }
        // "--name=value" gives the value in the same word.
        const std::size_t equals = word.rfind("--", 0) == 0 ? word.find('=') : std::string::npos;
        const std::string name = word.substr(0, equals);
        if (name == "--help" || name == "-h") {
            if (equals != std::string::npos)
                return Refuse(UsageError::Kind::BadValue, name, name + " takes no value");
            return {ParseResult::Status::Help, {}};
        }
        const Option* option = FindOption(table, name);
        if (option == nullptr)
            return Refuse(UsageError::Kind::UnknownOption, name,
                          "unknown option " + QuoteWord(name));
        std::string value;
        if (equals != std::string::npos) {
            if (!option->TakesValue())
                return Refuse(UsageError::Kind::BadValue, name, name + " takes no value");
            value = word.substr(equals + 1);
        } else if (option->TakesValue()) {
            if (i + 1 >= words.size())
                return Refuse(UsageError::Kind::MissingValue, name, name + " needs a value");
            value = words[++i];
        }
        if (OptionRefusal refusal = option->Take(value))
            return Refuse(UsageError::Kind::BadValue, name, std::move(*refusal));
    }
    return {};
}

std::string OptionsHelp(const OptionTable& table, int labelWidth) {
    const std::string indent(std::size_t(labelWidth) + 4, ' ');
    std::string help;
    for (const Option& option : table.Options) {
        if (option.Help.empty())
            continue;
        std::string label = option.HelpLabel;
        if (label.empty())
            label = option.TakesValue() ? option.Name + " " + option.ValueName : option.Name;
        if (label.size() < std::size_t(labelWidth))
            label.resize(std::size_t(labelWidth), ' ');
        help += "  " + label + "  ";
        for (char c : option.Help)
            help += c == '\n' ? "\n" + indent : std::string(1, c);
        help += '\n';
    }
    return help;
}

Option FlagOption(std::string name, bool& flag, std::string help) {
    return {std::move(name), "", std::move(help), [&flag](const std::string&) {
                flag = true;
                return OptionRefusal();
            }};
}

Option DateOption(std::optional<CalendarDate>& date, std::string help) {
    return {"--date", "YYYY-MM-DD", std::move(help), [&date](const std::string& value) {
                const std::optional<CalendarDate> read = ParseDate(value);
                if (!read)
                    return OptionRefusal("--date wants a calendar date YYYY-MM-DD, got " +
                                         QuoteWord(value));
                date = read;
                return OptionRefusal();
            }};
}

Option TimeOption(std::optional<ClockTime>& time, std::string help) {
    return {"--time", "HH:MM", std::move(help), [&time](const std::string& value) {
                const std::optional<ClockTime> read = ParseTime(value);
                if (!read)
                    return OptionRefusal("--time wants HH:MM (00:00..23:59), got " +
                                         QuoteWord(value));
                time = read;
                return OptionRefusal();
            }};
}

Option PlaceOption(std::optional<ObserverPlace>& place, std::string help) {
    return {"--place", "LON_DEG,LAT_DEG", std::move(help),
            [&place](const std::string& value) -> OptionRefusal {
                const auto numbers = ParseNumbers<2>(value);
                if (!numbers)
                    return "--place wants LON_DEG,LAT_DEG, got " + QuoteWord(value);
                if (std::fabs((*numbers)[0]) > 180.0 || std::fabs((*numbers)[1]) > 90.0)
                    return "--place: the longitude must lie within -180..180 and the latitude "
                           "within -90..90 degrees";
                place = ObserverPlace{(*numbers)[0], (*numbers)[1]};
                return std::nullopt;
            }};
}
