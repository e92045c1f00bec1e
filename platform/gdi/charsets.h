// Bytes of the Windows character set and of the Symbol font's encoding as Unicode code points,
// used where glyphs are drawn.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Windows-1252; the few undefined bytes map to U+FFFD.
char32_t WindowsToUnicode(unsigned char byte);
// The Symbol encoding: Latin letters are Greek (a α, b β, g γ, d δ, ...). `alternate` is the
// private-use code that some symbol fonts carry instead for the bracket pieces and serif signs,
// or 0 when there is none.
char32_t SymbolToUnicode(unsigned char byte, char32_t* alternate);

// A text of the Windows character set as UTF-8, for texts that leave for the host (titles,
// menus, message boxes), and back; a character the Windows set lacks becomes '?'.
std::string WindowsToUtf8(std::string_view text);
// Appends one code point to a UTF-8 text.
void AppendUtf8(std::string& out, char32_t codePoint);
std::string Utf8ToWindows(std::string_view text);
// The code points of a UTF-8 text (a malformed sequence is U+FFFD), and the byte of the Windows
// set that stands for one (-1: the set lacks it).
std::u32string Utf8ToCodePoints(std::string_view text);
int UnicodeToWindows(char32_t codePoint);
