// The menu and accelerator text formats: a line-based script of keywords, quoted texts and
// numbers. Every fault is reported with its line number.
#include "platform/user/resource_text.h"

#include "platform/ascii_case.h"

#include <cctype>
#include <cstdlib>
#include <strings.h>

namespace {

struct Token {
    std::string text;
    bool quoted = false;
};

// Splits a line into words and quoted texts; `#` outside quotes starts a comment.
bool Tokenize(const std::string& line, std::vector<Token>& out, std::string& error) {
    std::size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == ',') {
            ++i;
            continue;
        }
        if (c == '#')
            break;
        Token t;
        if (c == '"') {
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char d = line[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                if (d != '\\') {
                    t.text += d;
                    continue;
                }
                if (i >= line.size()) {
                    error = "a backslash ends the line";
                    return false;
                }
                char e = line[i++];
                switch (e) {
                case 't':
                    t.text += '\t';
                    break;
                case 'n':
                    t.text += '\n';
                    break;
                case '\\':
                case '"':
                    t.text += e;
                    break;
                case 'x': {
                    int v = 0, n = 0;
                    while (n < 2 && i < line.size() && std::isxdigit((unsigned char)line[i])) {
                        char h = line[i++];
                        v = v * 16 +
                            (std::isdigit((unsigned char)h) ? h - '0' : AsciiLower(h) - 'a' + 10);
                        ++n;
                    }
                    if (n == 0) {
                        error = "\\x needs hexadecimal digits";
                        return false;
                    }
                    t.text += char(v);
                    break;
                }
                default:
                    error = std::string("unknown escape \\") + e;
                    return false;
                }
            }
            if (!closed) {
                error = "a text has no closing quote";
                return false;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' &&
                   line[i] != ',' && line[i] != '#')
                t.text += line[i++];
        }
        out.push_back(t);
    }
    return true;
}

bool Is(const Token& t, const char* word) {
    return !t.quoted && EqualsIgnoringAsciiCase(t.text.c_str(), word);
}

bool ParseNumber(const Token& t, long lo, long hi, long& value) {
    if (t.quoted || t.text.empty())
        return false;
    char* end = nullptr;
    value = std::strtol(t.text.c_str(), &end, 0);
    return *end == 0 && value >= lo && value <= hi;
}

template <class F>
bool ForEachLine(const char* text, std::size_t length, std::string* error, F&& onLine) {
    std::size_t pos = 0;
    int lineNo = 0;
    while (pos < length) {
        std::size_t end = pos;
        while (end < length && text[end] != '\n' && text[end] != 0)
            ++end;
        std::string line(text + pos, end - pos);
        ++lineNo;
        pos = end + 1;
        if (end < length && text[end] == 0)
            pos = length; // a resource may be padded with zero bytes
        std::vector<Token> tokens;
        std::string why;
        if (!Tokenize(line, tokens, why) || (!tokens.empty() && !onLine(tokens, why))) {
            if (error)
                *error = "line " + std::to_string(lineNo) + ": " + why;
            return false;
        }
    }
    return true;
}

} // namespace

