#include "platform/kernel/kernel.h"

#include <gtest/gtest.h>

#include <elf.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string Bytes(LPCSTR name, LPCSTR type) {
    HINSTANCE self = GetProgramInstance();
    HRSRC r = FindResource(self, name, type);
    if (!r)
        return "<missing>";
    HGLOBAL h = LoadResource(self, r);
    auto* p = static_cast<const char*>(LockResource(h));
    std::string out(p, SizeofResource(self, r));
    UnlockResource(h);
    FreeResource(h);
    return out;
}

} // namespace

TEST(Resources, AreFoundByNameWithoutRegardToCaseAndByType) {
    HINSTANCE self = GetProgramInstance();
    EXPECT_NE(FindResource(self, "SUN", RT_BITMAP), nullptr);
    EXPECT_EQ(FindResource(self, "sun", RT_BITMAP), FindResource(self, "SUN", RT_BITMAP));
    EXPECT_EQ(FindResource(self, "graYINGbitmap", RT_BITMAP),
              FindResource(self, "GrayingBitmap", RT_BITMAP));
    EXPECT_NE(FindResource(self, "zivira", "TOOLBARDATA"), nullptr);
    EXPECT_EQ(FindResource(nullptr, "SUN", RT_BITMAP), FindResource(self, "SUN", RT_BITMAP));
    EXPECT_EQ(GetModuleHandle(nullptr), self);
}

TEST(Resources, AreFoundByIntegerId) {
    HINSTANCE self = GetProgramInstance();
    EXPECT_NE(FindResource(self, MAKEINTRESOURCE(7), RT_BITMAP), nullptr);
    EXPECT_EQ(FindResource(self, "#7", RT_BITMAP),
              FindResource(self, MAKEINTRESOURCE(7), RT_BITMAP));
    // The same bytes under a name and an id are still two resources.
    EXPECT_EQ(Bytes(MAKEINTRESOURCE(7), RT_BITMAP), Bytes("GrayingBitmap", RT_BITMAP));
}

TEST(Resources, MissingOnesAreNotFound) {
    HINSTANCE self = GetProgramInstance();
    EXPECT_EQ(FindResource(self, "MOON", RT_BITMAP), nullptr);
    EXPECT_EQ(FindResource(self, "SUN", RT_ICON), nullptr); // right name, wrong type
    EXPECT_EQ(FindResource(self, MAKEINTRESOURCE(8), RT_BITMAP), nullptr);
    EXPECT_EQ(FindResource(self, "STARS", "MESSIER"), nullptr);
    EXPECT_EQ(LoadResource(self, nullptr), 0);
    EXPECT_EQ(LockResource(0), nullptr);
}

TEST(Resources, LockGivesTheEmbeddedBytes) {
    // A file made by another build step, and a file of 16-bit words stored little-endian.
    EXPECT_EQ(Bytes("stars", "catalogue"), "catalogue bytes\n");
    EXPECT_EQ(Bytes("ZIVIRA", "ToolBarData"),
              std::string("\x02\x00\x67\x00\x67\x00\x00\x00\x08\x00", 10));
}

TEST(Resources, LoadingTwiceGivesOneHandleUntilTheLastFree) {
    HINSTANCE self = GetProgramInstance();
    HRSRC r = FindResource(self, "SUN", RT_BITMAP);
    HGLOBAL a = LoadResource(self, r);
    HGLOBAL b = LoadResource(self, r);
    EXPECT_NE(a, 0);
    EXPECT_EQ(a, b);
    EXPECT_EQ(FreeResource(a), FALSE);
    EXPECT_NE(LockResource(a), nullptr); // still loaded once
    UnlockResource(a);
    EXPECT_EQ(FreeResource(a), FALSE);
    EXPECT_EQ(LockResource(a), nullptr);
    EXPECT_EQ(FreeResource(a), TRUE); // no longer a loaded resource
}

