// `noxsky catalogue` end to end: the built program lists the records it carries.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/noxsky.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(NoxskyCatalogue, TabSeparatedListsHaveAHeaderAndEveryRecord) {
    struct Case {
        const char* args;
        std::size_t records;
        std::size_t line; // a telling line, counted from the header (0)
        const char* text;
    };
    const Case cases[] = {
        {"catalogue stars --tsv", 5880, 1635,
         "1635\t6.752464\t1.76779103\t-16.716108\t-0.291751117\t0\tA\t@a C Ma, Sirius"},
        {"catalogue deepsky --tsv", 169, 154,
         "154\t5.393053\t1.41189802\t-69.756100\t-1.21747363\t0.90\tI\t"},
        {"catalogue names --tsv", 98, 98, "5689\t@a Peg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const ProgramRun run = Noxsky(c.args);
        EXPECT_EQ(run.Status, 0);
        const std::vector<std::string> lines = Lines(run.Out);
        ASSERT_EQ(lines.size(), c.records + 1);
        EXPECT_EQ(lines[0].rfind("number\t", 0), 0u) << lines[0];
        EXPECT_EQ(lines[c.line], c.text);
    }
}

TEST(NoxskyCatalogue, ReadableListShowsDegreesAndTheName) {
    const std::vector<std::string> lines = Lines(Noxsky("catalogue stars").Out);
    ASSERT_EQ(lines.size(), 5880u);
    EXPECT_EQ(
        lines[494],
        " 495  2.530196 h 0.662403643 +89.264091\xC2\xB0 +1.557952285  2   F  @a U Mi, Polaris");
}

TEST(NoxskyCatalogue, RefusesAMissingOrUnknownCatalogue) {
    for (const char* args : {"catalogue", "catalogue planets", "catalogue stars --csv"}) {
        SCOPED_TRACE(args);
        const ProgramRun run = Noxsky(args);
        EXPECT_EQ(run.Status, 2);
        EXPECT_TRUE(run.Out.empty());
        EXPECT_NE(run.Err.find("usage: noxsky catalogue"), std::string::npos) << run.Err;
    }
}

} // namespace