int VirtualKeyFromName(const std::string& name) {
    static const struct {
        const char* name;
        int vk;
    } names[] = {
        {"VK_LBUTTON", VK_LBUTTON},
        {"VK_RBUTTON", VK_RBUTTON},
        {"VK_CANCEL", VK_CANCEL},
        {"VK_MBUTTON", VK_MBUTTON},
        {"VK_BACK", VK_BACK},
        {"VK_TAB", VK_TAB},
        {"VK_CLEAR", VK_CLEAR},
        {"VK_RETURN", VK_RETURN},
        {"VK_SHIFT", VK_SHIFT},
        {"VK_CONTROL", VK_CONTROL},
        {"VK_MENU", VK_MENU},
        {"VK_PAUSE", VK_PAUSE},
        {"VK_CAPITAL", VK_CAPITAL},
        {"VK_ESCAPE", VK_ESCAPE},
        {"VK_SPACE", VK_SPACE},
        {"VK_PRIOR", VK_PRIOR},
        {"VK_NEXT", VK_NEXT},
        {"VK_END", VK_END},
        {"VK_HOME", VK_HOME},
        {"VK_LEFT", VK_LEFT},
        {"VK_UP", VK_UP},
        {"VK_RIGHT", VK_RIGHT},
        {"VK_DOWN", VK_DOWN},
        {"VK_SELECT", VK_SELECT},
        {"VK_PRINT", VK_PRINT},
        {"VK_EXECUTE", VK_EXECUTE},
        {"VK_SNAPSHOT", VK_SNAPSHOT},
        {"VK_INSERT", VK_INSERT},
        {"VK_DELETE", VK_DELETE},
        {"VK_HELP", VK_HELP},
        {"VK_MULTIPLY", VK_MULTIPLY},
        {"VK_ADD", VK_ADD},
        {"VK_SEPARATOR", VK_SEPARATOR},
        {"VK_SUBTRACT", VK_SUBTRACT},
        {"VK_DECIMAL", VK_DECIMAL},
        {"VK_DIVIDE", VK_DIVIDE},
        {"VK_NUMLOCK", VK_NUMLOCK},
        {"VK_SCROLL", VK_SCROLL},
        {"VK_OEM_1", VK_OEM_1},
        {"VK_OEM_PLUS", VK_OEM_PLUS},
        {"VK_OEM_COMMA", VK_OEM_COMMA},
        {"VK_OEM_MINUS", VK_OEM_MINUS},
        {"VK_OEM_PERIOD", VK_OEM_PERIOD},
        {"VK_OEM_2", VK_OEM_2},
        {"VK_OEM_3", VK_OEM_3},
        {"VK_OEM_4", VK_OEM_4},
        {"VK_OEM_5", VK_OEM_5},
        {"VK_OEM_6", VK_OEM_6},
        {"VK_OEM_7", VK_OEM_7},
    };
    for (auto& n : names)
        if (EqualsIgnoringAsciiCase(n.name, name.c_str()))
            return n.vk;
    if (name.size() >= 4 && StartsWithIgnoringAsciiCase(name, "VK_F") && name.size() <= 6) {
        int n = std::atoi(name.c_str() + 4);
        if (n >= 1 && n <= 24 && std::to_string(n) == name.substr(4))
            return VK_F1 + n - 1;
    }
    if (name.size() >= 9 && StartsWithIgnoringAsciiCase(name, "VK_NUMPAD") && name.size() == 10 &&
        std::isdigit((unsigned char)name[9]))
        return VK_NUMPAD0 + (name[9] - '0');
    if (name.size() == 1 && std::isalnum((unsigned char)name[0]))
        return AsciiUpper((unsigned char)name[0]);
    char* end = nullptr;
    long v = std::strtol(name.c_str(), &end, 0);
    if (!name.empty() && *end == 0 && v >= 1 && v <= 255)
        return int(v);
    return -1;
}

HMENU ParseMenuText(const char* text, std::size_t length, std::string* error) {
    HMENU bar = CreateMenu();
    std::vector<HMENU> open{bar};
    bool ok = ForEachLine(text, length, error, [&](std::vector<Token>& t, std::string& why) {
        HMENU current = open.back();
        if (Is(t[0], "POPUP")) {
            if (t.size() < 2 || !t[1].quoted) {
                why = "POPUP needs its text in quotes";
                return false;
            }
            UINT flags = MF_POPUP;
            for (std::size_t i = 2; i < t.size(); ++i) {
                if (Is(t[i], "HELP") || Is(t[i], "RIGHT"))
                    flags |= MF_HELP;
                else if (Is(t[i], "GRAYED"))
                    flags |= MF_GRAYED;
                else {
                    why = "unknown POPUP option " + t[i].text;
                    return false;
                }
            }
            HMENU popup = CreatePopupMenu();
            AppendMenu(current, flags, reinterpret_cast<std::uintptr_t>(popup), t[1].text.c_str());
            open.push_back(popup);
            return true;
        }
        if (Is(t[0], "END")) {
            if (open.size() == 1) {
                why = "END without POPUP";
                return false;
            }
            open.pop_back();
            return true;
        }
        if (Is(t[0], "SEPARATOR")) {
            if (open.size() == 1) {
                why = "a separator must be inside a POPUP";
                return false;
            }
            AppendMenu(current, MF_SEPARATOR, 0, nullptr);
            return true;
        }
        if (Is(t[0], "ITEM")) {
            long id;
            if (t.size() < 3 || !t[1].quoted || !ParseNumber(t[2], 0, 65535, id)) {
                why = "ITEM needs a quoted text and a command id 0..65535";
                return false;
            }
            UINT flags = MF_STRING;
            for (std::size_t i = 3; i < t.size(); ++i) {
                if (Is(t[i], "CHECKED"))
                    flags |= MF_CHECKED;
                else if (Is(t[i], "GRAYED"))
                    flags |= MF_GRAYED;
                else if (Is(t[i], "DISABLED"))
                    flags |= MF_DISABLED;
                else {
                    why = "unknown ITEM option " + t[i].text;
                    return false;
                }
            }
            AppendMenu(current, flags, std::uintptr_t(id), t[1].text.c_str());
            return true;
        }
        why = "expected POPUP, ITEM, SEPARATOR or END, found " + t[0].text;
        return false;
    });
    if (ok && open.size() != 1) {
        ok = false;
        if (error)
            *error = "a POPUP has no END";
    }
    if (!ok) {
        DestroyMenu(bar);
        return nullptr;
    }
    return bar;
}

