// Build step: turns the readable catalogue tables of resources/ into the binary catalogue
// resources the program reads in place.
//
//   nox_make_catalogues STARS.txt DEEPSKY.txt STARS.bin MESSIER.bin
//
// stars.txt: one line per record, "number ra-bits dec-bits class 'letter'", the angles as the
// hexadecimal bits of 32-bit floats in radians. deepsky.txt: "number ra-bits dec-bits mag-bits
// 'kind' "name"". Text after '#' is a comment. The outputs are the records one after another,
// little-endian, padded with zero bytes to the stored sizes. A malformed line (an angle or
// magnitude that is not a finite number among them) stops the build with the file name and line
// number; each output is replaced whole or left as it was.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/kernel/atomic_file.h"

namespace {

constexpr int StarCount = 5880;
constexpr std::size_t StarRecordSize = 10;
constexpr std::size_t StarsStoredSize = 58880;
constexpr int DeepSkyCount = 169;
constexpr std::size_t DeepSkyRecordSize = 45;
constexpr std::size_t DeepSkyStoredSize = 7680;
constexpr std::size_t DeepSkyNameCapacity = 31;

struct Failure {
    std::string message;
};

[[noreturn]] void Fail(const std::string& file, int line, const std::string& what) {
    throw Failure{file + ":" + std::to_string(line) + ": " + what};
}

// The whole file, or the reason it cannot be read (a folder, a missing file, a read error).
std::optional<std::string> ReadWhole(const std::string& path, std::string& text) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::strerror(errno);
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        return std::strerror(EISDIR);
    }
    text.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int code = errno;
            ::close(fd);
            return std::strerror(code);
        }
        if (n == 0)
            break;
        text.append(buffer, std::size_t(n));
    }
    ::close(fd);
    return std::nullopt;
}

// The lines that carry a record, with their line numbers; comments and blank lines dropped.
// A '#' inside a quoted name is part of the name.
std::vector<std::pair<int, std::string>> RecordLines(const std::string& path) {
    std::string text;
    if (const auto reason = ReadWhole(path, text)) {
        throw Failure{"cannot read " + path + ": " + *reason};
    }
    std::istringstream in(text);
    std::vector<std::pair<int, std::string>> lines;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        bool quoted = false;
        std::size_t end = line.size();
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '"') {
                quoted = !quoted;
            } else if (line[i] == '#' && !quoted) {
                end = i;
                break;
            }
        }
        line.resize(end);
        if (line.find_first_not_of(" \t\r") != std::string::npos) {
            lines.emplace_back(number, line);
        }
    }
    return lines;
}

class Fields {
  public:
    Fields(const std::string& file, int line, const std::string& text)
        : file_(file), line_(line), text_(text) {}

    void Blank() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) {
            ++pos_;
        }
    }
    std::string Word(const char* what) {
        Blank();
        const std::size_t start = pos_;
        while (pos_ < text_.size() && text_[pos_] != ' ' && text_[pos_] != '\t' &&
               text_[pos_] != '\r') {
            ++pos_;
        }
        if (pos_ == start) {
            Fail(file_, line_, std::string("missing ") + what);
        }
        return text_.substr(start, pos_ - start);
    }
    long Integer(const char* what, long low, long high) {
        const std::string word = Word(what);
        char* end = nullptr;
        const long value = std::strtol(word.c_str(), &end, 10);
        if (*end != '\0' || value < low || value > high) {
            Fail(file_, line_, std::string("bad ") + what + " '" + word + "'");
        }
        return value;
    }
    std::uint32_t FloatBits(const char* what) {
        const std::string word = Word(what);
        if (word.size() != 8 || word.find_first_not_of("0123456789abcdefABCDEF") != word.npos) {
            Fail(file_, line_, std::string("bad ") + what + " '" + word + "' (8 hex digits)");
        }
        const auto bits = std::uint32_t(std::stoul(word, nullptr, 16));
        // All exponent bits set: an infinity or not a number, which no position or magnitude is.
        if ((bits & 0x7F800000u) == 0x7F800000u) {
            Fail(file_, line_,
                 std::string("bad ") + what + " '" + word + "' (not a finite number)");
        }
        return bits;
    }
    // A character in single quotes: 'A', ' '.
    char Letter(const char* what) {
        Blank();
        if (pos_ + 3 > text_.size() || text_[pos_] != '\'' || text_[pos_ + 2] != '\'') {
            Fail(file_, line_, std::string("bad ") + what + " (one character in quotes)");
        }
        const char c = text_[pos_ + 1];
        pos_ += 3;
        return c;
    }
    // Printable ASCII in double quotes, at most `capacity` bytes.
    std::string Quoted(const char* what, std::size_t capacity) {
        Blank();
        if (pos_ >= text_.size() || text_[pos_] != '"') {
            Fail(file_, line_, std::string("missing ") + what);
        }
        const std::size_t close = text_.find('"', pos_ + 1);
        if (close == std::string::npos) {
            Fail(file_, line_, std::string("unterminated ") + what);
        }
        std::string s = text_.substr(pos_ + 1, close - pos_ - 1);
        pos_ = close + 1;
        if (s.size() > capacity) {
            Fail(file_, line_, std::string(what) + " longer than " + std::to_string(capacity));
        }
        for (const char c : s) {
            if (c < ' ' || c > '~') {
                Fail(file_, line_, std::string(what) + " holds a byte that is not printable");
            }
        }
        return s;
    }
    void End() {
        Blank();
        if (pos_ < text_.size() && text_[pos_] != '\r') {
            Fail(file_, line_, "unexpected '" + text_.substr(pos_) + "'");
        }
    }

  private:
    const std::string& file_;
    int line_;
    const std::string& text_;
    std::size_t pos_ = 0;
};

