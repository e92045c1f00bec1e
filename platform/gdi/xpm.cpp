// XPM 3 pictures, and bitmaps loaded from BITMAP resources that hold them.
#include "platform/gdi/xpm.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ascii_case.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_internal.h"
#include "platform/kernel/kernel.h"

namespace {

// The quoted strings of the file, in order; comments outside strings are skipped. A string
// without escapes is a view into `text`; one with escapes is unescaped into `unescaped`.
bool Strings(const char* text, std::size_t length, std::vector<std::string_view>& out,
             std::deque<std::string>& unescaped, std::string* error) {
    std::size_t i = 0;
    while (i < length) {
        char c = text[i];
        if (c == '/' && i + 1 < length && text[i + 1] == '*') {
            std::size_t end = std::string_view(text, length).find("*/", i + 2);
            if (end == std::string_view::npos) {
                *error = "unterminated comment";
                return false;
            }
            i = end + 2;
        } else if (c == '"') {
            ++i;
            // Most strings hold no escape: up to the closing quote in one piece.
            std::size_t plain = i;
            while (plain < length && text[plain] != '"' && text[plain] != '\\')
                ++plain;
            if (plain < length && text[plain] == '"') {
                out.emplace_back(text + i, plain - i);
                i = plain + 1;
                continue;
            }
            std::string s(text + i, plain - i);
            i = plain;
            while (i < length && text[i] != '"') {
                if (text[i] == '\\' && i + 1 < length)
                    ++i;
                s += text[i++];
            }
            if (i >= length) {
                *error = "unterminated string";
                return false;
            }
            ++i;
            out.emplace_back(unescaped.emplace_back(std::move(s)));
        } else {
            ++i;
        }
    }
    return true;
}

// A pixel's characters (at most 8) as one number, so that a row's pixels are found without
// building a string each.
std::uint64_t PixelKey(const char* chars, std::size_t cpp) {
    std::uint64_t key = 0;
    for (std::size_t i = 0; i < cpp; ++i)
        key = (key << 8) | static_cast<unsigned char>(chars[i]);
    return key;
}

int Hex(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    c = AsciiLower(c);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// "#RGB", "#RRGGBB", "#RRRRGGGGBBBB", "None" or a basic colour name.
bool ParseColour(std::string v, std::uint32_t* pixel, bool* opaque) {
    for (char& c : v)
        c = AsciiLower(c);
    *opaque = true;
    if (v == "none") {
        *opaque = false;
        *pixel = 0;
        return true;
    }
    if (!v.empty() && v[0] == '#') {
        std::size_t digits = v.size() - 1;
        if (digits != 3 && digits != 6 && digits != 12)
            return false;
        std::size_t per = digits / 3;
        std::uint32_t rgb = 0;
        for (int k = 0; k < 3; ++k) {
            int value = 0;
            for (std::size_t j = 0; j < per; ++j) {
                int h = Hex(v[1 + k * per + j]);
                if (h < 0)
                    return false;
                value = value * 16 + h;
            }
            if (per == 1)
                value *= 17;
            else if (per == 4)
                value >>= 8;
            rgb = (rgb << 8) | std::uint32_t(value);
        }
        *pixel = rgb;
        return true;
    }
    static const std::map<std::string, std::uint32_t> names = {
        {"black", 0x000000}, {"white", 0xFFFFFF},  {"red", 0xFF0000},  {"green", 0x00FF00},
        {"blue", 0x0000FF},  {"yellow", 0xFFFF00}, {"cyan", 0x00FFFF}, {"magenta", 0xFF00FF},
        {"gray", 0x808080},  {"grey", 0x808080}};
    auto it = names.find(v);
    if (it == names.end())
        return false;
    *pixel = it->second;
    return true;
}

// The words of `text` split at white space.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        const std::size_t start = i;
        while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        if (i > start)
            words.push_back(text.substr(start, i - start));
    }
    return words;
}

// A whole decimal number (an optional sign, then digits and nothing else).
bool Number(std::string_view word, int* value) {
    const char* end = word.data() + word.size();
    const auto [ptr, ec] =
        std::from_chars(word.data() + (word.starts_with('+') ? 1 : 0), end, *value);
    return ec == std::errc() && ptr == end;
}

} // namespace

