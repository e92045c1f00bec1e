// The distribution's compressed format: our compressor and expander, the LZ calls on file
// handles, noxlz, and both directions against Debian's mscompress/msexpand.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/kernel/files.h"
#include "platform/lz/lzexpand.h"
#include "platform/lz/szdd.h"
#include "tests/platform/temp_home.h"
#include "tests/support/run_program.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Of(const std::string& s) {
    return Bytes(s.begin(), s.end());
}
std::string Str(const Bytes& b) {
    return std::string(b.begin(), b.end());
}

Bytes Random(std::size_t n, unsigned seed) {
    std::mt19937 generator(seed);
    Bytes out(n);
    for (auto& b : out)
        b = std::uint8_t(generator());
    return out;
}

// Expands a whole compressed file held in memory: the bytes, or the expander's error.
long ExpandInMemory(const Bytes& file, Bytes* out) {
    lz::SzddHeader header;
    if (lz::ParseSzddHeader(file, &header) != lz::HeaderKind::Szdd)
        return -100;
    lz::MemorySource body(std::span<const std::uint8_t>(file).subspan(lz::SzddHeaderSize));
    lz::SzddExpander expander(body, header.ExpandedSize);
    out->clear();
    std::uint8_t chunk[1000];
    for (;;) {
        long n = expander.Read(chunk, sizeof chunk);
        if (n < 0)
            return n;
        if (n == 0)
            return 0;
        out->insert(out->end(), chunk, chunk + n);
    }
}

// Text whose repeats reach back across the whole window and overlap the bytes being written.
Bytes Repetitive(std::size_t n) {
    Bytes out;
    std::string words[] = {"    Noxtel ", "sky map ", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
                           "\x01\x02\x03"};
    for (unsigned i = 0; out.size() < n; ++i)
        for (char c : words[(i * 7 + i / 5) % 4])
            out.push_back(std::uint8_t(c));
    out.resize(n);
    return out;
}

struct RoundTrip {
    const char* name;
    Bytes data;
};

class LzRoundTrip : public testing::TestWithParam<RoundTrip> {};

TEST_P(LzRoundTrip, ExpandsToTheSameBytes) {
    const Bytes& data = GetParam().data;
    Bytes packed = lz::CompressSzdd(data, 'E');
    Bytes back;
    ASSERT_EQ(ExpandInMemory(packed, &back), 0);
    EXPECT_EQ(back, data);
}

