// The help compiler: what a source turns into (read back with the viewer's reader), every fault
// it reports with its file and line, and the command line with its atomic write.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/help/help_file.h"
#include "tests/support/run_program.h"
#include "tools/help_compiler.h"

namespace {

HelpFile CompileAndRead(const std::string& text) {
    helpc::Result result = helpc::Compile({{"a.help", text}});
    EXPECT_TRUE(result.errors.empty()) << result.errors.front();
    std::string error;
    std::optional<HelpFile> file = ParseHelpFile(result.bytes, &error);
    EXPECT_TRUE(file) << error;
    return file ? *file : HelpFile{};
}

TEST(HelpCompiler, TopicsBlocksRunsAndKeywordsReadBack) {
    HelpFile f = CompileAndRead("# a comment\n"
                                "@topic other Other things\n"
                                "@keywords zebra; Apple\n"
                                "Some   text\n"
                                "  on two lines with **strong words** and \\*stars\\*.\n"
                                "\n"
                                "== A heading\n"
                                "- first [[back   home|index]]\n"
                                "  still the first\n"
                                "- second `Nox  A =13h` done\n"
                                "@topic index The index\n"
                                "@context 103\n"
                                "@keywords banana\n"
                                "See [[the other|other]]. Degrees: 30° – “quoted”.\n");
    ASSERT_EQ(f.topics.size(), 2u);
    EXPECT_EQ(f.index, 1);
    EXPECT_EQ(f.Find("index"), 1);
    EXPECT_EQ(f.FindContext(103), 1);
    EXPECT_EQ(f.FindContext(7), -1);
    const HelpTopic& other = f.topics[0];
    EXPECT_EQ(other.title, "Other things");
    EXPECT_EQ(other.context, 0u);
    ASSERT_EQ(other.blocks.size(), 4u);

    const HelpBlock& p = other.blocks[0];
    EXPECT_EQ(p.kind, HelpBlock::Paragraph);
    ASSERT_EQ(p.runs.size(), 3u);
    EXPECT_EQ(p.runs[0].kind, HelpRun::Plain);
    EXPECT_EQ(p.runs[0].text, "Some text on two lines with "); // blanks collapsed, lines joined
    EXPECT_EQ(p.runs[1].kind, HelpRun::Strong);
    EXPECT_EQ(p.runs[1].text, "strong words");
    EXPECT_EQ(p.runs[2].text, " and *stars*.");

    EXPECT_EQ(other.blocks[1].kind, HelpBlock::Heading);
    EXPECT_EQ(other.blocks[1].runs[0].text, "A heading");

    const HelpBlock& first = other.blocks[2];
    EXPECT_EQ(first.kind, HelpBlock::Bullet);
    ASSERT_EQ(first.runs.size(), 3u);
    EXPECT_EQ(first.runs[1].kind, HelpRun::Link);
    EXPECT_EQ(first.runs[1].text, "back home");
    EXPECT_EQ(first.runs[1].target, 1); // links are resolved to topic numbers
    EXPECT_EQ(first.runs[2].text, " still the first");

    const HelpBlock& second = other.blocks[3];
    ASSERT_EQ(second.runs.size(), 3u);
    EXPECT_EQ(second.runs[1].kind, HelpRun::Code);
    EXPECT_EQ(second.runs[1].text, "Nox  A =13h"); // code keeps its blanks

    // UTF-8 in, Windows-1252 out.
    EXPECT_EQ(f.topics[1].blocks[0].runs[2].text, ". Degrees: 30\xB0 \x96 \x93quoted\x94.");

    ASSERT_EQ(f.keywords.size(), 3u); // sorted without regard to case
    EXPECT_EQ(f.keywords[0].word, "Apple");
    EXPECT_EQ(f.keywords[1].word, "banana");
    EXPECT_EQ(f.keywords[1].topic, 1);
    EXPECT_EQ(f.keywords[2].word, "zebra");
    EXPECT_EQ(f.keywords[2].topic, 0);
}

struct FaultCase {
    const char* name;
    const char* source; // a.help; b.help is always "@topic index Index\nText.\n"
    const char* expected;
};

class HelpCompilerFaults : public testing::TestWithParam<FaultCase> {};

TEST_P(HelpCompilerFaults, AreReportedWithFileAndLine) {
    const FaultCase& c = GetParam();
    helpc::Result r =
        helpc::Compile({{"a.help", c.source}, {"b.help", "@topic index Index\nText.\n"}});
    EXPECT_TRUE(r.bytes.empty());
    std::string all;
    for (const std::string& e : r.errors)
        all += e + "\n";
    EXPECT_NE(all.find(c.expected), std::string::npos) << all;
}

INSTANTIATE_TEST_SUITE_P(
    Table, HelpCompilerFaults,
    testing::Values(
        FaultCase{"TextBeforeTopic", "Hello\n", "a.help:1: text before the first '@topic'"},
        FaultCase{"DirectiveBeforeTopic", "@keywords x\n", "a.help:1: '@keywords' before"},
        FaultCase{"UnknownDirective", "@topic a A\n@title B\nx\n",
                  "a.help:2: unknown directive '@title'"},
        FaultCase{"BadId", "@topic Big A\nx\n", "a.help:1: 'Big' is no topic id"},
        FaultCase{"MissingTitle", "@topic a\nx\n", "a.help:1: the topic 'a' has no title"},
        FaultCase{"TakenId", "@topic a A\nx\n@topic a B\ny\n",
                  "a.help:3: the topic id 'a' is taken (a.help:1)"},
        FaultCase{"TakenAcrossFiles", "@topic index Again\nx\n", "b.help:1: the topic id 'index'"},
        FaultCase{"EmptyTopic", "@topic a A\n\n", "a.help:1: the topic 'a' has no text"},
        FaultCase{"BadContext", "@topic a A\n@context 0\nx\n", "a.help:2: '0' is no context"},
        FaultCase{"ContextNotNumber", "@topic a A\n@context 12x\nx\n", "a.help:2: '12x'"},
        FaultCase{"SecondContext", "@topic a A\n@context 5\n@context 6\nx\n",
                  "a.help:3: the topic 'a' has a context number already"},
        FaultCase{"TakenContext", "@topic a A\n@context 5\nx\n@topic b B\n@context 5\ny\n",
                  "a.help:5: the context number 5 is taken by the topic 'a'"},
        FaultCase{"EmptyKeyword", "@topic a A\n@keywords x;;y\nz\n", "a.help:2: an empty keyword"},
        FaultCase{"LinkWithoutBar", "@topic a A\nsee [[index]]\n", "a.help:2: the link [[index]]"},
        FaultCase{"LinkWithoutText", "@topic a A\nsee [[ |index]]\n", "a.help:2: the link to"},
        FaultCase{"LinkToNowhere", "@topic a A\nfirst line\nsee [[it|nowhere]]\n",
                  "a.help:3: the link 'it' leads to no topic: there is no 'nowhere'"},
        FaultCase{"UnclosedLink", "@topic a A\nsee [[it|index\n", "a.help:2: a link '[['"},
        FaultCase{"UnclosedStrong", "@topic a A\nline\nsome **bold\n",
                  "a.help:3: '**' opens strong text"},
        FaultCase{"CodeAcrossLines", "@topic a A\nsome `code\nmore` text\n",
                  "a.help:2: a '`' without its closing"},
        FaultCase{"TrailingBackslash", "@topic a A\nends \\\n", "a.help:2: a backslash"},
        FaultCase{"NotWindows1252", "@topic a A\nprime \xE2\x80\xB2 here\n",
                  "a.help:2: the line holds the character U+2032"},
        FaultCase{"NotUtf8", "@topic a A\nbad \xFF byte\n", "a.help:2: the line holds bytes that"},
        FaultCase{"ControlCharacter", "@topic a A\nbell \x07\n",
                  "a.help:2: the line holds a control"},
        FaultCase{"EmptyHeading", "@topic a A\n==\n", "a.help:2: a heading '==' without text"}),
    [](const testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

TEST(HelpCompiler, NeedsAnIndexTopic) {
    helpc::Result r = helpc::Compile({{"a.help", "@topic a A\nx\n"}});
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0], "a.help: no topic has the id 'index' (the viewer opens it first)");
    EXPECT_TRUE(helpc::Compile({{"a.help", ""}}).errors.at(0).find("no topics") !=
                std::string::npos);
}

TEST(HelpCompiler, ReportsEveryFaultAtOnce) {
    helpc::Result r =
        helpc::Compile({{"a.help", "@topic index I\n[[x|y]]\n@bad\n@topic index J\nz\n"}});
    EXPECT_EQ(r.errors.size(), 3u);
}

// ---- The program ----

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteAll(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

class HelpCompilerProgram : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("noxhelpc-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

TEST_F(HelpCompilerProgram, WritesTheFileAndKeepsTheOldOneOnBadInput) {
    WriteAll(dir_ / "good.help", "@topic index Index\nHello.\n");
    WriteAll(dir_ / "bad.help", "@topic index Index\nSee [[it|gone]].\n");
    std::string out = (dir_ / "out.hlp").string();

    ProgramRun good = RunProgram(NOX_MAKE_HELP, {"--output", out, (dir_ / "good.help").string()});
    EXPECT_EQ(good.Status, 0) << good.Err;
    std::string written = ReadAll(out);
    std::string error;
    EXPECT_TRUE(ParseHelpFile(written, &error)) << error;

    ProgramRun bad = RunProgram(NOX_MAKE_HELP, {"--output", out, (dir_ / "bad.help").string()});
    EXPECT_EQ(bad.Status, 1);
    EXPECT_NE(bad.Err.find("bad.help:2: the link 'it' leads to no topic"), std::string::npos)
        << bad.Err;
    EXPECT_EQ(ReadAll(out), written); // the previous file stays as it was
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir_))
        ++files;
    EXPECT_EQ(files, 3); // no temporary file is left behind
}

TEST_F(HelpCompilerProgram, RefusesAWrongCommandLineAndAnUnreadableSource) {
    EXPECT_EQ(RunProgram(NOX_MAKE_HELP, {}).Status, 2);
    EXPECT_EQ(RunProgram(NOX_MAKE_HELP, {"--output", (dir_ / "x.hlp").string()}).Status, 2);
    EXPECT_EQ(RunProgram(NOX_MAKE_HELP, {"--verbose", "--output", "x", "y"}).Status, 2);
    ProgramRun missing =
        RunProgram(NOX_MAKE_HELP, {"--output", (dir_ / "x.hlp").string(), "/no/such.help"});
    EXPECT_EQ(missing.Status, 1);
    EXPECT_NE(missing.Err.find("/no/such.help: cannot be read"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "x.hlp"));
}

TEST_F(HelpCompilerProgram, CannotWriteIntoAMissingFolder) {
    WriteAll(dir_ / "good.help", "@topic index Index\nHello.\n");
    ProgramRun r = RunProgram(NOX_MAKE_HELP, {"--output", (dir_ / "no" / "out.hlp").string(),
                                              (dir_ / "good.help").string()});
    EXPECT_EQ(r.Status, 1);
    EXPECT_NE(r.Err.find("cannot create"), std::string::npos) << r.Err;
}

} // namespace