bool DecodeXpm(const char* text, std::size_t length, XpmPicture& out, std::string* error) {
    std::string scratch;
    std::string& why = error ? *error : scratch;
    std::vector<std::string_view> s;
    std::deque<std::string> unescaped;
    if (!Strings(text, length, s, unescaped, &why))
        return false;
    if (s.empty()) {
        why = "no XPM header string";
        return false;
    }
    const std::vector<std::string_view> header = Words(s[0]);
    int width = 0, height = 0, colours = 0, cpp = 0;
    if (header.size() < 4 || !Number(header[0], &width) || !Number(header[1], &height) ||
        !Number(header[2], &colours) || !Number(header[3], &cpp) || width <= 0 || height <= 0 ||
        colours <= 0 || cpp <= 0 || cpp > 8 || width > 4096 || height > 4096) {
        why = "bad XPM header '" + std::string(s[0]) + "'";
        return false;
    }
    int hx = -1, hy = -1;
    if (header.size() >= 6 && Number(header[4], &hx) && Number(header[5], &hy)) {
        out.hotX = hx;
        out.hotY = hy;
    } else {
        out.hotX = out.hotY = -1;
    }
    if (int(s.size()) < 1 + colours + height) {
        why = "expected " + std::to_string(colours) + " colours and " + std::to_string(height) +
              " rows, found " + std::to_string(s.size() - 1) + " strings";
        return false;
    }
    // The colours by their characters, sorted for a binary search.
    struct Colour {
        std::uint64_t key;
        std::uint32_t pixel;
        bool opaque;
    };
    std::vector<Colour> table;
    table.reserve(std::size_t(colours));
    for (int i = 0; i < colours; ++i) {
        const std::string_view line = s[std::size_t(1 + i)];
        if (int(line.size()) < cpp) {
            why = "colour line " + std::to_string(i + 1) + " is too short";
            return false;
        }
        const std::uint64_t key = PixelKey(line.data(), std::size_t(cpp));
        const std::vector<std::string_view> words = Words(line.substr(std::size_t(cpp)));
        std::string colour, fallback;
        for (std::size_t w = 0; w + 1 < words.size(); w += 2) {
            const std::string_view word = words[w], value = words[w + 1];
            if (word == "c")
                colour = value;
            else if ((word == "g" || word == "m" || word == "g4") && fallback.empty())
                fallback = value;
        }
        if (colour.empty())
            colour = fallback;
        std::uint32_t pixel = 0;
        bool opaque = true;
        if (colour.empty() || !ParseColour(colour, &pixel, &opaque)) {
            why = "colour line " + std::to_string(i + 1) + " has no colour I know ('" +
                  std::string(line) + "')";
            return false;
        }
        table.push_back({key, pixel, opaque});
    }
    // A key given twice means its last line, as a map filled in order would have it.
    std::stable_sort(table.begin(), table.end(),
                     [](const Colour& a, const Colour& b) { return a.key < b.key; });
    std::vector<Colour> unique;
    for (const Colour& c : table) {
        if (!unique.empty() && unique.back().key == c.key)
            unique.back() = c;
        else
            unique.push_back(c);
    }
    table.swap(unique);
    out.pixels.resize(width, height);
    out.opaque.assign(std::size_t(width) * height, 1);
    for (int y = 0; y < height; ++y) {
        const std::string_view row = s[std::size_t(1 + colours + y)];
        if (int(row.size()) != width * cpp) {
            why = "row " + std::to_string(y + 1) + " has " + std::to_string(row.size() / cpp) +
                  " pixels, expected " + std::to_string(width);
            return false;
        }
        const Colour* last = nullptr; // rows repeat their pixels
        std::uint64_t lastKey = 0;
        for (int x = 0; x < width; ++x) {
            const std::uint64_t key = PixelKey(row.data() + std::size_t(x * cpp), std::size_t(cpp));
            if (!last || key != lastKey) {
                auto it =
                    std::lower_bound(table.begin(), table.end(), key,
                                     [](const Colour& c, std::uint64_t k) { return c.key < k; });
                last = it == table.end() || it->key != key ? nullptr : &*it;
                lastKey = key;
            }
            if (!last) {
                why = "row " + std::to_string(y + 1) + ", pixel " + std::to_string(x + 1) +
                      " uses a colour that is not defined";
                return false;
            }
            out.pixels.setPixel(x, y, last->pixel);
            out.opaque[std::size_t(y) * width + x] = last->opaque ? 1 : 0;
        }
    }
    return true;
}

HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name) {
    HRSRC found = FindResource(instance, name, RT_BITMAP);
    if (!found)
        return nullptr;
    HGLOBAL loaded = LoadResource(instance, found);
    const char* bytes = static_cast<const char*>(LockResource(loaded));
    if (!bytes) {
        FreeResource(loaded);
        return nullptr;
    }
    XpmPicture picture;
    std::string error;
    bool ok = DecodeXpm(bytes, SizeofResource(instance, found), picture, &error);
    UnlockResource(loaded);
    FreeResource(loaded);
    if (!ok) {
        std::string what = IS_INTRESOURCE(name)
                               ? "#" + std::to_string(reinterpret_cast<std::uintptr_t>(name))
                               : std::string(name);
        gdi_detail::ReportProblem("bitmap " + what + ": " + error);
        return nullptr;
    }
    return CreateBitmapFromFramebuffer(std::move(picture.pixels));
}
