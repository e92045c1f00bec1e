// noxsky's option layer: the value parsers word by word, and how a table reads a command line.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "options/options.h"

namespace {

TEST(OptionValues, NumbersAndWholeNumbersFillTheWord) {
    EXPECT_EQ(ParseNumber("-70.4"), -70.4);
    EXPECT_EQ(ParseNumber("1e-40"), 1e-40);
    for (const char* bad :
         {"", "1,2", "12abc", "nan", "inf", "1e400", "--1", "0x10", "0X1p4", " 5", "5 "})
        EXPECT_FALSE(ParseNumber(bad)) << bad;

    EXPECT_EQ(ParseInteger("007"), 7);
    EXPECT_EQ(ParseInteger("123456789"), 123456789);
    for (const char* bad : {"", "-1", "+1", " 1", "1.0", "1234567890"})
        EXPECT_FALSE(ParseInteger(bad)) << bad;
    EXPECT_FALSE(ParseInteger("123", 2));
    // More digits than an int holds: the largest int is read, one more is refused.
    EXPECT_EQ(ParseInteger("2147483647", 12), 2147483647);
    EXPECT_FALSE(ParseInteger("2147483648", 12));
    EXPECT_FALSE(ParseInteger("99999999999", 12));
}

TEST(OptionValues, ListsKeepEmptyParts) {
    using List = std::vector<std::string>;
    EXPECT_EQ(SplitList("", ','), List{});
    EXPECT_EQ(SplitList("a,,b", ','), (List{"a", "", "b"}));
    EXPECT_EQ(SplitList("a,", ','), (List{"a", ""}));
    EXPECT_EQ(ParseNumbers<3>("1,-2,3.5"), (std::array<double, 3>{1, -2, 3.5}));
    for (const char* bad : {"1,2", "1,2,3,", "1,2,3,4", "1,,3", "1,2,x"})
        EXPECT_FALSE(ParseNumbers<3>(bad)) << bad;
}

TEST(OptionValues, DatesAreCalendarDatesWithAFourDigitYear) {
    struct Case {
        const char* text;
        std::optional<CalendarDate> date;
    };
    const Case cases[] = {
        {"2024-02-29", CalendarDate{2024, 2, 29}},
        {"2024-1-5", CalendarDate{2024, 1, 5}},
        {"0001-01-01", CalendarDate{1, 1, 1}},
        {"9999-12-31", CalendarDate{9999, 12, 31}},
        {"2000-02-29", CalendarDate{2000, 2, 29}},
        {"1900-02-29", std::nullopt},
        {"2023-02-29", std::nullopt},
        {"2024-04-31", std::nullopt},
        {"2024-13-01", std::nullopt},
        {"2024-00-10", std::nullopt},
        {"0000-01-01", std::nullopt},
        {"800-01-01", std::nullopt},
        {"12345-01-01", std::nullopt},
        {"2024-001-01", std::nullopt},
        {"2024-01-01-", std::nullopt},
        {"2024/01/01", std::nullopt},
        {"+2024-01-01", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<CalendarDate> date = ParseDate(c.text);
        ASSERT_EQ(date.has_value(), c.date.has_value()) << c.text;
        if (date) {
            EXPECT_EQ(date->Year, c.date->Year) << c.text;
            EXPECT_EQ(date->Month, c.date->Month) << c.text;
            EXPECT_EQ(date->Day, c.date->Day) << c.text;
        }
    }
}

TEST(OptionValues, TimesHaveTwoDigitMinutes) {
    for (const auto& [text, hour, minute] :
         {std::tuple{"7:05", 7, 5}, {"00:00", 0, 0}, {"23:59", 23, 59}}) {
        const std::optional<ClockTime> time = ParseTime(text);
        ASSERT_TRUE(time) << text;
        EXPECT_EQ(time->Hour, hour);
        EXPECT_EQ(time->Minute, minute);
    }
    for (const char* bad : {"24:00", "12:60", "12:5", "012:00", "12:00:00", ":00", "12", "-1:00"})
        EXPECT_FALSE(ParseTime(bad)) << bad;

    const std::optional<PixelSize> size = ParseSize("640x480");
    ASSERT_TRUE(size);
    EXPECT_EQ(size->Width, 640);
    EXPECT_EQ(size->Height, 480);
    for (const char* bad : {"640X480", "x480", "640x", "10", "1x2x3"})
        EXPECT_FALSE(ParseSize(bad)) << bad;
}

// A table of a value option, a flag and the shared place, reading operands into a list.
struct Command {
    std::string value;
    bool flag = false;
    std::optional<ObserverPlace> place;
    std::vector<std::string> operands;
    OptionTable table;

    explicit Command(bool operandsEndOptions = false) {
        table.Options = {{"--value", "V", "a value\nover two lines",
                          [this](const std::string& v) -> OptionRefusal {
                              if (v == "bad")
                                  return "--value refuses 'bad'";
                              value = v;
                              return std::nullopt;
                          }},
                         FlagOption("--flag", flag, "a flag"),
                         PlaceOption(place)};
        table.TakeOperand = [this](const std::string& word) {
            operands.push_back(word);
            return OptionRefusal();
        };
        table.OperandsEndOptions = operandsEndOptions;
    }
    ParseResult Parse(const std::vector<std::string>& words) { return ParseOptions(table, words); }
};

TEST(OptionTable, TakesValuesFlagsAndOperandsInOrder) {
    Command c;
    const ParseResult r = c.Parse({"a", "--value", "-x", "--flag", "-", "--place", "-70.4,-24.6"});
    EXPECT_EQ(r.What, ParseResult::Status::Run);
    EXPECT_EQ(c.value, "-x"); // a value is the next word, whatever it starts with
    EXPECT_TRUE(c.flag);
    EXPECT_EQ(c.operands, (std::vector<std::string>{"a", "-"}));
    ASSERT_TRUE(c.place);
    EXPECT_EQ(c.place->LongitudeDegrees, -70.4);
    EXPECT_EQ(c.place->LatitudeDegrees, -24.6);
}

TEST(OptionTable, AValueCanFollowTheNameAfterAnEqualsSign) {
    Command c;
    const ParseResult r = c.Parse({"--place=-70.4,-24.6", "--value=a=b", "--value=", "--flag"});
    EXPECT_EQ(r.What, ParseResult::Status::Run);
    ASSERT_TRUE(c.place);
    EXPECT_EQ(c.place->LongitudeDegrees, -70.4);
    EXPECT_EQ(c.place->LatitudeDegrees, -24.6);
    EXPECT_EQ(c.value, ""); // the last one given wins; an empty value is a value
    Command d;
    EXPECT_EQ(d.Parse({"--value=a=b"}).What, ParseResult::Status::Run);
    EXPECT_EQ(d.value, "a=b"); // only the first '=' separates
    // '=' inside an operand or a single-dash word is no option syntax.
    Command e;
    EXPECT_EQ(e.Parse({"x=1"}).What, ParseResult::Status::Run);
    EXPECT_EQ(e.operands, (std::vector<std::string>{"x=1"}));
}

TEST(OptionTable, TheFirstRefusedWordStopsTheReading) {
    using Kind = UsageError::Kind;
    struct Case {
        std::vector<std::string> words;
        Kind what;
        const char* word;
        const char* message;
    };
    const Case cases[] = {
        {{"--nope", "--value", "bad"}, Kind::UnknownOption, "--nope", "unknown option '--nope'"},
        {{"--flag", "--value"}, Kind::MissingValue, "--value", "--value needs a value"},
        {{"--value", "bad", "--nope"}, Kind::BadValue, "--value", "--value refuses 'bad'"},
        {{"--place", "200,0"},
         Kind::BadValue,
         "--place",
         "--place: the longitude must lie within -180..180 and the latitude within -90..90 "
         "degrees"},
        {{"--place", "1"}, Kind::BadValue, "--place", "--place wants LON_DEG,LAT_DEG, got '1'"},
        {{"--place=1"}, Kind::BadValue, "--place", "--place wants LON_DEG,LAT_DEG, got '1'"},
        {{"--flag=yes"}, Kind::BadValue, "--flag", "--flag takes no value"},
        {{"--help=1"}, Kind::BadValue, "--help", "--help takes no value"},
        {{"--nope=1"}, Kind::UnknownOption, "--nope", "unknown option '--nope'"},
        {{"--value=bad"}, Kind::BadValue, "--value", "--value refuses 'bad'"},
    };
    for (const Case& c : cases) {
        Command command;
        const ParseResult r = command.Parse(c.words);
        ASSERT_EQ(r.What, ParseResult::Status::Refused) << c.word;
        EXPECT_EQ(r.Error.What, c.what) << c.word;
        EXPECT_EQ(r.Error.Word, c.word);
        EXPECT_EQ(r.Error.Message, c.message);
    }

    OptionTable noOperands;
    const ParseResult r = ParseOptions(noOperands, {"stray"});
    ASSERT_EQ(r.What, ParseResult::Status::Refused);
    EXPECT_EQ(r.Error.What, Kind::BadOperand);
    EXPECT_EQ(r.Error.Message, "unexpected argument 'stray'");
}

TEST(OptionTable, HelpStopsTheReadingWhereItStands) {
    for (const char* help : {"--help", "-h"}) {
        Command c;
        EXPECT_EQ(c.Parse({"--flag", help, "--nope"}).What, ParseResult::Status::Help) << help;
        EXPECT_EQ(c.Parse({"--nope", help}).What, ParseResult::Status::Refused) << help;
    }
    EXPECT_EQ(OptionsHelp(Command().table, 10), "  --value V   a value\n"
                                                "              over two lines\n"
                                                "  --flag      a flag\n");
}

TEST(OptionTable, OperandsCanEndTheOptions) {
    Command c(true);
    EXPECT_EQ(c.Parse({"--flag", "Name", "-1", "--value", "--help"}).What,
              ParseResult::Status::Run);
    EXPECT_TRUE(c.flag);
    EXPECT_EQ(c.operands, (std::vector<std::string>{"Name", "-1", "--value", "--help"}));
    EXPECT_EQ(c.value, "");
}

} // namespace