void PutLE32(unsigned char* out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out[i] = static_cast<unsigned char>(v >> (8 * i));
    }
}

// Reads the table at `path`: exactly `count` record lines, numbered 1, 2, ... in order, whose
// remaining fields `fill` writes into the record's `recordSize` bytes. The records stand one
// after another in `storedSize` bytes, the rest zeros.
template <typename Fill>
std::vector<unsigned char> Table(const std::string& path, int count, std::size_t recordSize,
                                 std::size_t storedSize, Fill fill) {
    const auto lines = RecordLines(path);
    std::vector<unsigned char> out(storedSize, 0);
    for (int i = 0; i < int(lines.size()); ++i) {
        const auto& [line, text] = lines[i];
        Fields f(path, line, text);
        if (f.Integer("record number", 1, 1 << 30) != i + 1) {
            Fail(path, line,
                 "record number out of sequence (expected " + std::to_string(i + 1) + ")");
        }
        if (i >= count) {
            Fail(path, line, "more than " + std::to_string(count) + " records");
        }
        fill(f, &out[std::size_t(i) * recordSize]);
        f.End();
    }
    if (int(lines.size()) != count) {
        throw Failure{path + ": " + std::to_string(lines.size()) + " records, not " +
                      std::to_string(count)};
    }
    return out;
}

std::vector<unsigned char> Stars(const std::string& path) {
    return Table(path, StarCount, StarRecordSize, StarsStoredSize,
                 [](Fields& f, unsigned char* record) {
                     PutLE32(record, f.FloatBits("right ascension"));
                     PutLE32(record + 4, f.FloatBits("declination"));
                     record[8] = static_cast<unsigned char>(f.Integer("class", 0, 7));
                     record[9] = static_cast<unsigned char>(f.Letter("spectral letter"));
                 });
}

std::vector<unsigned char> DeepSky(const std::string& path) {
    return Table(path, DeepSkyCount, DeepSkyRecordSize, DeepSkyStoredSize,
                 [](Fields& f, unsigned char* record) {
                     PutLE32(record, f.FloatBits("right ascension"));
                     PutLE32(record + 4, f.FloatBits("declination"));
                     PutLE32(record + 8, f.FloatBits("magnitude"));
                     record[12] = static_cast<unsigned char>(f.Letter("kind"));
                     const std::string name = f.Quoted("name", DeepSkyNameCapacity);
                     record[13] = static_cast<unsigned char>(name.size());
                     std::memcpy(record + 14, name.data(), name.size());
                 });
}

// Replaces the file whole, or leaves it as it was.
void Write(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::string error;
    if (!WriteFileAtomically(
            path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
            &error)) {
        throw Failure{error};
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s STARS.txt DEEPSKY.txt STARS.bin MESSIER.bin\n", argv[0]);
        return 2;
    }
    try {
        const auto stars = Stars(argv[1]);
        const auto deepSky = DeepSky(argv[2]);
        Write(argv[3], stars);
        Write(argv[4], deepSky);
    } catch (const Failure& failure) {
        std::fprintf(stderr, "%s\n", failure.message.c_str());
        return 1;
    }
    return 0;
}
