// `noxsky calc` end to end: the built program, its output lines and its exit status.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/noxsky.h"

namespace {

TEST(NoxskyCalc, EvaluatesEachLineOfStandardInputInOrder) {
    const ProgramRun run = Noxsky("calc -", "Project 0 1 0 0 0\n"
                                            "Project 0 1 0 3.14159 0\n"
                                            "Project 0 1 0 0.5 0.25\n"
                                            "Unproject 0 1 0 0 0\n"
                                            "Unproject 0 1 0 3.2 0\n");
    EXPECT_EQ(run.Out, "1\t0\t0\n"
                       "0\tnan\tnan\n"
                       "1\t-0.54630255699157715\t0.29096058011054993\n"
                       "1\t0\t0\n"
                       "0\tnan\tnan\n");
    EXPECT_EQ(run.Status, 0);
}

TEST(NoxskyCalc, PrintsEachResultInItsOwnType) {
    // Doubles, a float widened exactly, 16-bit integers, and several results per line.
    const ProgramRun run = Noxsky("calc -", "DegToRad 180\n"
                                            "NormalizeDegrees -30\n"
                                            "SplitAngle -12.5\n"
                                            "JoinAngle 12 -30 0\n"
                                            "DayNumber 2000 1 1\n"
                                            "DayOfYear 1900 3 1\n"
                                            "SunPosition 1980 7 27\n"
                                            "HeliocentricPosition 0 0\n");
    EXPECT_EQ(run.Out, "3.1415926535897931\n"
                       "330\n"
                       "-12\t30\t0\n"
                       "-12.5\n"
                       "51544\n"
                       "61\n"
                       "2.2067050933837891\t0.33565056324005127\n"
                       "1.7227763750607143\t0.98331922375295355\t0\n");
    EXPECT_EQ(run.Status, 0);
}

TEST(NoxskyCalc, ArgumentsMustFitTheirParameters) {
    const ProgramRun run = Noxsky("calc -", "DayOfYear 2000 1.5 1\n"
                                            "DayOfYear 2000 256 1\n"
                                            "JoinAngle 40000 0 0\n"
                                            "PlanetPosition 8 2000 1 1\n"
                                            "HeliocentricPosition -1 0\n"
                                            "DayOfYear 2000 2.0 1e1\n"
                                            "SinDeg nan\n"
                                            "SinDeg -inf\n"
                                            "SinDeg 1e309\n"
                                            "DayOfYear 2000 nan 1\n" +
                                                std::string("SinDeg 1\0x\n", 11));
    EXPECT_EQ(run.Out, "error: month: '1.5' is not an integer\n"
                       "error: month: 256 is outside 0..255\n"
                       "error: whole: 40000 is outside -32768..32767\n"
                       "error: planet: 8 is outside 1..7\n"
                       "error: row: -1 is outside 0..7\n"
                       "41\n"
                       "error: x: 'nan' is not a finite number\n"
                       "error: x: '-inf' is not a finite number\n"
                       "error: x: '1e309' is not a finite number\n"
                       "error: month: 'nan' is not a finite number\n"
                       "error: x: '1\\x00x' is not a number\n");
    EXPECT_EQ(run.Status, 2);
}

TEST(NoxskyCalc, DaysBeyondTruncTakeTheIntegerIndefinitePath) {
    // A day Trunc cannot hold counts as the month's day 0 (month 0 starts 31 days before
    // January: 65505 in 16 bits); the sidereal time stays a number; a centre at the pole is out
    // of view.
    const ProgramRun run = Noxsky("calc -", "DayOfYear 2000 0 1e30\n"
                                            "DayOfYear 2000 3 1e30\n"
                                            "SiderealTime 0 2000 0 1e30\n"
                                            "Project 1 0 0 0.1 1.4\n");
    EXPECT_EQ(run.Status, 0) << run.Out << run.Err;
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; (end = run.Out.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(run.Out.substr(at, end - at));
    ASSERT_EQ(lines.size(), 4u) << run.Out;
    EXPECT_EQ(lines[0], "65505");
    EXPECT_EQ(lines[1], "60");
    EXPECT_EQ(lines[2].find("nan"), std::string::npos) << lines[2];
    EXPECT_EQ(lines[3].substr(0, 2), "0\t");
}

TEST(NoxskyCalc, AnErrorLineKeepsTheRunGoingAndTheStatusIsTwo) {
    const ProgramRun run = Noxsky("calc -", "Nowhere 1 2\n"
                                            "Project 0 1 0 0\n"
                                            "Project 0 1 zero 0 0\n"
                                            "\n"
                                            "Project 0 1 0 0 0\n");
    EXPECT_EQ(run.Out, "error: unknown function 'Nowhere' (noxsky calc --help lists them)\n"
                       "error: Project takes 5 arguments (sinDec0 cosDec0 ra0 ra dec), got 4\n"
                       "error: ra0: 'zero' is not a number\n"
                       "error: empty line\n"
                       "1\t0\t0\n");
    EXPECT_EQ(run.Status, 2);
}

// A line is read into memory only up to 64 KiB: a longer one is an error of its own, read past
// without being kept, and a bad word is quoted by its first 60 bytes only.
TEST(NoxskyCalc, AnOverlongLineOrWordIsAnErrorOfItsOwnAndQuotedShort) {
    const std::string word(5000, 'x');
    const ProgramRun run =
        Noxsky("calc -", "Project 0 1 0 0 " + std::string(200000, '7') + "\n" + "Project 0 1 0 0 " +
                             word + "\n" + std::string(65536, ' ') + "\n" + word +
                             "\nProject 0 1 0 0 0\n" + std::string(70000, 'y'));
    EXPECT_EQ(run.Out, "error: the line is longer than 65536 bytes; it is skipped\n"
                       "error: dec: '" +
                           word.substr(0, 60) +
                           "'... (5000 bytes) is not a number\n"
                           "error: empty line\n" // exactly 65536 bytes is still a line
                           "error: unknown function '" +
                           word.substr(0, 60) +
                           "'... (5000 bytes) (noxsky calc --help lists them)\n"
                           "1\t0\t0\n"
                           "error: the line is longer than 65536 bytes; it is skipped\n");
    EXPECT_EQ(run.Status, 2);
}

TEST(NoxskyCalc, EvaluatesOneCallFromItsArguments) {
    EXPECT_EQ(Noxsky("calc Project 0 1 0 0 0").Out, "1\t0\t0\n");
    const ProgramRun bad = Noxsky("calc Project 0 1 0 0 x");
    EXPECT_EQ(bad.Out, "error: dec: 'x' is not a number\n");
    EXPECT_EQ(bad.Status, 2);
}

TEST(NoxskyCalc, HelpListsEveryFunctionWithItsArguments) {
    const ProgramRun run = Noxsky("calc --help");
    EXPECT_EQ(run.Status, 0);
    for (const char* line : {
             "  DegToRad x  ->  r\n",
             "  RadToDeg x  ->  r\n",
             "  TanRad x  ->  r\n",
             "  ArcSin x  ->  r\n",
             "  ArcCos x  ->  r\n",
             "  SinDeg x  ->  r\n",
             "  CosDeg x  ->  r\n",
             "  NormalizeRadians x  ->  r\n",
             "  NormalizeDegrees x  ->  r\n",
             "  QuadrantArcTan Y X  ->  r\n",
             "  SplitAngle x  ->  whole minutes seconds\n",
             "  JoinAngle whole minutes seconds  ->  r\n",
             "  DayNumber year month day  ->  r\n",
             "  DayOfYear year month day  ->  n\n",
             "  SiderealTime ut year month day  ->  r\n",
             "  LocalSiderealTime clock lonHours year month day  ->  r\n",
             "  EclipticToEquatorial eclLon eclLat epochYear  ->  ra dec\n",
             "  EquatorialToHorizontal ra dec lat lst  ->  az alt\n",
             "  HorizontalToEquatorial az alt lat lst  ->  ra dec\n",
             "  SunMeanAnomaly year month day  ->  r\n",
             "  SunLongitude year month day  ->  r\n",
             "  SunPosition year month day  ->  ra dec\n",
             "  MoonPosition year month day  ->  ra dec phase\n",
             "  HeliocentricPosition row d  ->  l r psi\n",
             "  PlanetPosition planet year month day  ->  ra dec\n",
             "  Project sinDec0 cosDec0 ra0 ra dec  ->  visible x y\n",
             "  Unproject sinDec0 cosDec0 ra0 x y  ->  ok ra dec\n",
         }) {
        EXPECT_NE(run.Out.find(line), std::string::npos) << line;
    }
}

TEST(Noxsky, AnUnknownCommandExitsWithStatusTwo) {
    EXPECT_EQ(Noxsky("frobnicate").Status, 2);
    EXPECT_EQ(Noxsky("").Status, 2);
    EXPECT_EQ(Noxsky("--help").Status, 0);
}

} // namespace