bool ParseAcceleratorText(const char* text, std::size_t length, std::vector<ACCEL>& out,
                          std::string* error) {
    out.clear();
    return ForEachLine(text, length, error, [&](std::vector<Token>& t, std::string& why) {
        bool key = Is(t[0], "KEY");
        if (!key && !Is(t[0], "CHAR")) {
            why = "expected KEY or CHAR, found " + t[0].text;
            return false;
        }
        if (t.size() < 3) {
            why = t[0].text + " needs a key and a command id";
            return false;
        }
        ACCEL a;
        if (key) {
            int vk = t[1].quoted ? -1 : VirtualKeyFromName(t[1].text);
            if (vk < 0) {
                why = "unknown virtual key " + t[1].text;
                return false;
            }
            a.fVirt = FVIRTKEY;
            a.key = WORD(vk);
        } else {
            const std::string& c = t[1].text;
            long code;
            if (t[1].quoted && c.size() == 1) {
                code = (unsigned char)c[0];
            } else if (!t[1].quoted && c.size() == 2 && c[0] == '^' &&
                       std::isalpha((unsigned char)c[1])) {
                code = AsciiUpper((unsigned char)c[1]) - 'A' + 1;
            } else if (!ParseNumber(t[1], 0, 255, code)) {
                why = "a character is one quoted character, ^ and a letter, or a code 0..255";
                return false;
            }
            a.key = WORD(code);
        }
        long id;
        if (!ParseNumber(t[2], 0, 65535, id)) {
            why = "the command id must be a number 0..65535";
            return false;
        }
        a.cmd = WORD(id);
        for (std::size_t i = 3; i < t.size(); ++i) {
            if (Is(t[i], "ALT"))
                a.fVirt |= FALT;
            else if (key && (Is(t[i], "CONTROL") || Is(t[i], "CTRL")))
                a.fVirt |= FCONTROL;
            else if (key && Is(t[i], "SHIFT"))
                a.fVirt |= FSHIFT;
            else if (Is(t[i], "NOINVERT"))
                a.fVirt |= FNOINVERT;
            else {
                why = "unknown option " + t[i].text +
                      (key ? "" : " (a CHAR entry takes only ALT: Ctrl and Shift are in its code)");
                return false;
            }
        }
        out.push_back(a);
        return true;
    });
}

// ---- Dialog templates ----

namespace {

// The words of a style expression, joined back where blanks stood around `|`.
std::vector<Token> JoinStyles(const std::vector<Token>& in) {
    std::vector<Token> out;
    for (const Token& t : in) {
        bool joins = !out.empty() && !t.quoted && !out.back().quoted &&
                     ((!t.text.empty() && t.text.front() == '|') ||
                      (!out.back().text.empty() && out.back().text.back() == '|'));
        if (joins)
            out.back().text += t.text;
        else
            out.push_back(t);
    }
    return out;
}

} // namespace

bool ParseStyle(const std::string& text, DWORD& style) {
    static const struct {
        const char* name;
        DWORD value;
    } names[] = {
        {"WS_POPUP", WS_POPUP},
        {"WS_CHILD", WS_CHILD},
        {"WS_VISIBLE", WS_VISIBLE},
        {"WS_DISABLED", WS_DISABLED},
        {"WS_BORDER", WS_BORDER},
        {"WS_DLGFRAME", WS_DLGFRAME},
        {"WS_CAPTION", WS_CAPTION},
        {"WS_SYSMENU", WS_SYSMENU},
        {"WS_VSCROLL", WS_VSCROLL},
        {"WS_HSCROLL", WS_HSCROLL},
        {"WS_GROUP", WS_GROUP},
        {"WS_TABSTOP", WS_TABSTOP},
        {"DS_ABSALIGN", DS_ABSALIGN},
        {"DS_SYSMODAL", DS_SYSMODAL},
        {"DS_SETFONT", DS_SETFONT},
        {"DS_MODALFRAME", DS_MODALFRAME},
        {"ES_LEFT", ES_LEFT},
        {"ES_CENTER", ES_CENTER},
        {"ES_RIGHT", ES_RIGHT},
        {"ES_AUTOHSCROLL", ES_AUTOHSCROLL},
        {"SS_LEFT", SS_LEFT},
        {"SS_CENTER", SS_CENTER},
        {"SS_RIGHT", SS_RIGHT},
        {"SS_ICON", SS_ICON},
        {"SS_NOPREFIX", SS_NOPREFIX},
        {"BS_PUSHBUTTON", BS_PUSHBUTTON},
        {"BS_DEFPUSHBUTTON", BS_DEFPUSHBUTTON},
        {"BS_CHECKBOX", BS_CHECKBOX},
        {"BS_AUTOCHECKBOX", BS_AUTOCHECKBOX},
        {"SBS_HORZ", SBS_HORZ},
        {"SBS_VERT", SBS_VERT},
    };
    style = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t bar = text.find('|', start);
        std::string word =
            text.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        if (word.empty())
            return false;
        bool found = false;
        for (auto& n : names)
            if (EqualsIgnoringAsciiCase(n.name, word.c_str())) {
                style |= n.value;
                found = true;
            }
        if (!found) {
            char* end = nullptr;
            unsigned long v = std::strtoul(word.c_str(), &end, 0);
            if (*end != 0 || !std::isdigit((unsigned char)word[0]) || v > 0xFFFFFFFFul)
                return false;
            style |= DWORD(v);
        }
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    return true;
}

