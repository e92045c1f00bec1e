// The help compiler. The source format and the compiled layout are described in
// resources/help/README.md; platform/help/help_file.cpp reads what this writes.
#include "tools/help_compiler.h"

#include "platform/ascii_case.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <set>

#include <unistd.h>

namespace helpc {
namespace {

// Leads the compiled file, byte for byte and without a terminating zero, since Finish copies it by
// its array size.
constexpr char kMagic[8] = {'N', 'O', 'X', 'H', 'E', 'L', 'P', '\x1A'};
constexpr std::uint16_t kVersion = 1;
// The largest value PutWord can carry. Run lengths, the pieces of a paragraph, context numbers and
// the topic count are checked against it.
constexpr std::size_t kLimit16 = 0xFFFF;

// Finish writes these letters into the compiled file as they stand, and those of BlockKind too, so
// changing one changes the format.
enum class RunKind : char { Plain = 'T', Strong = 'S', Link = 'L', Code = 'C' };
enum class BlockKind : char { Paragraph = 'P', Bullet = 'B', Heading = 'H' };

struct Run {
    RunKind kind = RunKind::Plain;
    std::string text; // Windows-1252
    // The topic id a link leads to, empty for other kinds. It stays text until Finish, because the
    // topic may be declared further on.
    std::string target;
    int line = 0; // where a link was written
};

struct Block {
    BlockKind kind = BlockKind::Paragraph;
    std::vector<Run> runs;
};

// A topic's place in topics_ is its number in the compiled file; links, keywords and the header's
// index entry refer to it by that number.
struct Topic {
    // Empty when the '@topic' line gave no valid id.
    std::string id;
    std::string title;
    // 0 means the topic has no context number, which is why '@context' accepts nothing below 1.
    unsigned context = 0;
    std::vector<Block> blocks;
    std::string file;
    int line = 0;
};

struct Keyword {
    std::string word;
    // Index into topics_.
    std::size_t topic = 0;
};

// The Windows-1252 bytes 0x80..0x9F and the code points they stand for (0 where undefined).
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// ASCII and 0xA0 to 0xFF have the same numbers in both sets, so only the 32 places between them
// need the table. Code points 0x80 to 0x9F are not in it and yield nullopt.
std::optional<unsigned char> ToWindows(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<unsigned char>(c);
    for (std::size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == c && c != 0)
            return static_cast<unsigned char>(0x80 + i);
    return std::nullopt;
}

// UTF-8 to Windows-1252; false with `why` for bytes that are not UTF-8 or a character the
// Windows set lacks.
bool LineToWindows(const std::string& in, std::string* out, std::string* why) {
    // On failure this may be left holding the part converted so far, so it is of use only when the
    // result is true.
    out->clear();
    for (std::size_t i = 0; i < in.size();) {
        unsigned char b = static_cast<unsigned char>(in[i]);
        char32_t c = 0;
        int extra = 0;
        // The lead byte tells how many continuation bytes follow and gives the top bits of the
        // character; a stray continuation byte matches no case and is refused.
        if (b < 0x80) {
            c = b;
        } else if ((b & 0xE0) == 0xC0) {
            c = b & 0x1F, extra = 1;
        } else if ((b & 0xF0) == 0xE0) {
            c = b & 0x0F, extra = 2;
        } else if ((b & 0xF8) == 0xF0) {
            c = b & 0x07, extra = 3;
        } else {
            *why = "bytes that are not UTF-8";
            return false;
        }
        for (int k = 1; k <= extra; ++k) {
            // The length test comes first, so a sequence cut off by the end of the line is refused
            // without reading past it.
            if (i + k >= in.size() || (static_cast<unsigned char>(in[i + k]) & 0xC0) != 0x80) {
                *why = "bytes that are not UTF-8";
                return false;
            }
            // Each continuation byte adds six bits. For E2 82 AC, c goes from 0x2 to 0x82 to
            // 0x20AC, which ToWindows finds at index 0 and turns into byte 0x80.
            c = (c << 6) | (static_cast<unsigned char>(in[i + k]) & 0x3F);
        }
        i += 1 + extra;
        // Tabs become blanks before the control character test, which would refuse them. Later
        // steps such as Trim therefore need to look for ' ' alone.
        if (c == '\t')
            c = ' ';
        if (c < 0x20 && c != ' ') {
            *why = "a control character";
            return false;
        }
        auto w = ToWindows(c);
        if (!w) {
            char buffer[80];
            std::snprintf(buffer, sizeof buffer, "the character U+%04X, which Windows-1252 lacks",
                          unsigned(c));
            *why = buffer;
            return false;
        }
        out->push_back(static_cast<char>(*w));
    }
    return true;
}

std::string Trim(const std::string& s) {
    std::size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos)
        return {};
    std::size_t b = s.find_last_not_of(' ');
    return s.substr(a, b - a + 1);
}

// An id has 1 to 64 characters and may not start with '-'. The casts matter because converted text
// can hold bytes above 0x7F, and the <cctype> functions are undefined for negative values.
bool ValidId(const std::string& id) {
    if (id.empty() || id.size() > 64)
        return false;
    if (!std::islower(static_cast<unsigned char>(id[0])) &&
        !std::isdigit(static_cast<unsigned char>(id[0])))
        return false;
    for (char c : id)
        if (!(std::islower(static_cast<unsigned char>(c)) ||
              std::isdigit(static_cast<unsigned char>(c)) || c == '-'))
            return false;
    return true;
}

// Turns sources into one compiled help file. Read is called for each source in turn and splits it
// into lines; Directive opens topics and sets their properties, while Append gathers text into
// pending_ until Close has Inline cut it into runs. Finish comes last, when all ids are known, to
// check links and write the bytes. Mistakes are collected in errors_ and work goes on, so one pass
// can report many; a single one keeps Finish from producing output.
class Compiler {
  public:
    void Read(const Source& source);
    Result Finish();