TEST(Strings, LoadStringCopiesTheTextAndAnswersItsLength) {
    char buffer[32];
    EXPECT_EQ(LoadString(GetProgramInstance(), 1635, buffer, 32), 15);
    EXPECT_STREQ(buffer, "@a C Ma, Sirius");
    EXPECT_EQ(LoadString(GetProgramInstance(), 200, buffer, 32), 12); // from the second table
    EXPECT_STREQ(buffer, "second table");
    // Escapes give the bytes of the Windows character set.
    EXPECT_EQ(LoadString(GetProgramInstance(), 100, buffer, 32), 8);
    EXPECT_STREQ(buffer, "20\xB0 \\ \t!");
}

TEST(Strings, LoadStringTruncatesToTheBuffer) {
    char buffer[5] = "xxxx";
    EXPECT_EQ(LoadString(GetProgramInstance(), 4604, buffer, 5), 4);
    EXPECT_STREQ(buffer, "@a L");
    char one[1] = {'x'};
    EXPECT_EQ(LoadString(GetProgramInstance(), 4604, one, 1), 0);
    EXPECT_EQ(one[0], '\0');
}

TEST(Strings, AMissingStringLoadsNothing) {
    char buffer[32] = "old";
    EXPECT_EQ(LoadString(GetProgramInstance(), 1636, buffer, 32), 0);
    EXPECT_STREQ(buffer, "");
}

TEST(Memory, ABlockHasItsSizeAndOneAddress) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 2 * 73 * 4 + 2);
    ASSERT_NE(h, 0);
    EXPECT_EQ(GlobalSize(h), 2u * 73 * 4 + 2);
    auto* p = static_cast<unsigned char*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    for (DWORD i = 0; i < GlobalSize(h); ++i)
        ASSERT_EQ(p[i], 0) << i;
    p[0] = 42;
    EXPECT_EQ(GlobalLock(h), p);
    EXPECT_EQ(GlobalFlags(h) & 0xFF, 2u);
    EXPECT_TRUE(GlobalUnlock(h));  // one lock left
    EXPECT_FALSE(GlobalUnlock(h)); // none left
    EXPECT_FALSE(GlobalUnlock(h)); // unbalanced unlocks change nothing
    EXPECT_EQ(static_cast<unsigned char*>(GlobalLock(h))[0], 42);
    GlobalUnlock(h);
    EXPECT_EQ(GlobalFree(h), 0);
}

TEST(Memory, AFreedBlockIsGone) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 16);
    ASSERT_EQ(GlobalFree(h), 0);
    EXPECT_EQ(GlobalLock(h), nullptr);
    EXPECT_EQ(GlobalSize(h), 0u);
    EXPECT_EQ(GlobalFree(h), h); // a second free reports the bad handle
    HGLOBAL next = GlobalAlloc(GMEM_MOVEABLE, 16);
    EXPECT_NE(next, h); // a stale handle does not reach the next block
    GlobalFree(next);
}

TEST(Memory, AnAllocationThatCannotBeMadeAnswersZero) {
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, GlobalAllocLimit + 1), 0);
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 0xFFFFFFFF), 0);
    HGLOBAL empty = GlobalAlloc(GMEM_MOVEABLE, 0);
    EXPECT_NE(empty, 0);
    EXPECT_EQ(GlobalSize(empty), 0u);
    GlobalFree(empty);
}

TEST(Memory, ReAllocKeepsTheContentsOfAnUnlockedBlock) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 4);
    std::memcpy(GlobalLock(h), "abcd", 4);
    EXPECT_EQ(GlobalReAlloc(h, 8, GMEM_MOVEABLE), 0); // locked: refused
    GlobalUnlock(h);
    ASSERT_EQ(GlobalReAlloc(h, 8, GMEM_MOVEABLE | GMEM_ZEROINIT), h);
    EXPECT_EQ(GlobalSize(h), 8u);
    EXPECT_EQ(std::memcmp(GlobalLock(h), "abcd\0\0\0\0", 8), 0);
    GlobalUnlock(h);
    GlobalFree(h);
}