bool ParseDialogText(const char* text, std::size_t length, DialogTemplate& out,
                     std::string* error) {
    out = DialogTemplate{};
    enum { Header, Body, Done } where = Header;
    bool sawDialog = false;
    auto dialogUnits = [](const Token& t, long& v) { return ParseNumber(t, -32768, 32767, v); };
    bool ok = ForEachLine(text, length, error, [&](std::vector<Token>& raw, std::string& why) {
        std::vector<Token> t = JoinStyles(raw);
        if (where == Done) {
            why = "text after END";
            return false;
        }
        if (where == Header) {
            if (Is(t[0], "DIALOG")) {
                long v[4];
                if (sawDialog || t.size() != 5) {
                    why = sawDialog ? "a second DIALOG" : "DIALOG needs x y width height";
                    return false;
                }
                for (int i = 0; i < 4; ++i)
                    if (!dialogUnits(t[std::size_t(i) + 1], v[i])) {
                        why = "DIALOG: \"" + t[std::size_t(i) + 1].text + "\" is not a number";
                        return false;
                    }
                out.x = int(v[0]), out.y = int(v[1]), out.cx = int(v[2]), out.cy = int(v[3]);
                sawDialog = true;
                return true;
            }
            if (!sawDialog) {
                why = "the template must start with DIALOG";
                return false;
            }
            if (Is(t[0], "CAPTION") || Is(t[0], "CLASS")) {
                if (t.size() != 2 || !t[1].quoted) {
                    why = t[0].text + " needs one quoted text";
                    return false;
                }
                (Is(t[0], "CAPTION") ? out.caption : out.className) = t[1].text;
                return true;
            }
            if (Is(t[0], "FONT")) {
                long size;
                if (t.size() != 3 || !ParseNumber(t[1], 1, 72, size) || !t[2].quoted) {
                    why = "FONT needs a point size and a quoted face name";
                    return false;
                }
                out.pointSize = int(size);
                out.fontName = t[2].text;
                return true;
            }
            if (Is(t[0], "STYLE")) {
                if (t.size() != 2 || !ParseStyle(t[1].text, out.style)) {
                    why = "STYLE needs one style expression such as WS_POPUP|WS_CAPTION";
                    return false;
                }
                return true;
            }
            if (Is(t[0], "BEGIN") && t.size() == 1) {
                where = Body;
                return true;
            }
            why = "unknown statement \"" + t[0].text + "\"";
            return false;
        }
        if (Is(t[0], "END") && t.size() == 1) {
            where = Done;
            return true;
        }
        if (!Is(t[0], "CONTROL")) {
            why = "expected CONTROL or END, not \"" + t[0].text + "\"";
            return false;
        }
        if (t.size() != 9 || !t[1].quoted || !t[3].quoted) {
            why = "CONTROL needs \"text\" id \"class\" style x y width height";
            return false;
        }
        DialogItemTemplate item;
        item.text = t[1].text;
        item.className = t[3].text;
        long id, v[4];
        if (!ParseNumber(t[2], -32768, 65535, id)) {
            why = "CONTROL: \"" + t[2].text + "\" is not an id";
            return false;
        }
        item.id = id < 0 ? int(WORD(id)) : int(id);
        if (!ParseStyle(t[4].text, item.style)) {
            why = "CONTROL: \"" + t[4].text + "\" is not a style";
            return false;
        }
        for (int i = 0; i < 4; ++i)
            if (!dialogUnits(t[std::size_t(i) + 5], v[i])) {
                why = "CONTROL: \"" + t[std::size_t(i) + 5].text + "\" is not a number";
                return false;
            }
        item.x = int(v[0]), item.y = int(v[1]), item.cx = int(v[2]), item.cy = int(v[3]);
        out.items.push_back(item);
        return true;
    });
    if (!ok)
        return false;
    if (where != Done) {
        if (error)
            *error = sawDialog ? "the template has no END" : "the template is empty";
        return false;
    }
    return true;
}
