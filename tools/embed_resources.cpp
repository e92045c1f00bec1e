// Build step: turns a resource manifest (resources/README.md) into a C++ source file that holds
// the listed files' bytes and registers them with the kernel's resource table before main.
//
//   noxtel_embed --manifest FILE --output FILE.cpp --build-dir DIR [--module NAME]
//
// Exits 1 with "file:line: message" on the first fault (or "cannot read FILE: reason"), writing
// nothing; the output is replaced whole or left as it was.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/ascii_case.h"
#include "platform/kernel/atomic_file.h"

namespace fs = std::filesystem;

namespace {

struct Failure {
    std::string message;
};

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw Failure{where + ": " + what};
}

struct Key {
    bool isId = false;
    unsigned id = 0;
    std::string text;
    std::string Folded() const {
        if (isId)
            return "#" + std::to_string(id);
        std::string s = text;
        for (char& c : s)
            c = AsciiUpper(c);
        return s;
    }
};

struct Entry {
    Key name;
    Key type;
    std::vector<unsigned char> bytes;
};

bool AllDigits(const std::string& s) {
    if (s.empty())
        return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

std::optional<unsigned> ParseId(const std::string& s) {
    if (!AllDigits(s) || s.size() > 5)
        return std::nullopt;
    unsigned long v = std::stoul(s);
    if (v > 0xFFFF)
        return std::nullopt;
    return unsigned(v);
}

Key NameKey(const std::string& field, const std::string& where) {
    Key k;
    if (AllDigits(field)) {
        auto id = ParseId(field);
        if (!id)
            Fail(where, "resource id " + field + " is out of range 0..65535");
        k.isId = true;
        k.id = *id;
    } else {
        k.text = field;
    }
    return k;
}

Key TypeKey(const std::string& field, const std::string& where) {
    static const std::map<std::string, unsigned> standard = {
        {"CURSOR", 1}, {"BITMAP", 2},  {"ICON", 3}, {"MENU", 4},         {"DIALOG", 5},
        {"STRING", 6}, {"FONTDIR", 7}, {"FONT", 8}, {"ACCELERATORS", 9}, {"RCDATA", 10}};
    Key k = NameKey(field, where);
    if (!k.isId) {
        auto it = standard.find(k.Folded());
        if (it != standard.end()) {
            k.isId = true;
            k.id = it->second;
            k.text.clear();
        }
    }
    return k;
}

int HexDigit(char c);

// The whole file, or the reason it cannot be read (a folder, a missing file, a read error).
std::optional<std::string> ReadWhole(const fs::path& path, std::vector<unsigned char>& bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::strerror(errno);
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        return std::strerror(EISDIR);
    }
    bytes.clear();
    unsigned char buffer[65536];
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
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    ::close(fd);
    return std::nullopt;
}

std::vector<unsigned char> ReadFile(const fs::path& path, const std::string& where) {
    std::vector<unsigned char> bytes;
    if (const auto reason = ReadWhole(path, bytes))
        Fail(where, "cannot read " + path.string() + ": " + *reason);
    return bytes;
}

