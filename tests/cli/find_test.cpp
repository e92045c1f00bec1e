// noxsky find: the spellings people type find their object, a miss suggests names, and the
// place and the view give altitude, azimuth and pixel.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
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

// The IAU's proper names find the stars that the table spells otherwise, in any case and with or
// without diacritics; the table's own names stay the names shown.
TEST(NoxskyFind, TheIauNamesFindTheirStars) {
    struct Case {
        const char* query;
        const char* number;
        const char* shown;
    };
    const Case cases[] = {
        {"Arcturus", "3520", "α Boo, Arctur"},
        {"Betelgeuse", "1380", "α Ori, Betelgeize"},
        {"Procyon", "1939", "α C Mi, Procion"},
        {"Achernar", "321", "α Eri, Arhernar"},
        {"Castor", "1916", "α Gem, Kastor"},
        {"Regulus", "2599", "α Leo, Regul"},
        {"Fomalhaut", "5662", "α Ps A, Fomalgaut"},
        {"Polaris", "495", "α U Mi, Polaris"},
        {"Vega", "4604", "α Lyr, Vega"},
        {"deneb", "5166", "α Cyg, Deneb"},
        {"BÉTELGEUSE", "1380", "α Ori, Betelgeize"},
        {"Rigil Kentaurus", "3602", "α Cen"},
        {"rigilkentaurus", "3602", "α Cen"},
        // Two stars of the table are written α Cru (the other is α Gru) and two β Cen (the
        // other β Cet): the brighter has the name.
        {"Acrux", "3122", "α Cru"},
        {"Hadar", "3482", "β Cen"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = Noxsky({"find", c.query, "--tsv"});
        ASSERT_EQ(run.Status, 0) << c.query << ": " << run.Err;
        const std::vector<std::string> row = DataRow(run.Out);
        ASSERT_GE(row.size(), 3u) << c.query;
        EXPECT_EQ(row[0], c.shown) << c.query;
        EXPECT_EQ(row[2], c.number) << c.query;
    }
    const ProgramRun text = Noxsky({"find", "arcturus"});
    EXPECT_EQ(text.Out.rfind("α Boo, Arctur (star 3520, class 0, spectral letter K, IAU name "
                             "Arcturus)\n",
                             0),
              0u)
        << text.Out;
    // riseset finds by the same names.
    EXPECT_EQ(Noxsky({"riseset", "Fomalhaut", "--date", "2024-01-15", "--place", "0,0"}).Status, 0);
}

// Every name of the list names the star of its HR number, whose designations find prints.
TEST(NoxskyFind, EveryIauNameOfTheListFindsTheStarOfItsNumber) {
    std::ifstream list(IAU_NAMES_FILE);
    ASSERT_TRUE(list) << IAU_NAMES_FILE;
    int names = 0;
    for (std::string line; std::getline(list, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        const std::vector<std::string> f = TsvFields(line);
        ASSERT_EQ(f.size(), 3u) << line;
        const ProgramRun run = Noxsky({"find", f[2]});
        ASSERT_EQ(run.Status, 0) << f[2] << ": " << run.Err;
        EXPECT_NE(run.Out.find("\n  designations HR " + f[0] + ","), std::string::npos)
            << f[2] << ": " << run.Out;
        ++names;
    }
    EXPECT_GT(names, 250);
}

// Any star by a designation of the star index: HR number, Bayer letter in its three forms
// (with the component's digit or without it, for the brighter component), Flamsteed number; and
// the names that the star-name table spells for another star.
TEST(NoxskyFind, FindsStarsByTheirDesignations) {
    struct Case {
        const char* query;
        const char* number;       // the record
        const char* designations; // as find prints them
    };
    const Case cases[] = {
        {"alpha Dra", "3485", "HR 5291, α Dra, 11 Dra"},
        {"alf Dra", "3485", "HR 5291, α Dra, 11 Dra"},
        {"α Dra", "3485", "HR 5291, α Dra, 11 Dra"},
        {"Thuban", "3485", "HR 5291, α Dra, 11 Dra"},
        {"HR 5340", "3520", "HR 5340, α Boo, 16 Boo"},
        {"hr5340", "3520", "HR 5340, α Boo, 16 Boo"},
        {"61 Cyg", "5267", "HR 8085, 61 Cyg"},
        {"Diphda", "146", "HR 188, β Cet, 16 Cet"},
        {"beta Cet", "146", "HR 188, β Cet, 16 Cet"},
        {"Alnair", "5479", "HR 8425, α Gru"},
        {"Tiaki", "5608", "HR 8636, β Gru"},
        {"alpha1 Cen", "3602", "HR 5459, α¹ Cen"},
        {"α¹ Cen", "3602", "HR 5459, α¹ Cen"},
        {"Rigil Kentaurus", "3602", "HR 5459, α¹ Cen"},
        // The table's own spelling still names the table's star.
        {"a C Ma", "1635", "HR 2491, α CMa, 9 CMa"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = Noxsky({"find", c.query});
        ASSERT_EQ(run.Status, 0) << c.query << ": " << run.Err;
        EXPECT_NE(run.Out.find("(star " + std::string(c.number) + ", class"), std::string::npos)
            << c.query << ": " << run.Out;
        EXPECT_NE(run.Out.find("\n  designations " + std::string(c.designations) + "\n"),
                  std::string::npos)
            << c.query << ": " << run.Out;
    }
}

// A query that is no name gets a message that says what is wrong, and a non-zero status.
TEST(NoxskyFind, RefusesRecordNumbersOfAnotherFormAndEmptyQueries) {
    for (const char* query : {"#-5", "#+5", "#-1", "#0", "#5881", "#1e3", "# 5x"}) {
        const ProgramRun run = Noxsky({"find", query});
        EXPECT_EQ(run.Status, 1) << query;
        EXPECT_NE(run.Err.find("is not a record number"), std::string::npos) << run.Err;
    }
    EXPECT_EQ(Noxsky({"find", " #5 "}).Status, 0);
    for (const char* query : {"", "   ", "\t"}) {
        const ProgramRun run = Noxsky({"find", query});
        EXPECT_EQ(run.Status, 2) << query;
        EXPECT_NE(run.Err.find("the QUERY is empty"), std::string::npos) << run.Err;
    }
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

// The nearest names take time that grows with the query: a query of more than 200 characters gets
// none, and its message quotes its first 60 bytes.
TEST(NoxskyFind, AnOverlongQueryNamesNothingAtOnce) {
    const std::string query(120000, 'q');
    const ProgramRun run = Noxsky({"find", query});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err, "noxsky: error: find: nothing is named '" + query.substr(0, 60) +
                           "'... (120000 bytes)\n");
    // Up to 200 characters (here 200 letters of two bytes each) the nearest names are given.
    std::string greek;
    for (int i = 0; i < 200; ++i)
        greek += "\xce\xb1"; // α
    const ProgramRun near = Noxsky({"find", greek});
    EXPECT_NE(near.Err.find("the nearest names"), std::string::npos) << near.Err.substr(0, 200);
    EXPECT_EQ(Noxsky({"find", greek + "\xce\xb1"}).Err.find("the nearest names"),
              std::string::npos);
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

// A word the user gave is quoted by its first 60 bytes, however long it is, and never cut inside a
// character.
TEST(NoxskyProgram, ErrorsQuoteAtMostSixtyBytesOfAWord) {
    const std::string x(100000, 'x');
    std::string greek; // 31 letters of two bytes: the 31st would end past byte 60
    for (int i = 0; i < 31; ++i)
        greek += "\xce\xb1";
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    const Case cases[] = {
        {{x}, "unknown command '" + x.substr(0, 60) + "'... (100000 bytes)\n"},
        {{"scene", "--" + x}, "unknown option '--" + x.substr(0, 58) + "'... (100002 bytes)\n"},
        {{"ephem", "--date", x}, "got '" + x.substr(0, 60) + "'... (100000 bytes)\n"},
        {{"render", "--size", x}, "got '" + x.substr(0, 60) + "'... (100000 bytes)\n"},
        {{"catalogue", x}, "no catalogue '" + x.substr(0, 60) + "'... (100000 bytes) ("},
        {{"render", "--output", "/tmp/" + x + ".png"},
         "cannot write /tmp/" + x.substr(0, 55) + "... (100009 bytes): File name too long\n"},
        {{"calc", "DegToRad", greek}, "'" + greek.substr(0, 60) + "'... (62 bytes) is not"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = Noxsky(c.args);
        const std::string said = run.Err + run.Out;
        EXPECT_NE(said.find(c.says), std::string::npos) << said.substr(0, 300);
        EXPECT_LT(said.size(), 1000u) << c.args[0];
    }
}

// With --tz the date and time are a zone's civil time: the altitude and azimuth of that instant.
TEST(NoxskyFind, AZonesClockIsOneInstant) {
    const ProgramRun zoned = Noxsky("find Vega --place=-74,40.7 --date 2025-07-01 --time 17:00 "
                                    "--tz America/New_York --tsv");
    const ProgramRun utc =
        Noxsky("find Vega --place=-74,40.7 --date 2025-07-01 --time 21:00 --utc --tsv");
    ASSERT_EQ(zoned.Status, 0) << zoned.Err;
    EXPECT_EQ(zoned.Out, utc.Out);
    const ProgramRun text = Noxsky("find Vega --place=-74,40.7 --date 2025-01-01 --time 17:00 "
                                   "--tz America/New_York");
    EXPECT_NE(text.Out.find(" 17:00 America/New_York (EST -05:00), "), std::string::npos)
        << text.Out;
    EXPECT_EQ(Noxsky("find Vega --tz Europe/Berlin --utc").Status, 2);
}

} // namespace
