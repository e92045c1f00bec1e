// noxsky find: the spellings people type find their object, a miss suggests names, and the
// place and the view give altitude, azimuth and pixel.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/noxsky.h"

namespace {

// The fields of the data row (the second line) of a --tsv answer.
std::vector<std::string> DataRow(const std::string& out) {
    std::istringstream lines(out);
    std::string header, row;
    std::getline(lines, header);
    std::getline(lines, row);
    std::vector<std::string> fields;
    std::istringstream cells(row);
    for (std::string cell; std::getline(cells, cell, '\t');)
        fields.push_back(cell);
    return fields;
}

TEST(NoxskyFind, EverySpellingFindsItsObject) {
    struct Case {
        const char* query;
        const char* kind;
        const char* number;
    };
    const Case cases[] = {
        {"Sirius", "star", "1635"},      {"alpha CMa", "star", "1635"},
        {"α C Ma", "star", "1635"},      {"a C Ma", "star", "1635"},
        {"#1635", "star", "1635"},       {"SIRIUS", "star", "1635"},
        {"Alpha Lyr", "star", "4604"},   {"Vega", "star", "4604"},
        {"polaris", "star", "495"},      {"M 31", "deep-sky", "31"},
        {"m31", "deep-sky", "31"},       {"NGC 224", "deep-sky", "31"},
        {"Andromeda", "deep-sky", "31"}, {"Mars", "planet", "3"},
        {"neptune", "planet", "7"},      {"Sun", "sun", "0"},
        {"moon", "moon", "0"},
    };
    int checked = 0;
    for (const Case& c : cases) {
        const ProgramRun run = Noxsky({"find", c.query, "--tsv", "--date", "2024-01-15"});
        ASSERT_EQ(run.Status, 0) << c.query << ": " << run.Err;
        const std::vector<std::string> row = DataRow(run.Out);
        ASSERT_GE(row.size(), 5u) << c.query;
        EXPECT_EQ(row[1], c.kind) << c.query;
        EXPECT_EQ(row[2], c.number) << c.query;
        ++checked;
    }
    EXPECT_EQ(checked, int(std::size(cases)));
    EXPECT_EQ(DataRow(Noxsky({"find", "Sirius", "--tsv"}).Out)[0], "α C Ma, Sirius");
}

TEST(NoxskyFind, AMissNamesTheNearestAndExitsWithOne) {
    const ProgramRun run = Noxsky({"find", "Siriuss"});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Out, "");
    EXPECT_NE(run.Err.find("nothing is named 'Siriuss'"), std::string::npos) << run.Err;
    EXPECT_NE(run.Err.find("\"α C Ma, Sirius\""), std::string::npos) << run.Err;
    // A record number is a star's, never a bare number.
    EXPECT_EQ(Noxsky({"find", "1635"}).Status, 1);
    EXPECT_EQ(Noxsky({"find", "#9999"}).Status, 1);
    // Usage errors are status 2.
    EXPECT_EQ(Noxsky(std::vector<std::string>{"find"}).Status, 2);
    EXPECT_EQ(Noxsky({"find", "Vega", "Deneb"}).Status, 2);
    EXPECT_EQ(Noxsky({"find", "Vega", "--view", "0,0,90"}).Status, 2);
}

TEST(NoxskyFind, APlaceGivesAltitudeAndAzimuthAndAViewThePixel) {
    // Vega from St Petersburg on a summer evening, near the meridian high in the south
    // (a peer that precesses the position gives altitude 68.856, azimuth 183.174 degrees).
    const ProgramRun run =
        Noxsky({"find", "Vega", "--tsv", "--place", "30.5,59.93", "--date", "2024-08-01", "--time",
                "22:00", "--view", "280,38,20", "--size", "640x480"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    const std::vector<std::string> row = DataRow(run.Out);
    ASSERT_EQ(row.size(), 10u) << run.Out;
    EXPECT_NEAR(std::stod(row[5]), 68.856, 0.5);
    EXPECT_NEAR(std::stod(row[6]), 183.174, 0.5);
    EXPECT_EQ(row[7], "1");
    // 20 degrees of field over 320 pixels: Vega, 0.9 degrees of right ascension west and 0.8 of
    // declination north of the centre, stands right of and above the middle.
    EXPECT_GT(std::stoi(row[8]), 320);
    EXPECT_LT(std::stoi(row[9]), 240);

    const ProgramRun away = Noxsky({"find", "Vega", "--tsv", "--view", "100,-40,10"});
    ASSERT_EQ(away.Status, 0) << away.Err;
    const std::vector<std::string> out = DataRow(away.Out);
    ASSERT_EQ(out.size(), 8u) << away.Out;
    EXPECT_EQ(out[5], "0");
    EXPECT_EQ(out[6], "-");
}

} // namespace

namespace {

TEST(NoxskyProgram, SaysItsVersionAndItsCommands) {
    const ProgramRun version = Noxsky("--version");
    EXPECT_EQ(version.Status, 0);
    EXPECT_EQ(version.Out, "noxsky " NOXTEL_VERSION_TEXT "\n");
    const ProgramRun help = Noxsky("--help");
    EXPECT_EQ(help.Status, 0);
    for (const char* command : {"calc", "catalogue", "ephem", "find", "render", "riseset", "scene"})
        EXPECT_NE(help.Out.find(std::string("  ") + command + " "), std::string::npos) << command;
}

} // namespace

namespace {

// Every command reports in one form on standard error: status 2 for what it does not understand,
// 1 for what it cannot do.
TEST(NoxskyProgram, ErrorsHaveOneFormAndTheirStatus) {
    struct Case {
        const char* args;
        int status;
        const char* starts;
    };
    const Case cases[] = {
        {"frobnicate", 2, "noxsky: error: unknown command 'frobnicate'"},
        {"calc --frob", 2, "noxsky: error: calc: unknown option '--frob'"},
        {"catalogue planets", 2, "noxsky: error: catalogue: no catalogue 'planets'"},
        {"ephem --date 2024-13-01 --time 00:00", 2, "noxsky: error: ephem: --date"},
        {"scene --view=0,0,90", 2, "noxsky: error: scene: --view"},
        {"render --output", 2, "noxsky: error: render: --output needs a value"},
        {"render --output /no/such/folder/sky.png", 1, "noxsky: error: render: cannot write"},
        {"find Siriuss", 1, "noxsky: error: find: nothing is named 'Siriuss'"},
        {"riseset Sun --place 0,0", 2, "noxsky: error: riseset: --date is required"},
    };
    int checked = 0;
    for (const Case& c : cases) {
        const ProgramRun run = Noxsky(c.args);
        EXPECT_EQ(run.Status, c.status) << c.args;
        EXPECT_EQ(run.Err.rfind(c.starts, 0), 0u) << c.args << ": " << run.Err;
        EXPECT_EQ(run.Out, "") << c.args;
        ++checked;
    }
    EXPECT_EQ(checked, int(std::size(cases)));
}

} // namespace