TEST(Libraries, AreFoundInTheProgramsOwnFolderByTheirExactName) {
    char folder[4096];
    ASSERT_GT(GetProgramFolder(folder, sizeof folder), 0);
    HINSTANCE library = LoadLibrary("TESTLIB.DLL");
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(LoadLibrary("TESTLIB.DLL"), library); // loaded once
    EXPECT_EQ(GetModuleHandle("TESTLIB"), library); // its module is named after the file
    auto entry = reinterpret_cast<int (*)()>(GetProcAddress(library, "KernelTestEntry"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry(), 42);
    EXPECT_EQ(GetProcAddress(library, "NoSuchEntry"), nullptr);
    EXPECT_EQ(GetProcAddress(GetProgramInstance(), "KernelTestEntry"), nullptr);
    char why[512];
    EXPECT_EQ(GetLibraryErrorText(why, sizeof why), 0);
}

TEST(Libraries, AMissingOneIsRefusedWithItsPathInTheReason) {
    char folder[4096];
    GetProgramFolder(folder, sizeof folder);
    struct Case {
        const char* name;
        std::string path; // what the reason names
    };
    const Case cases[] = {
        {"NOSUCH.DLL", std::string(folder) + "/NOSUCH.DLL"},
        {"testlib.dll", std::string(folder) + "/testlib.dll"}, // the name's case counts
        {"/nonexistent/TESTLIB.DLL", "/nonexistent/TESTLIB.DLL"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LoadLibrary(c.name), nullptr) << c.name;
        char why[512];
        GetLibraryErrorText(why, sizeof why);
        EXPECT_NE(std::string(why).find(c.path), std::string::npos) << why;
    }
    EXPECT_EQ(LoadLibrary(""), nullptr);
    EXPECT_EQ(LoadLibrary(nullptr), nullptr);
}

// A file to hand LoadLibrary: the test library's bytes, changed as a case wants.
class LibraryFiles : public testing::Test {
  protected:
    void SetUp() override {
        char here[4096];
        ASSERT_GT(GetProgramFolder(here, sizeof here), 0);
        std::ifstream in(std::string(here) + "/TESTLIB.DLL", std::ios::binary);
        library.assign(std::istreambuf_iterator<char>(in), {});
        ASSERT_GT(library.size(), 4096u);
        folder = testing::TempDir() + "libraries-" + std::to_string(getpid());
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string Write(const std::string& name, const std::string& bytes) {
        std::string path = folder + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    static std::string Refusal(const std::string& path) {
        EXPECT_EQ(LoadLibrary(path.c_str()), nullptr) << path;
        char why[1024];
        GetLibraryErrorText(why, sizeof why);
        return why;
    }
    std::string library, folder;
};

// The loader maps segments as the header says: a file cut short would be mapped past its end and
// the program killed (SIGBUS) when it touched those pages.
TEST_F(LibraryFiles, ACopyCutShortIsRefusedAtEveryLength) {
    for (std::size_t cut = 0; cut < library.size(); cut += cut < 128 ? 1 : 61) {
        const std::string path =
            Write("cut" + std::to_string(cut) + ".DLL", library.substr(0, cut));
        const std::string why = Refusal(path);
        EXPECT_EQ(why.rfind(path + ": it is ", 0), 0u) << why;
        if (cut == 0) {
            EXPECT_EQ(why, path + ": it is empty");
        } else {
            EXPECT_NE(why.find("it is cut short (" + std::to_string(cut) + " bytes)"),
                      std::string::npos)
                << why;
        }
    }
}

TEST_F(LibraryFiles, AnotherMachinesLibraryIsSaidToBeOne) {
    struct Case {
        std::size_t at;
        std::string bytes;
        const char* reason;
    };
    const bool arm = library[18] == char(183);
    const Case cases[] = {
        {18, arm ? std::string("\x3e\x00", 2) : std::string("\xb7\x00", 2),
         arm ? "another architecture: x86-64, this machine is ARM64"
             : "another architecture: ARM64, this machine is "},
        {18, std::string("\x34\x12", 2), "another architecture: machine number 4660"},
        {4, sizeof(void*) == 8 ? "\x01" : "\x02", "another architecture: it is "},
        {5, library[5] == 1 ? "\x02" : "\x01", "another architecture: its bytes are in "},
        {0, "MZ", "not a shared library"},
    };
    for (const Case& c : cases) {
        std::string bytes = library;
        bytes.replace(c.at, c.bytes.size(), c.bytes);
        const std::string why = Refusal(Write("other.DLL", bytes));
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}

TEST_F(LibraryFiles, AFolderOrANamedPipeIsRefusedAtOnce) {
    std::filesystem::create_directory(folder + "/FOLDER.DLL");
    EXPECT_EQ(Refusal(folder + "/FOLDER.DLL"), folder + "/FOLDER.DLL: it is a folder");
    // Opened for reading, a pipe with no writer would block the program for good.
    ASSERT_EQ(mkfifo((folder + "/PIPE.DLL").c_str(), 0600), 0);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Refusal(folder + "/PIPE.DLL"),
              folder + "/PIPE.DLL: it is not a regular file but a named pipe");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

// A damaged library the header check passes (a changed byte in a needed library's name or in the
// dynamic section) can crash the dynamic loader itself: it is tried apart first, so that the
// program gets a refusal or the library, never the crash.
TEST_F(LibraryFiles, ADamagedDynamicSectionIsRefusedOrLoadedButNeverCrashes) {
    using Ehdr = ElfW(Ehdr);
    using Phdr = ElfW(Phdr);
    Ehdr header;
    std::memcpy(&header, library.data(), sizeof header);
    std::size_t dynamic = 0, dynamicSize = 0;
    for (unsigned i = 0; i < header.e_phnum; ++i) {
        Phdr segment;
        std::memcpy(&segment, library.data() + header.e_phoff + i * sizeof segment, sizeof segment);
        if (segment.p_type == PT_DYNAMIC) {
            dynamic = segment.p_offset;
            dynamicSize = segment.p_filesz;
        }
    }
    ASSERT_GT(dynamicSize, 0u);
    std::vector<std::size_t> places;
    for (std::size_t at = 0; at < dynamicSize; at += 3)
        places.push_back(dynamic + at);
    for (const char* name : {"libc.so.6", "libgcc_s.so.1"})
        if (std::size_t at = library.find(name); at != std::string::npos)
            for (std::size_t i = 0; i < std::strlen(name); ++i)
                places.push_back(at + i);
    int refused = 0;
    for (std::size_t n = 0; n < places.size(); ++n) {
        std::string bytes = library;
        bytes[places[n]] = char(bytes[places[n]] ^ (n % 2 ? 0x01 : 0x5A));
        const std::string path = Write("mutant" + std::to_string(n) + ".DLL", bytes);
        if (LoadLibrary(path.c_str()) == nullptr) {
            ++refused;
            char why[1024];
            GetLibraryErrorText(why, sizeof why);
            EXPECT_EQ(std::string(why).rfind(path + ": ", 0), 0u) << why;
        }
    }
    EXPECT_GT(refused, 0);
}

// A library swapped for a copy cut short while it is being loaded: what is checked is a private
// copy, and that copy is what the loader maps (the loader mapped the cut one past its end, and
// the program died of SIGBUS).
TEST_F(LibraryFiles, ALibrarySwappedDuringItsLoadIsCheckedAsItIsLoaded) {
    const std::string cut = library.substr(0, library.size() / 2);
    std::atomic<int> current = 0;
    std::atomic<bool> stop = false;
    const std::string good = Write("good.DLL", library), shortened = Write("cut.DLL", cut);
    std::vector<std::string> names;
    for (int i = 0; i < 300; ++i)
        names.push_back(folder + "/race" + std::to_string(i) + ".DLL");
    // (The swapper allocates nothing: a lock held at the trial load's fork would stall it.)
    std::thread swapper([&] {
        const std::string next = folder + "/next.DLL";
        for (int i = 0; !stop; ++i) {
            ::link((i % 2 ? good : shortened).c_str(), next.c_str());
            std::rename(next.c_str(), names[std::size_t(current.load())].c_str());
        }
    });
    for (int i = 0; i < 300; ++i) {
        const std::string name = Write("race" + std::to_string(i) + ".DLL", library);
        current = i;
        if (LoadLibrary(name.c_str()) != nullptr)
            continue;
        char why[1024];
        GetLibraryErrorText(why, sizeof why);
        EXPECT_NE(std::string(why).find("cut short"), std::string::npos) << why;
    }
    stop = true;
    swapper.join();
}