  private:
    // A paragraph or bullet being gathered: its text so far and the line each piece began on.
    struct Pending {
        bool open = false;
        BlockKind kind = BlockKind::Paragraph;
        std::string text;
        std::vector<std::pair<std::size_t, int>> lines; // offset in text -> source line
    };

    // Puts file_ before the message, so file_ has to name the right source at the time of the
    // call. A line of 0 stands for a mistake that belongs to no particular line.
    void Error(int line, const std::string& what) {
        if (line > 0)
            errors_.push_back(file_ + ":" + std::to_string(line) + ": " + what);
        else
            errors_.push_back(file_ + ": " + what);
    }
    void Directive(const std::string& line, int number);
    void Append(BlockKind kind, const std::string& text, int line, bool startNew);
    void Close();
    int LineAt(const Pending& p, std::size_t offset) const;
    std::vector<Run> Inline(const Pending& p);

    // The source that Error names: set by Read, and set again by Finish for each topic it checks.
    std::string file_;
    std::vector<Topic> topics_;
    std::vector<std::pair<std::string, int>> keywordLines_; // per keyword: file:line for errors
    std::vector<Keyword> keywords_;
    // Topic id to index in topics_; when an id is declared twice, the first topic keeps it.
    std::map<std::string, std::size_t> ids_;
    // Context number to index in topics_, kept to find a number used twice.
    std::map<unsigned, std::size_t> contexts_;
    std::vector<std::string> errors_;
    Pending pending_;
    std::string firstFile_;
};

int Compiler::LineAt(const Pending& p, std::size_t offset) const {
    int line = p.lines.empty() ? 0 : p.lines.front().second;
    for (const auto& [start, number] : p.lines)
        if (start <= offset)
            line = number;
    return line;
}

// Scans the joined text once from left to right, adding a character to the last run or starting a
// new run when the kind changes. Unclosed code or an unclosed link ends the scan early; the error
// recorded then already rules out any output.
std::vector<Run> Compiler::Inline(const Pending& p) {
    std::vector<Run> runs;
    bool strong = false;
    std::size_t strongAt = 0;
    // Runs of blanks in plain and strong text become one; the viewer breaks lines at blanks.
    auto add = [&](RunKind kind, char c) {
        // The last character is looked at whatever the kind of its run, so blanks also merge
        // across a change of kind: "a ** b**" gives plain "a " and strong "b". A blank at the very
        // start is dropped.
        bool afterBlank =
            runs.empty() || runs.back().text.empty() || runs.back().text.back() == ' ';
        if (c == ' ' && afterBlank)
            return;
        if (runs.empty() || runs.back().kind != kind)
            runs.push_back(Run{kind, {}, {}, 0});
        runs.back().text.push_back(c);
    };
    const std::string& t = p.text;
    for (std::size_t i = 0; i < t.size(); ++i) {
        RunKind plain = strong ? RunKind::Strong : RunKind::Plain;
        if (t[i] == '\\') {
            if (i + 1 >= t.size()) {
                Error(LineAt(p, i), "a backslash at the end of a paragraph escapes nothing");
                continue;
            }
            // The escaped character skips the tests below and is taken literally, so "\*" yields a
            // plain '*'. An escaped blank still merges with a blank before it.
            add(plain, t[++i]);
        } else if (t[i] == '`') {
            // Code: kept as written, blanks and all, and never broken across lines.
            std::size_t end = t.find('`', i + 1);
            // Lines were joined with blanks in Append, so the line break is no longer in the text;
            // comparing the source lines of both marks is what shows it.
            if (end == std::string::npos || LineAt(p, end) != LineAt(p, i)) {
                Error(LineAt(p, i), "a '`' without its closing '`' on the same line");
                return runs;
            }
            if (end == i + 1)
                Error(LineAt(p, i), "an empty '``'");
            else
                runs.push_back(Run{RunKind::Code, t.substr(i + 1, end - i - 1), {}, 0});
            i = end;
        } else if (t.compare(i, 2, "**") == 0) {
            strong = !strong;
            // Overwritten at closing marks too, but if strong is still set at the end, the last
            // mark seen was the opening one.
            strongAt = i;
            ++i;
        } else if (t.compare(i, 2, "[[") == 0) {
            std::size_t end = t.find("]]", i + 2);
            if (end == std::string::npos) {
                Error(LineAt(p, i), "a link '[[' without its closing ']]'");
                return runs;
            }
            std::string inside = t.substr(i + 2, end - i - 2);
            // The first '|' divides text from id; a second one lands in the id and makes it
            // invalid. "[[ Open  file | open-file ]]" gives the text "Open file" and the id
            // "open-file". Escapes and '**' have no meaning inside a link.
            std::size_t bar = inside.find('|');
            if (bar == std::string::npos) {
                Error(LineAt(p, i),
                      "the link [[" + inside + "]] names no topic (write [[text|id]])");
            } else {
                std::string text;
                // Trim has removed leading blanks, so the first character is not a blank and
                // text.back() is not reached while text is empty.
                for (char c : Trim(inside.substr(0, bar)))
                    if (c != ' ' || text.back() != ' ')
                        text.push_back(c);
                std::string id = Trim(inside.substr(bar + 1));
                if (text.empty())
                    Error(LineAt(p, i), "the link to '" + id + "' has no text");
                else if (!ValidId(id))
                    Error(LineAt(p, i), "the link [[" + inside + "]] names no valid topic id");
                else
                    runs.push_back(Run{RunKind::Link, text, id, LineAt(p, i)});
            }
            // Stops on the second ']' so that the loop's own increment moves past the link.
            i = end + 1;
        } else {
            add(plain, t[i]);
        }
    }
    if (strong)
        Error(LineAt(p, strongAt), "'**' opens strong text that is never closed");
    // PutString stores a length in 16 bits, so a longer run could not be read back.
    for (const Run& r : runs)
        if (r.text.size() > kLimit16)
            Error(LineAt(p, 0), "a paragraph longer than 65535 characters");
    return runs;
}

// Ends the block being gathered and adds it to the last topic. With nothing open it does nothing,
// so callers may call it freely.
void Compiler::Close() {
    if (!pending_.open)
        return;
    Block block;
    block.kind = pending_.kind;
    block.runs = Inline(pending_);
    if (block.runs.size() > kLimit16)
        Error(LineAt(pending_, 0), "a paragraph with more than 65535 pieces");
    // A block without runs, such as a lone "- ", is dropped, so a topic holding nothing else is
    // reported by Finish as having no text.
    if (!block.runs.empty() && !topics_.empty())
        topics_.back().blocks.push_back(std::move(block));
    pending_ = Pending{};
}

// With startNew false the line continues whatever block is open and takes over its kind, so a
// plain line after a bullet belongs to that bullet. Only when nothing is open does kind decide.
void Compiler::Append(BlockKind kind, const std::string& text, int line, bool startNew) {
    if (topics_.empty()) {
        Error(line, "text before the first '@topic' line");
        return;
    }
    if (startNew)
        Close();
    if (!pending_.open) {
        pending_.open = true;
        pending_.kind = kind;
    } else if (!pending_.text.empty() && pending_.text.back() != ' ') {
        // Stands in for the line break. An empty first piece gets none, so the text does not start
        // with a blank.
        pending_.text.push_back(' ');
    }
    // Recorded after the joining blank is added, so the offset points at the first character of
    // the new piece.
    pending_.lines.emplace_back(pending_.text.size(), line);
    pending_.text += text;
}

void Compiler::Directive(const std::string& line, int number) {
    std::size_t space = line.find(' ');
    std::string name = line.substr(0, space);
    std::string rest = space == std::string::npos ? std::string() : Trim(line.substr(space + 1));
    // Must come before a new topic is pushed, because Close adds the open block to the last topic.
    Close();
    if (name == "@topic") {
        std::size_t gap = rest.find(' ');
        std::string id = rest.substr(0, gap);
        std::string title = gap == std::string::npos ? std::string() : Trim(rest.substr(gap + 1));
        if (!ValidId(id)) {
            Error(number, "'" + id +
                              "' is no topic id (lower-case letters, digits and '-', starting "
                              "with a letter or digit)");
            // The topic is still added below, without an id, so that the lines after it have a
            // topic to go to and cause no further errors.
            id.clear();
        } else if (title.empty()) {
            Error(number, "the topic '" + id + "' has no title");
        }
        if (title.size() > 200)
            Error(number, "a title longer than 200 characters");
        if (!id.empty()) {
            if (auto it = ids_.find(id); it != ids_.end()) {
                const Topic& first = topics_[it->second];
                Error(number, "the topic id '" + id + "' is taken (" + first.file + ":" +
                                  std::to_string(first.line) + ")");
            } else {
                // The topic is pushed only further down, so the present size is the index it will
                // get.
                ids_[id] = topics_.size();
            }
        }
        Topic topic;
        topic.id = id;
        topic.title = title;
        topic.file = file_;
        topic.line = number;
        topics_.push_back(std::move(topic));
        return;
    }
    if (topics_.empty()) {
        Error(number, "'" + name + "' before the first '@topic' line");
        return;
    }
    Topic& topic = topics_.back();
    if (name == "@context") {
        char* end = nullptr;
        errno = 0;
        unsigned long n = std::strtoul(rest.c_str(), &end, 10);
        // strtoul would accept a sign, so the first character must be a digit. "12x" fails on the
        // leftover text, and a number too large for unsigned long on errno, which is why errno is
        // cleared first.
        if (rest.empty() || *end != '\0' || !std::isdigit(static_cast<unsigned char>(rest[0])) ||
            errno || n < 1 || n > kLimit16) {
            Error(number, "'" + rest + "' is no context number (1 to 65535)");
        } else if (topic.context) {
            Error(number, "the topic '" + topic.id + "' has a context number already");
        } else if (auto it = contexts_.find(unsigned(n)); it != contexts_.end()) {
            Error(number, "the context number " + rest + " is taken by the topic '" +
                              topics_[it->second].id + "'");
        } else {
            topic.context = unsigned(n);
            contexts_[unsigned(n)] = topics_.size() - 1;
        }
    } else if (name == "@keywords") {
        std::size_t from = 0;
        if (rest.empty())
            Error(number, "'@keywords' without a keyword");
        // A ';' at the end leaves from equal to the size, and one more turn then finds an empty
        // keyword: "a;" stores "a" and reports an error.
        while (!rest.empty() && from <= rest.size()) {
            std::size_t semi = rest.find(';', from);
            std::string word = Trim(
                rest.substr(from, semi == std::string::npos ? std::string::npos : semi - from));
            if (word.empty())
                Error(number, "an empty keyword (keywords are separated by ';')");
            else if (word.size() > 100)
                Error(number, "a keyword longer than 100 characters");
            else
                keywords_.push_back(Keyword{word, topics_.size() - 1});
            if (semi == std::string::npos)
                break;
            from = semi + 1;
        }
    } else {
        Error(number, "unknown directive '" + name + "' (known: @topic, @context, @keywords)");
    }
}

void Compiler::Read(const Source& source) {
    file_ = source.name;
    if (firstFile_.empty())
        firstFile_ = source.name;
    const std::string& text = source.text;
    int number = 0;
    for (std::size_t at = 0; at <= text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        // A final '\n' ends the last line and does not begin another: for "a\n", at reaches 2, the
        // size of the text, and the loop stops.
        if (at == text.size() && end == at)
            break;
        std::string raw = text.substr(at, end - at);
        at = end + 1;
        ++number;
        if (!raw.empty() && raw.back() == '\r')
            raw.pop_back();
        std::string line;
        std::string why;
        if (!LineToWindows(raw, &line, &why)) {
            Error(number, "the line holds " + why);
            // The line is left out, but it has been counted, so later line numbers stay right.
            continue;
        }
        std::string trimmed = Trim(line);
        if (trimmed.empty()) {
            // A blank line ends a paragraph or bullet. A comment line does not, so text on both
            // sides of one still joins.
            Close();
        } else if (line[0] == '#') {
            // a comment
        } else if (line[0] == '@') {
            Directive(trimmed, number);
        } else if (line.rfind("== ", 0) == 0 || trimmed == "==") {
            std::string heading = Trim(line.substr(2));
            if (heading.empty())
                Error(number, "a heading '==' without text");
            else
                Append(BlockKind::Heading, heading, number, true);
            // A heading is one line long; without this the next line of text would be joined to
            // it.
            Close();
        } else if (line.rfind("- ", 0) == 0) {
            Append(BlockKind::Bullet, Trim(line.substr(2)), number, true);
        } else {
            Append(BlockKind::Paragraph, trimmed, number, false);
        }
    }
    // Keeps an open paragraph from running on into the next source, and lets Inline report its
    // mistakes while file_ still names this one.
    Close();
}

// Low byte first: 0x1234 becomes 34 12. Higher bits are dropped, so 0x10001 would be written as 1.
void PutWord(std::string& out, std::size_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void PutLong(std::string& out, std::uint32_t v) {
    PutWord(out, v & 0xFFFF);
    PutWord(out, v >> 16);
}

// The length goes first and no zero byte follows, so a reader has to go by the length.
void PutString(std::string& out, const std::string& s) {
    PutWord(out, s.size());
    out += s;
}

// The usual reflected CRC-32, worked out bit by bit without a table; an empty string gives 0.
std::uint32_t Crc32(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        crc ^= b;
        // 0 minus the low bit is either all ones or zero, so the polynomial is applied only when
        // the bit shifted out was 1.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::string Lower(const std::string& s) {
    std::string out = s;
    for (char& c : out)
        c = AsciiLower(c);
    return out;
}

// Checks what can be known only after the last source, then writes the header and the payload. If
// any error was recorded, now or while reading, it returns the errors without bytes.
Result Compiler::Finish() {
    file_ = firstFile_.empty() ? std::string("(no source)") : firstFile_;
    if (topics_.empty())
        Error(0, "no topics (a topic begins with '@topic ID Title')");
    else if (!ids_.count("index"))
        Error(0, "no topic has the id 'index' (the viewer opens it first)");
    if (topics_.size() > kLimit16)
        Error(0, "more than 65535 topics");
    for (const Topic& topic : topics_) {
        file_ = topic.file;
        // A topic without an id has had its error already, so a second one is spared.
        if (topic.blocks.empty() && !topic.id.empty())
            Error(topic.line, "the topic '" + topic.id + "' has no text");
        for (const Block& block : topic.blocks)
            for (const Run& run : block.runs)
                if (run.kind == RunKind::Link && !ids_.count(run.target))
                    Error(run.line, "the link '" + run.text + "' leads to no topic: there is no '" +
                                        run.target + "'");
    }
    Result result;
    result.errors = errors_;
    if (!result.errors.empty())
        return result;

    // The order ignores case as Lower does, and being stable it leaves equal words in the order
    // they were read. Topics are not sorted, because their positions are the numbers links and
    // keywords use.
    std::stable_sort(keywords_.begin(), keywords_.end(), [](const Keyword& a, const Keyword& b) {
        return Lower(a.word) < Lower(b.word);
    });
    std::string payload;
    for (const Topic& topic : topics_) {
        PutString(payload, topic.id);
        PutString(payload, topic.title);
        PutWord(payload, topic.context);
        PutWord(payload, topic.blocks.size());
        for (const Block& block : topic.blocks) {
            payload.push_back(static_cast<char>(block.kind));
            PutWord(payload, block.runs.size());
            for (const Run& run : block.runs) {
                payload.push_back(static_cast<char>(run.kind));
                // The checks above have returned by now if a target was missing, so at() finds it.
                // Other kinds write 0, which is also a valid topic number, so only the run's kind
                // tells a link.
                PutWord(payload, run.kind == RunKind::Link ? ids_.at(run.target) : 0);
                PutString(payload, run.text);
            }
        }
    }
    for (const Keyword& k : keywords_) {
        PutString(payload, k.word);
        PutWord(payload, k.topic);
    }
    std::string& out = result.bytes;
    out.assign(kMagic, sizeof kMagic);
    PutWord(out, kVersion);
    PutWord(out, topics_.size());
    PutWord(out, keywords_.size());
    PutWord(out, ids_.at("index"));
    // The size and checksum cover the payload alone, not the 24 bytes of header, so the payload
    // has to be complete before the header is written.
    PutLong(out, static_cast<std::uint32_t>(payload.size()));
    PutLong(out, Crc32(payload));
    out += payload;
    return result;
}

} // namespace

// The order of the sources matters: it sets the topic numbers and decides which of two topics with
// the same id counts as the first.
Result Compile(const std::vector<Source>& sources) {
    Compiler compiler;
    for (const Source& source : sources)
        compiler.Read(source);
    return compiler.Finish();
}

// Writes a temporary file beside the target and renames it over the target, so that path holds
// either the old contents or the complete new ones. If a step fails, the temporary file is removed
// and path is left as it was.
bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string* error) {
    // Being in the same directory keeps the rename within one file system, and the process id
    // keeps two processes from sharing a temporary file.
    std::string temp = path + ".tmp" + std::to_string(::getpid());
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) {
        *error = "cannot create " + temp + ": " + std::strerror(errno);
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    int saved = errno;
    // fflush hands the buffered bytes to the system and fsync sends them to the disk, so they must
    // run in this order and before the rename. ok stands last in each test so that the call is
    // made even after an earlier failure.
    ok = (std::fflush(f) == 0) && ok;
    ok = (::fsync(::fileno(f)) == 0) && ok;
    if (std::fclose(f) != 0)
        ok = false;
    if (!ok) {
        *error = "cannot write " + temp + ": " + std::strerror(saved ? saved : errno);
        std::remove(temp.c_str());
        return false;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        *error = "cannot replace " + path + ": " + std::strerror(errno);
        // Comes after the message is built, because remove may change errno.
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

} // namespace helpc
