// The option layer of every noxsky command: a command describes its options in a table (name,
// the value it takes or none, its help lines and the handler that takes the value) and reads its
// words with ParseOptions. The options that several commands share (the date, the time and the
// place) are made here, so that they read their values by the same rules everywhere.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "options/option_values.h"

// A handler's answer: nothing when it took the value, otherwise the reason it refused it (one
// line, without the command's prefix).
using OptionRefusal = std::optional<std::string>;

struct Option {
    using Handler = std::function<OptionRefusal(const std::string& value)>;
    Option(std::string name, std::string valueName, std::string help, Handler take)
        : Name(std::move(name)), ValueName(std::move(valueName)), Help(std::move(help)),
          Take(std::move(take)) {}

    std::string Name;      // "--view"
    std::string ValueName; // what the value looks like, "RA_DEG,DEC_DEG,FIELD_DEG"; empty: a flag
    // What the option does, for the command's help; lines after the first are indented under
    // it. Empty: the help does not list the option (another option's entry describes it).
    std::string Help;
    // Takes the value (empty for a flag).
    Handler Take;
    // The entry's left column in the help; empty: the name and the value name.
    std::string HelpLabel;

    bool TakesValue() const { return !ValueName.empty(); }
};

struct OptionTable {
    std::vector<Option> Options;
    // Takes a word that is not an option (a word not starting with '-', or "-" alone); unset,
    // such a word is refused.
    std::function<OptionRefusal(const std::string& word)> TakeOperand;
    // Every word from the first operand on is an operand, even one starting with '-' (the
    // arguments of a calculation may be negative numbers).
    bool OperandsEndOptions = false;
};

// Why the words of a command were refused.
struct UsageError {
    enum class Kind {
        UnknownOption, // a word starting with '-' that names none of the command's options
        MissingValue,  // an option that takes a value was the last word
        BadValue,      // the option's handler refused its value
        BadOperand,    // the operand handler refused a word, or the command takes none
    };
    Kind What = Kind::UnknownOption;
    // The word at fault: the option's name for a missing or refused value.
    std::string Word;
    // One line without the command's prefix, such as "--view needs a value".
    std::string Message;
};

struct ParseResult {
    enum class Status {
        Run,     // every word was taken: the command goes on
        Help,    // --help or -h came before any error: the command prints its help
        Refused, // `Error` says why
    };
    Status What = Status::Run;
    UsageError Error;
};

// Reads `words` (those after the command's name) in order. "--help" and "-h" are options of
// every command and stop the reading; an option that takes a value takes the rest of its word
// after '=' ("--place=-70.4,-24.6") or else the next word, whatever it is ("--place -70.4,-24.6");
// a flag given a value is refused; the first word refused stops the reading.
ParseResult ParseOptions(const OptionTable& table, const std::vector<std::string>& words);

// The help entries of the table's options in table order, one "  LABEL  HELP" a line with the
// labels padded to `labelWidth`.
std::string OptionsHelp(const OptionTable& table, int labelWidth);

// A flag that sets `flag`.
Option FlagOption(std::string name, bool& flag, std::string help = {});

// The place of an observer, degrees east and north.
struct ObserverPlace {
    double LongitudeDegrees = 0; // -180..180
    double LatitudeDegrees = 0;  // -90..90
};

// --date YYYY-MM-DD, --time HH:MM and --place LON_DEG,LAT_DEG, each setting its value.
Option DateOption(std::optional<CalendarDate>& date, std::string help = {});
Option TimeOption(std::optional<ClockTime>& time, std::string help = {});
Option PlaceOption(std::optional<ObserverPlace>& place, std::string help = {});
