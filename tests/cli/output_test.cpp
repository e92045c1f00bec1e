// noxsky's outputs end to end: a write or read that fails is exit status 1 with the reason on
// standard error, and a file is replaced whole or left as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/noxsky.h"

namespace {

// noxsky with `args`, through the shell for `redirect` (and any `setup` before it, such as a
// ulimit).
ProgramRun NoxskyRedirected(const std::string& args, const std::string& redirect,
                            const std::string& setup = "", const std::string& input = "") {
    std::vector<std::string> argv = {"-c", setup + " exec \"$0\" \"$@\" " + redirect, NOXSKY_PATH};
    for (const std::string& word : Words(args))
        argv.push_back(word);
    return RunProgram("/bin/sh", argv, input);
}

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(NoxskyOutput, AStandardOutputThatCannotBeWrittenIsAFailure) {
    for (const char* args :
         {"scene", "catalogue stars", "catalogue names --tsv",
          "ephem --date 2000-01-01 --time 00:00", "calc DegToRad 1", "calc --help", "--help"}) {
        SCOPED_TRACE(args);
        const ProgramRun full = NoxskyRedirected(args, "> /dev/full");
        EXPECT_EQ(full.Status, 1);
        EXPECT_NE(full.Err.find("cannot write standard output: No space left on device"),
                  std::string::npos)
            << full.Err;
    }
    // Past the file size limit, half way through a long listing.
    const std::string path = testing::TempDir() + "noxsky_output_" + std::to_string(getpid());
    const ProgramRun limited =
        NoxskyRedirected("catalogue stars", "> '" + path + "'", "ulimit -f 4;");
    std::remove(path.c_str());
    EXPECT_EQ(limited.Status, 1);
    EXPECT_NE(
        limited.Err.find("noxsky: error: catalogue: cannot write standard output: File too large"),
        std::string::npos)
        << limited.Err;
}

TEST(NoxskyOutput, CalcStopsAtAnOutputOrInputError) {
    std::string lines;
    for (int i = 0; i < 100000; ++i)
        lines += "DegToRad 1\n";
    const ProgramRun full = NoxskyRedirected("calc -", "> /dev/full", "", lines);
    EXPECT_EQ(full.Status, 1);
    EXPECT_EQ(full.Err,
              "noxsky: error: calc: cannot write standard output: No space left on device\n");
    const ProgramRun folder = NoxskyRedirected("calc -", "< /");
    EXPECT_EQ(folder.Status, 1);
    EXPECT_EQ(folder.Err, "noxsky: error: calc: cannot read standard input: Is a directory\n");
}

TEST(NoxskyOutput, RenderReplacesTheFileWholeOrNotAtAll) {
    std::string pattern = testing::TempDir() + "noxsky_render_XXXXXX";
    const std::string folder = mkdtemp(pattern.data());
    const std::string png = folder + "/sky.png";
    { std::ofstream(png) << "old picture"; }
    const std::string render = "render --size 320x200 --layers all --output ";
    // Past the size limit: the old file stays, and nothing else is left in the folder.
    const ProgramRun limited = NoxskyRedirected(render + png, "", "ulimit -f 4;");
    EXPECT_EQ(limited.Status, 1);
    EXPECT_EQ(limited.Err, "noxsky: error: render: cannot write " + png + ": File too large\n");
    EXPECT_EQ(Contents(png), "old picture");
    // A device is written in place, never replaced.
    const ProgramRun full = Noxsky(Words(render + "/dev/full"));
    EXPECT_EQ(full.Status, 1);
    EXPECT_EQ(full.Err, "noxsky: error: render: cannot write /dev/full: No space left on device\n");
    struct stat info {};
    ASSERT_EQ(stat("/dev/full", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
    const ProgramRun missing = Noxsky(Words(render + folder + "/no/sky.png"));
    EXPECT_EQ(missing.Status, 1);
    EXPECT_EQ(missing.Err, "noxsky: error: render: cannot write " + folder +
                               "/no/sky.png: No such file or directory\n");
    // And a good run replaces it.
    const ProgramRun good = Noxsky(Words(render + png));
    EXPECT_EQ(good.Status, 0) << good.Err;
    EXPECT_EQ(Contents(png).substr(1, 3), "PNG");
    EXPECT_EQ(std::system(("test \"$(ls -A '" + folder + "')\" = sky.png").c_str()), 0);
    std::system(("rm -rf '" + folder + "'").c_str());
}

TEST(NoxskyRuntimeFolder, SceneAndRenderNeedNoneAndLeaveNothingBehind) {
    // Without XDG_RUNTIME_DIR (and even with a TMPDIR that is not there), scene and render run
    // on the window manager alone: no runtime folder is made, nothing is said, nothing is left.
    std::string pattern = testing::TempDir() + "noxsky_tmp_XXXXXX";
    const std::string tmp = mkdtemp(pattern.data());
    const std::string png = tmp + "/sky.png";
    for (const std::string& folder : {tmp, tmp + "/missing"}) {
        for (const std::string& args : {std::string("scene"), "render --output " + png}) {
            SCOPED_TRACE(folder + ": " + args);
            const ProgramRun run = NoxskyRedirected(
                args, "> /dev/null", "unset XDG_RUNTIME_DIR; export TMPDIR='" + folder + "';");
            EXPECT_EQ(run.Status, 0) << run.Err;
            EXPECT_EQ(run.Err, "");
        }
    }
    std::remove(png.c_str());
    EXPECT_EQ(rmdir(tmp.c_str()), 0) << "something was left in " << tmp;
}

} // namespace
