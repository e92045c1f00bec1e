// `noxsky catalogue` end to end: the built program lists the records it carries.
#include <cstdio>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

struct NoxskyRun {
    std::vector<std::string> Lines;
    int Status = -1;
};

NoxskyRun Noxsky(const std::string& args) {
    const std::string command = std::string("'") + NOXSKY_PATH + "' " + args + " 2>/dev/null";
    NoxskyRun run;
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
            out.append(buffer, n);
        }
        const int status = pclose(pipe);
        run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        run.Lines.push_back(line);
    }
    return run;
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
        const NoxskyRun run = Noxsky(c.args);
        EXPECT_EQ(run.Status, 0);
        ASSERT_EQ(run.Lines.size(), c.records + 1);
        EXPECT_EQ(run.Lines[0].rfind("number\t", 0), 0u) << run.Lines[0];
        EXPECT_EQ(run.Lines[c.line], c.text);
    }
}

TEST(NoxskyCatalogue, ReadableListShowsDegreesAndTheName) {
    const NoxskyRun run = Noxsky("catalogue stars");
    ASSERT_EQ(run.Lines.size(), 5880u);
    EXPECT_EQ(
        run.Lines[494],
        " 495  2.530196 h 0.662403643 +89.264091\xC2\xB0 +1.557952285  2   F  @a U Mi, Polaris");
}

TEST(NoxskyCatalogue, RefusesAMissingOrUnknownCatalogue) {
    for (const char* args : {"catalogue", "catalogue planets", "catalogue stars --csv"}) {
        SCOPED_TRACE(args);
        const NoxskyRun run = Noxsky(args);
        EXPECT_EQ(run.Status, 2);
        EXPECT_TRUE(run.Lines.empty());
    }
}

} // namespace