std::vector<RoundTrip> RoundTrips() {
    Bytes ramp(600);
    for (std::size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = std::uint8_t(i);
    Bytes period(3 * 4096 + 17);
    for (std::size_t i = 0; i < period.size(); ++i)
        period[i] = std::uint8_t((i % 4096) * 31 % 251);
    return {
        {"Empty", {}},
        {"OneByte", {0x41}},
        {"Blanks", Bytes(100, ' ')}, // all of it from the window's starting blanks
        {"Zeros", Bytes(70000, 0)},
        {"Ramp", ramp},
        {"PeriodOfTheWindow", period},
        {"Repetitive", Repetitive(200000)},
        {"Random", Random(50000, 7)},
    };
}

INSTANTIATE_TEST_SUITE_P(Data, LzRoundTrip, testing::ValuesIn(RoundTrips()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LzFormat, TheHeaderHoldsTheMagicTheModeTheLastCharacterAndTheSize) {
    Bytes packed = lz::CompressSzdd(Of("hello, world"), 'E');
    ASSERT_GE(packed.size(), lz::SzddHeaderSize);
    EXPECT_EQ(Str(Bytes(packed.begin(), packed.begin() + 14)), std::string("SZDD\x88\xF0\x27\x33"
                                                                           "AE\x0C\0\0\0",
                                                                           14));
    lz::SzddHeader header;
    EXPECT_EQ(lz::ParseSzddHeader(packed, &header), lz::HeaderKind::Szdd);
    EXPECT_EQ(header.ExpandedSize, 12u);
    EXPECT_EQ(header.LastChar, 'E');
}

TEST(LzFormat, RedundantDataShrinks) {
    Bytes data = Repetitive(100000);
    EXPECT_LT(lz::CompressSzdd(data, 0).size(), data.size() / 4);
    // Incompressible data grows by one flag byte in nine at most.
    Bytes noise = Random(9000, 3);
    EXPECT_LE(lz::CompressSzdd(noise, 0).size(), lz::SzddHeaderSize + noise.size() * 9 / 8 + 1);
}

TEST(LzFormat, HeadersAreClassified) {
    std::string magic("SZDD\x88\xF0\x27\x33", 8);
    struct Case {
        std::string bytes;
        lz::HeaderKind kind;
    } cases[] = {
        {"", lz::HeaderKind::Plain},
        {"MZ plain program", lz::HeaderKind::Plain},
        {magic.substr(0, 5), lz::HeaderKind::Plain}, // too short to be the magic
        {magic, lz::HeaderKind::Truncated},
        {magic + "A", lz::HeaderKind::Truncated},
        {magic + std::string("AX\0\0\0", 5), lz::HeaderKind::Truncated},
        {magic + std::string("AX\0\0\0\0", 6), lz::HeaderKind::Szdd},
        {magic + std::string("BX\0\0\0\0", 6), lz::HeaderKind::UnknownMode},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lz::ParseSzddHeader(Of(c.bytes), nullptr), c.kind)
            << testing::PrintToString(c.bytes);
}

TEST(LzExpander, RefusesABodyThatEndsEarlyAtEveryCut) {
    Bytes data = Repetitive(3000);
    Bytes packed = lz::CompressSzdd(data, 0);
    for (std::size_t cut = lz::SzddHeaderSize; cut < packed.size(); ++cut) {
        Bytes shorter(packed.begin(), packed.begin() + cut);
        Bytes out;
        long result = ExpandInMemory(shorter, &out);
        ASSERT_EQ(result, lz::SzddExpander::Truncated) << "cut at " << cut;
        EXPECT_LT(out.size(), data.size());
    }
}

TEST(LzExpander, RefusesASizeThatDisagreesWithTheBody) {
    Bytes packed = lz::CompressSzdd(Repetitive(5000), 0);
    Bytes out;
    Bytes bigger = packed;
    bigger[10] += 1; // one byte more than the body makes
    EXPECT_EQ(ExpandInMemory(bigger, &out), lz::SzddExpander::Truncated);
    Bytes smaller = packed;
    smaller[10] -= 1; // the body goes on past the size
    EXPECT_EQ(ExpandInMemory(smaller, &out), lz::SzddExpander::Corrupt);
    Bytes trailing = packed;
    trailing.push_back(0xFF);
    EXPECT_EQ(ExpandInMemory(trailing, &out), lz::SzddExpander::Corrupt);
}

TEST(LzExpander, HostileBodiesEndWithinTheirSizeAndNeverOverrun) {
    // Random bodies under random sizes: every one ends, and never makes more than its size.
    std::mt19937 generator(11);
    for (int round = 0; round < 3000; ++round) {
        Bytes body = Random(generator() % 300, unsigned(round));
        std::uint32_t size = generator() % 4000;
        lz::MemorySource source(body);
        lz::SzddExpander expander(source, size);
        std::uint8_t out[8192];
        std::size_t total = 0;
        for (int reads = 0; reads < 10000; ++reads) {
            long n = expander.Read(out, 1 + generator() % 100);
            if (n <= 0)
                break;
            total += std::size_t(n);
        }
        ASSERT_LE(total, size);
        // A result sticks once it is reached.
        long last = expander.Read(out, 10);
        EXPECT_EQ(expander.Read(out, 10), last);
    }
}

// ---- The LZ calls on files ----

class LzFiles : public testing::Test {
  protected:
    std::string Path(const std::string& name) { return home.Root + "/" + name; }
    HFILE Open(const std::string& name) { return _lopen(Path(name).c_str(), OF_READ); }
    TempHome home;
};

TEST_F(LzFiles, LzCopyExpandsACompressedFileAndCopiesAPlainOneAsItIs) {
    Bytes data = Repetitive(70000);
    TempHome::Write(Path("A.EX_"), Str(lz::CompressSzdd(data, 'E')));
    TempHome::Write(Path("plain"), "not compressed at all");
    for (auto [source, wanted] : {std::pair{"A.EX_", Str(data)},
                                  std::pair{"plain", std::string("not compressed at all")}}) {
        HFILE in = Open(source);
        HFILE out = _lcreat(Path("out").c_str(), 0);
        ASSERT_NE(in, HFILE_ERROR);
        ASSERT_NE(out, HFILE_ERROR);
        EXPECT_EQ(LZCopy(in, out), LONG(wanted.size()));
        _lclose(in);
        _lclose(out);
        EXPECT_EQ(TempHome::Read(Path("out")), wanted) << source;
    }
}

TEST_F(LzFiles, LzCopyAnswersANegativeResultForTruncatedAndUnknownFiles) {
    Bytes packed = lz::CompressSzdd(Repetitive(20000), 'L');
    struct Case {
        const char* what;
        Bytes bytes;
        LONG result;
    } cases[] = {
        {"body cut", Bytes(packed.begin(), packed.begin() + packed.size() / 2), LZERROR_READ},
        {"header cut", Bytes(packed.begin(), packed.begin() + 11), LZERROR_READ},
        {"mode B",
         [&] {
             Bytes b = packed;
             b[8] = 'B';
             return b;
         }(),
         LZERROR_UNKNOWNALG},
    };
    for (const Case& c : cases) {
        TempHome::Write(Path("bad"), Str(c.bytes));
        HFILE in = Open("bad");
        HFILE out = _lcreat(Path("out").c_str(), 0);
        EXPECT_EQ(LZCopy(in, out), c.result) << c.what;
        _lclose(in);
        _lclose(out);
    }
    EXPECT_EQ(LZCopy(HFILE_ERROR, 1), LZERROR_BADINHANDLE);
    HFILE in = Open("bad");
    EXPECT_EQ(LZCopy(in, HFILE_ERROR), LZERROR_BADOUTHANDLE);
    _lclose(in);
}

TEST_F(LzFiles, LzReadAndLzSeekReadTheExpandedFile) {
    Bytes data = Random(30000, 5);
    data.insert(data.end(), 20000, 'x');
    TempHome::Write(Path("R.DA_"), Str(lz::CompressSzdd(data, 'T')));
    OFSTRUCT info;
    HFILE file = LZOpenFile(Path("R.DA_").c_str(), &info, OF_READ);
    ASSERT_GE(file, LZ_TABLE_BIAS);
    char buffer[100];
    EXPECT_EQ(LZSeek(file, 40000, FILE_BEGIN), 40000);
    EXPECT_EQ(LZRead(file, buffer, 100), 100);
    EXPECT_EQ(std::string(buffer, 100), Str(Bytes(data.begin() + 40000, data.begin() + 40100)));
    EXPECT_EQ(LZSeek(file, 10, FILE_BEGIN), 10); // backward: expands again from the start
    EXPECT_EQ(LZRead(file, buffer, 5), 5);
    EXPECT_EQ(std::string(buffer, 5), Str(Bytes(data.begin() + 10, data.begin() + 15)));
    EXPECT_EQ(LZSeek(file, -3, FILE_END), LONG(data.size() - 3));
    EXPECT_EQ(LZRead(file, buffer, 100), 3);
    EXPECT_EQ(LZRead(file, buffer, 100), 0);
    EXPECT_EQ(LZSeek(file, 1, FILE_END), LZERROR_BADVALUE);
    LZClose(file);

    // A plain file opens as its own handle.
    TempHome::Write(Path("plain.txt"), "abc");
    HFILE plain = LZOpenFile(Path("plain.txt").c_str(), &info, OF_READ);
    ASSERT_GE(plain, 0);
    EXPECT_LT(plain, LZ_TABLE_BIAS);
    EXPECT_EQ(LZRead(plain, buffer, 10), 3);
    LZClose(plain);

    char name[260];
    GetExpandedName(Path("R.DA_").c_str(), name);
    EXPECT_EQ(std::string(name), Path("R.DAT"));
    GetExpandedName(Path("plain.txt").c_str(), name);
    EXPECT_EQ(std::string(name), Path("plain.txt"));
}

TEST_F(LzFiles, NoMoreThanSixteenLzHandlesAreOpenAtOnce) {
    TempHome::Write(Path("X.DA_"), Str(lz::CompressSzdd(Of("some data here"), 'T')));
    std::vector<HFILE> open;
    for (int i = 0; i < MAX_LZFILES; ++i) {
        HFILE file = LZOpenFile(Path("X.DA_").c_str(), nullptr, OF_READ);
        ASSERT_GE(file, LZ_TABLE_BIAS);
        open.push_back(file);
    }
    EXPECT_EQ(LZOpenFile(Path("X.DA_").c_str(), nullptr, OF_READ), LZERROR_GLOBALLOC);
    for (HFILE file : open)
        LZClose(file);
    HFILE again = LZOpenFile(Path("X.DA_").c_str(), nullptr, OF_READ);
    EXPECT_GE(again, LZ_TABLE_BIAS);
    LZClose(again);
}

// A program with many descriptors open has files at 400 and beyond: an LZ handle is never one
// of their numbers, and a file there is a file to LZCopy.
TEST_F(LzFiles, LzHandlesAreNeverTheNumbersOfOpenFiles) {
    Bytes data = Repetitive(5000);
    TempHome::Write(Path("A.EX_"), Str(lz::CompressSzdd(data, 'E')));
    std::vector<int> held;
    for (int fd = ::open("/dev/null", O_RDONLY); fd >= 0 && fd < LZ_TABLE_BIAS + 2;
         fd = ::open("/dev/null", O_RDONLY))
        held.push_back(fd);
    ASSERT_FALSE(held.empty());
    HFILE in = Open("A.EX_");
    HFILE out = _lcreat(Path("out").c_str(), 0);
    ASSERT_GE(out, LZ_TABLE_BIAS);
    EXPECT_EQ(LZCopy(in, out), LONG(data.size()));
    HFILE lz = LZInit(in);
    ASSERT_GE(lz, 0);
    EXPECT_NE(lz, out);
    EXPECT_NE(lz, in);
    EXPECT_EQ(LZCopy(lz, out), LONG(data.size()));
    EXPECT_EQ(LZCopy(in, lz), LZERROR_BADOUTHANDLE) << "an LZ handle takes no copy";
    LZClose(lz);
    _lclose(out);
    EXPECT_EQ(TempHome::Read(Path("out")), Str(data) + Str(data));
    for (int fd : held)
        ::close(fd);
}

// ---- noxlz and the peers ----

class Noxlz : public LzFiles {
  protected:
    ProgramRun Run(const std::vector<std::string>& args) { return RunProgram(NOXLZ_PATH, args); }
};

TEST_F(Noxlz, CompressesAndExpandsAndKeepsTheLastCharacter) {
    std::string data = Str(Repetitive(40000));
    TempHome::Write(Path("NOXTEL.EXE"), data);
    ProgramRun packed = Run({"compress", Path("NOXTEL.EXE"), Path("NOXTEL.EX_")});
    ASSERT_EQ(packed.Status, 0) << packed.Err;
    EXPECT_EQ(TempHome::Read(Path("NOXTEL.EX_"))[9], 'E');
    ProgramRun expanded = Run({"expand", Path("NOXTEL.EX_"), Path("back.exe")});
    ASSERT_EQ(expanded.Status, 0) << expanded.Err;
    EXPECT_EQ(TempHome::Read(Path("back.exe")), data);
    struct stat st;
    ASSERT_EQ(stat(Path("back.exe").c_str(), &st), 0);
    EXPECT_TRUE(st.st_mode & S_IXUSR) << "a program stays runnable";
}

TEST_F(Noxlz, FailsWithAMessageAndLeavesNoOutput) {
    std::string packed = Str(lz::CompressSzdd(Repetitive(9000), 'E'));
    TempHome::Write(Path("cut.EX_"), packed.substr(0, packed.size() - 5));
    TempHome::Write(Path("keep"), "old contents");
    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"expand", Path("cut.EX_"), Path("out")}, "cut short or damaged"},
        {{"expand", Path("missing"), Path("out")}, "cannot open"},
        {{"compress", Path("missing"), Path("out")}, "cannot open"},
        {{"expand", Path("cut.EX_"), Path("keep")}, "cut short or damaged"},
        {{"expand", Path("cut.EX_"), Path("no/such/folder/out")}, "cannot create"},
        {{"unpack", Path("cut.EX_"), Path("out")}, "usage"},
        {{"expand", Path("cut.EX_")}, "usage"},
    };
    for (const Case& c : cases) {
        ProgramRun run = Run(c.args);
        EXPECT_EQ(run.Status, 1) << c.message;
        EXPECT_NE(run.Err.find(c.message), std::string::npos) << run.Err;
    }
    EXPECT_FALSE(std::filesystem::exists(Path("out")));
    EXPECT_EQ(TempHome::Read(Path("keep")), "old contents");
    for (auto& entry : std::filesystem::directory_iterator(home.Root))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos)
            << "a temporary file was left: " << entry.path();
}

