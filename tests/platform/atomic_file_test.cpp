// WriteFileAtomically: the file is the new bytes whole, or the old file untouched.
#include "platform/kernel/atomic_file.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A fresh folder of the test's own, removed with what it holds.
struct Folder {
    std::string Path;
    Folder() {
        std::string pattern = testing::TempDir() + "atomic_file_XXXXXX";
        Path = mkdtemp(pattern.data());
    }
    ~Folder() { std::system(("rm -rf '" + Path + "'").c_str()); }
    std::string operator/(const std::string& name) const { return Path + "/" + name; }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        DIR* dir = opendir(Path.c_str());
        while (dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        closedir(dir);
        return names;
    }
};

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(AtomicFile, CreatesAndReplacesKeepingModeAndLinks) {
    // Flushed to the disk or left to the system, the file is replaced the same way.
    for (const FileSync sync : {FileSync::ToDisk, FileSync::Deferred}) {
        const Folder folder;
        std::string error;
        ASSERT_TRUE(WriteFileAtomically(folder / "a", "first", &error, sync)) << error;
        EXPECT_EQ(Contents(folder / "a"), "first");
        ASSERT_EQ(chmod((folder / "a").c_str(), 0640), 0);
        ASSERT_EQ(symlink("a", (folder / "link").c_str()), 0);
        ASSERT_TRUE(WriteFileAtomically(folder / "link", "second", &error, sync)) << error;
        // The link still names the file, which holds the new bytes with its old permissions; no
        // temporary file is left behind.
        struct stat info {};
        ASSERT_EQ(lstat((folder / "link").c_str(), &info), 0);
        EXPECT_TRUE(S_ISLNK(info.st_mode));
        ASSERT_EQ(stat((folder / "a").c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0640u);
        EXPECT_EQ(Contents(folder / "a"), "second");
        EXPECT_EQ(folder.Names().size(), 2u);
    }
}

TEST(AtomicFile, AFailureNamesThePathAndTheReasonAndLeavesTheOldFile) {
    const Folder folder;
    ASSERT_TRUE(WriteFileAtomically(folder / "old", "old bytes", nullptr));
    struct Case {
        std::string path;
        std::string message;
    };
    const Case cases[] = {
        {folder / "missing/x.png",
         "cannot write " + (folder / "missing/x.png") + ": No such file or directory"},
        {folder.Path, "cannot write " + folder.Path + ": Is a directory"},
        {"/dev/full", "cannot write /dev/full: No space left on device"},
        {"", "cannot write : No such file or directory"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(WriteFileAtomically(c.path, "bytes", &error)) << c.path;
        EXPECT_EQ(error, c.message);
    }
    // Past the file size limit (with the signal ignored, as the programs do).
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error;
    const bool written = WriteFileAtomically(folder / "old", std::string(10000, 'x'), &error);
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_FALSE(written);
    EXPECT_EQ(error, "cannot write " + (folder / "old") + ": File too large");
    EXPECT_EQ(Contents(folder / "old"), "old bytes");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"old"});
}

} // namespace
