// Reading help files: a damaged or foreign file is refused with its reason, never read past
// its end; and the help file the build ships is sound and has what the program opens.
#include <cstdio>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <sstream>

#include "platform/help/help_file.h"
#include "tools/help_compiler.h"

namespace {

std::string Compiled() {
    helpc::Result r =
        helpc::Compile({{"t.help", "@topic index Index\n@keywords k\nSee [[there|there]].\n\n"
                                   "@topic there There\n- a **b** `c`\n"}});
    EXPECT_TRUE(r.errors.empty());
    return r.bytes;
}

std::uint32_t Crc32(const std::string& bytes, std::size_t from) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = from; i < bytes.size(); ++i) {
        crc ^= static_cast<unsigned char>(bytes[i]);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Puts a fresh checksum into the header, as a faulty compiler would write one.
std::string Resealed(std::string bytes) {
    std::uint32_t crc = Crc32(bytes, 24);
    for (int i = 0; i < 4; ++i)
        bytes[std::size_t(20 + i)] = char((crc >> (8 * i)) & 0xFF);
    return bytes;
}

struct Damage {
    const char* name;
    std::string (*make)(std::string);
    const char* reason;
};

class HelpFileDamage : public testing::TestWithParam<Damage> {};

TEST_P(HelpFileDamage, IsRefusedWithItsReason) {
    std::string error;
    EXPECT_FALSE(ParseHelpFile(GetParam().make(Compiled()), &error));
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Table, HelpFileDamage,
    testing::Values(
        Damage{"Empty", [](std::string) { return std::string(); }, "no help file"},
        Damage{"OtherFile", [](std::string) { return std::string("\x89PNG\r\n\x1A\nrest"); },
               "no help file"},
        Damage{"HeaderCut", [](std::string b) { return b.substr(0, 12); }, "cut short"},
        Damage{"PayloadCut", [](std::string b) { return b.substr(0, b.size() - 3); }, "cut short"},
        Damage{"BytesAfterTheEnd", [](std::string b) { return b + "xx"; }, "bytes after its end"},
        Damage{"NewerVersion",
               [](std::string b) {
                   b[8] = 2;
                   return b;
               },
               "layout version 2, and this viewer reads 1"},
        Damage{"FlippedByte",
               [](std::string b) {
                   b[b.size() / 2] ^= 0x20;
                   return b;
               },
               "damaged (the checksum does not match)"},
        Damage{"IndexOutOfRange",
               [](std::string b) {
                   b[14] = 9; // the index topic's number
                   return b;
               },
               "do not make sense"},
        Damage{"LinkToATopicThatIsNot",
               [](std::string b) {
                   // The index's link run: kind 'L', then its target, topic 1.
                   std::size_t at = b.find(std::string("L\x01\x00", 3), 24);
                   b.at(at + 1) = 7;
                   return Resealed(b);
               },
               "do not make sense"},
        Damage{"UnknownBlockKind",
               [](std::string b) {
                   b[b.find('P', 24)] = 'Q';
                   return Resealed(b);
               },
               "do not make sense"},
        Damage{"CountsBeyondTheFile",
               [](std::string b) {
                   b[12] = char(0xFF); // keywords
                   return Resealed(b);
               },
               "do not make sense"}),
    [](const testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST(HelpFile, ReadsWhatTheCompilerWrote) {
    std::string error;
    std::optional<HelpFile> f = ParseHelpFile(Compiled(), &error);
    ASSERT_TRUE(f) << error;
    ASSERT_EQ(f->topics.size(), 2u);
    EXPECT_EQ(f->topics[0].blocks[0].runs[1].target, 1);
    EXPECT_EQ(f->topics[1].blocks[0].kind, HelpBlock::Bullet);
    EXPECT_EQ(f->topics[1].blocks[0].runs[3].kind, HelpRun::Code);
    ASSERT_EQ(f->keywords.size(), 1u);
    EXPECT_EQ(f->keywords[0].topic, 0);
}

TEST(HelpFile, LoadingSaysWhichFileAndWhy) {
    std::string error;
    EXPECT_FALSE(LoadHelpFile("/no/such/noxtel.hlp", &error));
    EXPECT_EQ(error,
              "The help file /no/such/noxtel.hlp cannot be opened: No such file or directory.");

    std::string path = testing::TempDir() + std::to_string(getpid()) + "-damaged.hlp";
    std::string bytes = Compiled();
    bytes[30] ^= 1;
    std::ofstream(path, std::ios::binary) << bytes;
    EXPECT_FALSE(LoadHelpFile(path, &error));
    EXPECT_NE(error.find("The help file " + path + " cannot be shown: its contents are damaged"),
              std::string::npos)
        << error;
    std::remove(path.c_str());
    EXPECT_NE(error.find("Installing the program again"), std::string::npos);

    EXPECT_FALSE(LoadHelpFile(testing::TempDir(), &error));
    EXPECT_EQ(error, "The help file " + testing::TempDir() + " cannot be opened: it is a folder.");
}

// The file the build places beside noxtel: the index, and a topic for every command that has
// a dialog, by its command number.
TEST(ShippedHelpFile, IsSoundAndCoversTheDialogs) {
    std::string error;
    std::optional<HelpFile> f = LoadHelpFile(NOXTEL_HELP_FILE, &error);
    ASSERT_TRUE(f) << error;
    EXPECT_EQ(f->topics[std::size_t(f->index)].id, "index");
    for (unsigned command : {103u, 104u, 105u, 106u, 107u, 108u, 110u, 112u, 113u})
        EXPECT_GE(f->FindContext(command), 0) << command;
    for (const char* id : {"view", "navigation", "zoom", "layers", "identify", "cursor-window",
                           "toolbar", "animation", "keys"})
        EXPECT_GE(f->Find(id), 0) << id;
    EXPECT_GT(f->keywords.size(), 50u);
}

} // namespace
