// The table writer of noxsky's commands: the same columns and rows as text and as TSV.
#include <gtest/gtest.h>

#include "cli/table.h"

namespace {

Table Bodies() {
    Table t({TableColumn("body", "Body", 6).After(""), TableColumn("ra_rad", "RA", 9),
             TableColumn("phase").TsvOnly(), TableColumn()});
    t.AddRow({"Sun", {"1.5", "6h 00m"}, "", ""});
    t.AddRow({"Moon", {"0.25", "0h 57m"}, "0.5", "half"});
    return t;
}

TEST(Table, TsvHasTheNamedColumnsUnderTheirNamesWithEveryCellAsItIs) {
    EXPECT_EQ(Bodies().Tsv(), "body\tra_rad\tphase\n"
                              "Sun\t1.5\t\n"
                              "Moon\t0.25\t0.5\n");
}

TEST(Table, TextPadsHeadingsAndCellsAndEndsEachLineAtItsLastCell) {
    Table t = Bodies();
    t.TextBefore = {"2024-03-20"};
    t.TextAfter = {"Times are universal."};
    EXPECT_EQ(t.Text(), "2024-03-20\n"
                        "Body    RA       \n"
                        "Sun     6h 00m   \n"
                        "Moon    0h 57m     half\n"
                        "Times are universal.\n");
}

TEST(Table, TextCountsCharactersNotBytesAndAlignsRight) {
    Table t({TableColumn("n", "", 4).AlignRight().After(""), TableColumn("dec", "", 5)});
    t.AddRow({"7", "+5°"});
    t.AddRow({"12345", "-10°5"});
    EXPECT_EQ(t.Text(), "   7  +5°  \n"
                        "12345  -10°5\n");
}

TEST(Table, ATableOfTsvColumnsOnlyIsWrittenAsItsLinesInText) {
    Table t({TableColumn("name").TsvOnly(), TableColumn("kind").TsvOnly()});
    t.AddRow({"Vega", "star"});
    t.TextBefore = {"Vega (star)"};
    EXPECT_EQ(t.Text(), "Vega (star)\n");
    EXPECT_EQ(t.Tsv(), "name\tkind\nVega\tstar\n");
}

TEST(Format, PrintsIntoAStringOfAnyLength) {
    EXPECT_EQ(Format("%04d-%s", 7, "x"), "0007-x");
    EXPECT_EQ(Format("%s", std::string(500, 'a').c_str()).size(), 500u);
    EXPECT_EQ(Format("%s", ""), "");
}

} // namespace
