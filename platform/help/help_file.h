// A compiled help file (its layout: resources/help/README.md): topics made of paragraphs,
// bullets and headings whose text is plain, strong, code or a link to another topic, and a
// keyword index. Texts are bytes in the Windows character set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct HelpRun {
    // Code is shown as written, in a fixed-pitch font, blanks kept and never broken.
    enum Kind : char { Plain = 'T', Strong = 'S', Link = 'L', Code = 'C' };
    Kind kind = Plain;
    std::string text;
    int target = -1; // a link's topic (index into HelpFile::topics)
};

struct HelpBlock {
    enum Kind : char { Paragraph = 'P', Bullet = 'B', Heading = 'H' };
    Kind kind = Paragraph;
    std::vector<HelpRun> runs;
};

struct HelpTopic {
    std::string id;
    std::string title;
    unsigned context = 0; // the number HELP_CONTEXT opens it by; 0: none
    std::vector<HelpBlock> blocks;
};

struct HelpKeyword {
    std::string word;
    int topic = 0;
};

struct HelpFile {
    std::vector<HelpTopic> topics;
    std::vector<HelpKeyword> keywords; // sorted without regard to case
    int index = 0;                     // the topic the viewer opens first

    // The topic with this id or context number, or -1.
    int Find(const std::string& id) const;
    int FindContext(unsigned context) const;
};

// The first bytes of every help file, and the layout version this reader knows.
inline constexpr char kHelpMagic[8] = {'N', 'O', 'X', 'H', 'E', 'L', 'P', '\x1A'};
inline constexpr unsigned kHelpVersion = 1;

// The CRC-32 (the one of zlib and PNG) that a help file's header holds for its payload.
std::uint32_t HelpFileCrc32(const char* data, std::size_t size);

// Reads a help file from its bytes. On failure answers nothing and says in `error` what is wrong
// ("it is no help file", "it is cut short", "its contents are damaged", ...).
std::optional<HelpFile> ParseHelpFile(const std::string& bytes, std::string* error);

// Reads the file at `path`. `error` is the reason as a sentence for a message box, e.g.
// "The help file /x/noxtel.hlp cannot be opened: No such file or directory."
std::optional<HelpFile> LoadHelpFile(const std::string& path, std::string* error);