// A write that fails says why, as the host gives it: here a file size limit stands for a full disk
// (the temporary file beside the output cannot be put on /dev/full).
TEST_F(Noxlz, AFailedWriteSaysWhy) {
    TempHome::Write(Path("BIG.DA_"), Str(lz::CompressSzdd(Repetitive(40000), 'T')));
    ProgramRun run = RunProgram("/bin/bash", {"-c", "trap '' XFSZ; ulimit -f 4; exec \"$0\" \"$@\"",
                                              NOXLZ_PATH, "expand", Path("BIG.DA_"), Path("out")});
    EXPECT_EQ(run.Status, 1) << run.Err;
    EXPECT_EQ(run.Err, "noxlz: cannot write " + Path("out") + ": " + std::strerror(EFBIG) + "\n");
    EXPECT_FALSE(std::filesystem::exists(Path("out")));
}

// What the output's name already is decides how it is written: a device or a named pipe in
// place (as root, /dev/null would otherwise be replaced by a file), a link kept with its file
// replaced, a folder refused.
TEST_F(Noxlz, WritesADeviceOrAPipeInPlaceAndKeepsALink) {
    const std::string data = Str(Repetitive(27360));
    TempHome::Write(Path("IN.DA_"), Str(lz::CompressSzdd(Of(data), 'T')));
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(mknod(Path("null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    }
    ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
    TempHome::Write(Path("real.txt"), "old");
    std::filesystem::create_symlink("real.txt", Path("link"));
    std::filesystem::create_directory(Path("folder"));

    std::string fromPipe;
    std::thread reader([&] { fromPipe = TempHome::Read(Path("fifo")); });
    ProgramRun pipe = Run({"expand", Path("IN.DA_"), Path("fifo")});
    reader.join();
    EXPECT_EQ(pipe.Status, 0) << pipe.Err;
    EXPECT_EQ(fromPipe, data);

    struct Case {
        const char* out;
        int status;
        std::string err;
    } cases[] = {
        {"null", 0, ""},
        {"link", 0, ""},
        {"folder", 1, "noxlz: cannot create " + Path("folder") + ": it is a folder\n"},
        {"/dev/full", 1,
         "noxlz: cannot write /dev/full: " + std::string(std::strerror(ENOSPC)) + "\n"},
    };
    for (const Case& c : cases) {
        if (std::string(c.out) == "null" && !root)
            continue; // mknod needs root
        const std::string out = c.out[0] == '/' ? c.out : Path(c.out);
        ProgramRun run = Run({"expand", Path("IN.DA_"), out});
        EXPECT_EQ(run.Status, c.status) << c.out << ": " << run.Err;
        EXPECT_EQ(run.Err, c.err) << c.out;
    }
    struct stat st {};
    if (root) {
        ASSERT_EQ(lstat(Path("null").c_str(), &st), 0);
        EXPECT_TRUE(S_ISCHR(st.st_mode)) << "the device node stays one";
    }
    ASSERT_EQ(lstat(Path("fifo").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_TRUE(std::filesystem::is_symlink(Path("link")));
    EXPECT_EQ(TempHome::Read(Path("real.txt")), data);
    EXPECT_TRUE(std::filesystem::is_directory(Path("folder")));
}

// Started with 397 descriptors open, noxlz's output gets descriptor 401.
TEST_F(Noxlz, ExpandsWithHundredsOfInheritedDescriptors) {
    const std::string data = Str(Repetitive(9000));
    TempHome::Write(Path("IN.DA_"), Str(lz::CompressSzdd(Of(data), 'T')));
    ProgramRun run =
        RunProgram("/bin/bash", {"-c",
                                 "for i in $(seq 3 399); do eval \"exec $i</dev/null\"; done; "
                                 "exec \"$0\" \"$@\"",
                                 NOXLZ_PATH, "expand", Path("IN.DA_"), Path("out")});
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(TempHome::Read(Path("out")), data);
}

// A folder or a named pipe as the input is refused at once.
TEST_F(Noxlz, RefusesAFolderOrAPipeAsItsInput) {
    std::filesystem::create_directory(Path("folder"));
    ASSERT_EQ(mkfifo(Path("pipe").c_str(), 0600), 0);
    for (const char* command : {"expand", "compress"}) {
        ProgramRun folder = Run({command, Path("folder"), Path("out")});
        EXPECT_EQ(folder.Status, 1);
        EXPECT_EQ(folder.Err, "noxlz: cannot open " + Path("folder") + ": it is a folder\n");
        ProgramRun pipe = Run({command, Path("pipe"), Path("out")});
        EXPECT_EQ(pipe.Status, 1);
        EXPECT_EQ(pipe.Err, "noxlz: cannot open " + Path("pipe") +
                                ": it is not a regular file but a named pipe\n");
    }
    EXPECT_FALSE(std::filesystem::exists(Path("out")));
}

// Debian's tools: mscompress writes NAME_ beside NAME; msexpand reads standard input. (mscompress
// mangles files shorter than 17 bytes, which its own msexpand does not restore either, so the
// files here are longer.)
TEST_F(Noxlz, ExpandsWhatMscompressMakes) {
    for (auto [name, data] : {std::pair{"text.txt", Str(Repetitive(120000))},
                              std::pair{"noise.bin", Str(Random(70000, 9))},
                              std::pair{"small.bin", Str(Random(17, 2))}}) {
        TempHome::Write(Path(name), data);
        ProgramRun peer = RunProgram("/usr/bin/mscompress", {Path(name)});
        ASSERT_EQ(peer.Status, 0) << peer.Err;
        ProgramRun ours = Run({"expand", Path(std::string(name) + "_"), Path("ours")});
        ASSERT_EQ(ours.Status, 0) << ours.Err;
        EXPECT_EQ(TempHome::Read(Path("ours")), data) << name;
    }
}

TEST_F(Noxlz, MsexpandExpandsWhatWeMake) {
    for (auto [name, data] : {std::pair{"text.txt", Str(Repetitive(120000))},
                              std::pair{"noise.bin", Str(Random(70000, 9))},
                              std::pair{"tiny.txt", std::string("hello")},
                              std::pair{"blanks.txt", std::string(5000, ' ')}}) {
        TempHome::Write(Path(name), data);
        ProgramRun ours = Run({"compress", Path(name), Path("packed")});
        ASSERT_EQ(ours.Status, 0) << ours.Err;
        ProgramRun peer = RunProgram("/usr/bin/msexpand", {}, TempHome::Read(Path("packed")));
        ASSERT_EQ(peer.Status, 0) << peer.Err;
        EXPECT_EQ(peer.Out, data) << name;
    }
}

} // namespace