// A 16-bit word written in decimal (with an optional minus sign) or as 0x hexadecimal; a leading
// zero does not make it octal.
std::optional<long> ParseWord(const std::string& field) {
    std::size_t i = 0;
    const bool negative = !field.empty() && field[0] == '-';
    if (negative)
        ++i;
    int base = 10;
    if (field.size() > i + 1 && field[i] == '0' && (field[i + 1] == 'x' || field[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i == field.size() || field.size() - i > 6)
        return std::nullopt;
    long value = 0;
    for (; i < field.size(); ++i) {
        const int digit = base == 16                                           ? HexDigit(field[i])
                          : std::isdigit(static_cast<unsigned char>(field[i])) ? field[i] - '0'
                                                                               : -1;
        if (digit < 0)
            return std::nullopt;
        value = value * base + digit;
    }
    return negative ? -value : value;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    c = AsciiLower(c);
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// "id<TAB>text" lines into records of (16-bit id, 16-bit length, bytes), little-endian.
std::vector<unsigned char> StringTable(const std::vector<unsigned char>& file,
                                       const std::string& fileName,
                                       std::map<unsigned, std::string>& seen) {
    std::vector<unsigned char> out;
    std::string text(file.begin(), file.end());
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        std::string where = fileName + ":" + std::to_string(number);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        auto tab = line.find('\t');
        if (tab == std::string::npos)
            Fail(where, "expected an id, a tab and the text");
        auto id = ParseId(line.substr(0, tab));
        if (!id)
            Fail(where, "string id '" + line.substr(0, tab) + "' is not a number 0..65535");
        if (auto it = seen.find(*id); it != seen.end())
            Fail(where,
                 "string id " + std::to_string(*id) + " is already defined at " + it->second);
        seen.emplace(*id, where);
        std::string bytes;
        for (std::size_t i = tab + 1; i < line.size(); ++i) {
            unsigned char c = static_cast<unsigned char>(line[i]);
            if (c >= 0x80)
                Fail(where, "raw byte 0x" + std::string(1, "0123456789ABCDEF"[c >> 4]) +
                                std::string(1, "0123456789ABCDEF"[c & 15]) +
                                " in the text; write it as \\xHH");
            if (c < 0x20 && c != '\t')
                Fail(where, "control character in the text; write it as an escape");
            if (c != '\\') {
                bytes += char(c);
                continue;
            }
            if (++i == line.size())
                Fail(where, "the text ends in a lone backslash");
            switch (line[i]) {
            case '\\':
                bytes += '\\';
                break;
            case 't':
                bytes += '\t';
                break;
            case 'n':
                bytes += '\n';
                break;
            case 'r':
                bytes += '\r';
                break;
            case 'x': {
                int hi = i + 1 < line.size() ? HexDigit(line[i + 1]) : -1;
                int lo = i + 2 < line.size() ? HexDigit(line[i + 2]) : -1;
                if (hi < 0 || lo < 0)
                    Fail(where, "\\x needs two hexadecimal digits");
                bytes += char(hi * 16 + lo);
                i += 2;
                break;
            }
            default:
                Fail(where, std::string("unknown escape \\") + line[i]);
            }
        }
        if (bytes.size() > 0xFFFF)
            Fail(where, "text longer than 65535 bytes");
        out.push_back(static_cast<unsigned char>(*id & 0xFF));
        out.push_back(static_cast<unsigned char>(*id >> 8));
        out.push_back(static_cast<unsigned char>(bytes.size() & 0xFF));
        out.push_back(static_cast<unsigned char>(bytes.size() >> 8));
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return out;
}

// Whitespace-separated 16-bit numbers, '#' comments, into little-endian words.
std::vector<unsigned char> Words(const std::vector<unsigned char>& file,
                                 const std::string& fileName) {
    std::vector<unsigned char> out;
    std::string text(file.begin(), file.end());
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (auto hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        std::istringstream fields(line);
        std::string field;
        while (fields >> field) {
            std::string where = fileName + ":" + std::to_string(number);
            const std::optional<long> v = ParseWord(field);
            if (!v || *v < -32768 || *v > 65535)
                Fail(where, "'" + field + "' is not a 16-bit number (decimal or 0x hexadecimal)");
            unsigned w = unsigned(*v) & 0xFFFF;
            out.push_back(static_cast<unsigned char>(w & 0xFF));
            out.push_back(static_cast<unsigned char>(w >> 8));
        }
    }
    return out;
}

// The identifiers that a header of ids defines: every `NAME = NUMBER` followed by a comma, a
// semicolon or a closing brace (an enum's entries, a constant), NUMBER decimal or 0x hexadecimal.
using Ids = std::map<std::string, long>;

bool IdentifierStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool IdentifierPart(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

void ReadIds(const fs::path& header, const std::string& where, Ids& ids) {
    const std::vector<unsigned char> bytes = ReadFile(header, where);
    const std::string text(bytes.begin(), bytes.end());
    const std::size_t before = ids.size();
    for (std::size_t i = 0; i < text.size();) {
        if (text.compare(i, 2, "//") == 0) {
            i = text.find('\n', i);
            if (i == std::string::npos)
                break;
            continue;
        }
        if (!IdentifierStart(text[i]) || (i > 0 && IdentifierPart(text[i - 1]))) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && IdentifierPart(text[end]))
            ++end;
        const std::string name = text.substr(i, end - i);
        std::size_t at = end;
        auto blanks = [&] {
            while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
                ++at;
        };
        blanks();
        if (at < text.size() && text[at] == '=' && (at + 1 >= text.size() || text[at + 1] != '=')) {
            ++at;
            blanks();
            std::size_t numberEnd = at;
            while (numberEnd < text.size() && IdentifierPart(text[numberEnd]))
                ++numberEnd;
            // An empty number is no number: ParseWord refuses it.
            const std::optional<long> parsed = ParseWord(text.substr(at, numberEnd - at));
            std::size_t after = numberEnd;
            while (after < text.size() && std::isspace(static_cast<unsigned char>(text[after])))
                ++after;
            if (parsed && after < text.size() &&
                (text[after] == ',' || text[after] == ';' || text[after] == '}')) {
                const long value = parsed.value_or(0);
                if (auto it = ids.find(name); it != ids.end() && it->second != value)
                    Fail(where, header.string() + " gives " + name + " the value " +
                                    std::to_string(value) + ", another header " +
                                    std::to_string(it->second));
                ids[name] = value;
                i = after;
                continue;
            }
        }
        i = end;
    }
    if (ids.size() == before)
        Fail(where, header.string() + " defines no ids (NAME = NUMBER)");
}

// The text with every identifier that `ids` defines replaced by its number in decimal; quoted
// texts ("...", with backslash escapes) are left as they are.
std::vector<unsigned char> WithIds(const std::vector<unsigned char>& file, const Ids& ids) {
    const std::string text(file.begin(), file.end());
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '"') {
            std::size_t end = i + 1;
            while (end < text.size() && text[end] != '"' && text[end] != '\n')
                end += text[end] == '\\' ? 2 : 1;
            end = std::min(end + 1, text.size());
            out.append(text, i, end - i);
            i = end;
        } else if (IdentifierStart(c) && (i == 0 || !IdentifierPart(text[i - 1]))) {
            std::size_t end = i;
            while (end < text.size() && IdentifierPart(text[end]))
                ++end;
            const std::string word = text.substr(i, end - i);
            const auto it = ids.find(word);
            out += it == ids.end() ? word : std::to_string(it->second);
            i = end;
        } else {
            out += c;
            ++i;
        }
    }
    return {out.begin(), out.end()};
}

std::string CString(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

std::vector<Entry> ReadManifest(const fs::path& manifest, const fs::path& buildDir) {
    std::vector<unsigned char> manifestBytes;
    if (const auto reason = ReadWhole(manifest, manifestBytes))
        throw Failure{"cannot read manifest " + manifest.string() + ": " + *reason};
    std::istringstream in(std::string(manifestBytes.begin(), manifestBytes.end()));
    fs::path dir = manifest.parent_path();
    std::vector<Entry> entries;
    std::map<std::string, std::string> defined; // "type/name" -> where
    std::map<unsigned, std::string> strings;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::string where = manifest.string() + ":" + std::to_string(number);
        std::istringstream fields(line);
        std::vector<std::string> f;
        for (std::string s; fields >> s;)
            f.push_back(s);
        if (f.empty() || f[0][0] == '#')
            continue;
        if (f.size() < 3)
            Fail(where, "expected NAME TYPE FILE [FORMAT] [ids=HEADER...], found " +
                            std::to_string(f.size()) + " fields");
        std::string format = "raw";
        Ids ids;
        for (std::size_t i = 3; i < f.size(); ++i) {
            if (f[i].rfind("ids=", 0) == 0) {
                fs::path header = f[i].substr(4);
                ReadIds(header.is_relative() ? dir / header : header, where, ids);
            } else if (i == 3 && (f[i] == "raw" || f[i] == "words")) {
                format = f[i];
            } else {
                Fail(where,
                     "unknown field '" + f[i] + "' (a format, raw or words, then ids=HEADER)");
            }
        }
        Entry e;
        // A name that a header of ids defines is that id.
        const auto named = ids.find(f[0]);
        e.name = NameKey(named == ids.end() ? f[0] : std::to_string(named->second), where);
        e.type = TypeKey(f[1], where);
        std::string key = e.type.Folded() + "/" + e.name.Folded();
        if (auto it = defined.find(key); it != defined.end())
            Fail(where, f[1] + " " + f[0] + " is already listed at " + it->second);
        defined.emplace(key, where);
        fs::path file = f[2].rfind("build:", 0) == 0 ? buildDir / f[2].substr(6) : fs::path(f[2]);
        if (file.is_relative())
            file = dir / file;
        std::vector<unsigned char> bytes = ReadFile(file, where);
        if (!ids.empty())
            bytes = WithIds(bytes, ids);
        if (e.type.isId && e.type.id == 6) {
            if (format != "raw")
                Fail(where, "a string table is always read as id<TAB>text lines");
            e.bytes = StringTable(bytes, file.string(), strings);
        } else if (format == "words") {
            e.bytes = Words(bytes, file.string());
        } else {
            e.bytes = std::move(bytes);
        }
        entries.push_back(std::move(e));
    }
    return entries;
}

std::string Generate(const std::vector<Entry>& entries, const std::string& module,
                     const std::string& manifest) {
    std::ostringstream out;
    out << "// Generated from " << manifest << " by noxtel_embed; do not edit.\n"
        << "#include \"platform/kernel/resource_table.h\"\n\nnamespace {\n";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& b = entries[i].bytes;
        out << "const unsigned char data" << i << "[" << (b.empty() ? 1 : b.size()) << "] = {";
        for (std::size_t j = 0; j < b.size(); ++j) {
            if (j % 16 == 0)
                out << "\n   ";
            out << " " << unsigned(b[j]) << ",";
        }
        out << (b.empty() ? "0" : "") << "\n};\n";
    }
    out << "const EmbeddedResource table[] = {\n";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        out << "    {" << (e.type.isId ? "nullptr" : CString(e.type.text)) << ", "
            << (e.type.isId ? e.type.id : 0) << ", "
            << (e.name.isId ? "nullptr" : CString(e.name.text)) << ", "
            << (e.name.isId ? e.name.id : 0) << ", data" << i << ", " << e.bytes.size() << "},\n";
    }
    if (entries.empty())
        out << "    {nullptr, 0, nullptr, 0, nullptr, 0},\n";
    out << "};\n"
        << "[[maybe_unused]] const bool registered = RegisterEmbeddedResources(" << CString(module)
        << ", table, " << entries.size() << ");\n"
        << "}  // namespace\n";
    return out.str();
}

} // namespace

int main(int argc, char** argv) {
    std::string manifest, output, buildDir = ".", module;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << "noxtel_embed: " << a << " needs a value\n";
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--manifest")
            manifest = value();
        else if (a == "--output")
            output = value();
        else if (a == "--build-dir")
            buildDir = value();
        else if (a == "--module")
            module = value();
        else {
            std::cerr << "usage: noxtel_embed --manifest FILE --output FILE.cpp "
                         "--build-dir DIR [--module NAME]\n";
            return 2;
        }
    }
    if (manifest.empty() || output.empty()) {
        std::cerr << "noxtel_embed: --manifest and --output are required\n";
        return 2;
    }
    try {
        auto entries = ReadManifest(manifest, buildDir);
        std::string text = Generate(entries, module, manifest);
        std::string error;
        if (!WriteFileAtomically(output, text, &error))
            throw Failure{"noxtel_embed: " + error};
    } catch (const Failure& f) {
        std::cerr << f.message << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "noxtel_embed: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
