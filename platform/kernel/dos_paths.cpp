// DOS-style paths mapped onto host folders, with names matched without regard to case.
#include "platform/kernel/dos_paths.h"

#include "platform/ascii_case.h"
#include "platform/kernel/ansi.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <vector>

namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = AsciiLower(c);
    return out;
}

bool Exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// The entry of `folder` named `name` in another case: the first of them in byte order, so that
// the choice does not depend on the order the directory lists them in. "" when there is none.
std::string OtherCase(const std::string& folder, const std::string& name) {
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return {};
    std::string wanted = Lower(name), best;
    while (dirent* entry = readdir(dir)) {
        std::string found = entry->d_name;
        if (Lower(found) == wanted && (best.empty() || found < best))
            best = found;
    }
    closedir(dir);
    return best;
}

// A drive is always there: its folder and the folders above it are made when first used.
void MakeFolders(const std::string& path) {
    for (std::size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1))
        mkdir(path.substr(0, at).c_str(), 0700);
    mkdir(path.c_str(), 0700);
}

std::string Join(const std::string& folder, const std::string& name) {
    if (folder.empty())
        return name;
    if (folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

} // namespace

std::string DriveFolder(char letter) {
    if (!std::isalpha(static_cast<unsigned char>(letter)))
        return {};
    char upper = AsciiUpper(letter);
    std::string variable = std::string(PRODUCT_VARIABLE "_DRIVE_") + upper;
    if (const char* set = std::getenv(variable.c_str()); set && *set)
        return set;
    std::string data;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        data = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        data = std::string(home) + "/.local/share";
    else
        return {};
    return data + "/" PRODUCT_FOLDER "/drive_" + AsciiLower(letter);
}

namespace {

// `path` (UTF-8) under `root`, names separated by '\\' or '/'; ".." stays inside `root` when
// `confined`.
std::string Resolve(std::string root, std::string_view path, bool confined) {
    // The names, with "." dropped and ".." resolved where it stays inside a drive.
    std::vector<std::string> names;
    std::size_t at = 0;
    while (at < path.size()) {
        while (at < path.size() && IsSeparator(path[at]))
            ++at;
        std::size_t end = at;
        while (end < path.size() && !IsSeparator(path[end]))
            ++end;
        if (end > at) {
            std::string name(path.substr(at, end - at));
            if (name == ".")
                ;
            else if (name == ".." && confined) {
                if (!names.empty())
                    names.pop_back();
            } else
                names.push_back(name);
        }
        at = end;
    }

    std::string result = root;
    bool matching = true; // while every folder so far exists, look for other cases
    for (const std::string& name : names) {
        std::string exact = Join(result, name);
        if (matching && name != ".." && !Exists(exact)) {
            std::string other = OtherCase(result, name);
            if (!other.empty()) {
                result = Join(result, other);
                continue;
            }
            matching = false;
        }
        result = exact;
    }
    if (result.empty())
        result = ".";
    if (result.size() > 1 && result.back() == '/')
        result.pop_back();
    return result;
}

} // namespace

std::string HostPath(std::string_view text) {
    std::string utf8 = AnsiToUtf8(text);
    std::string_view path = utf8;
    if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) {
        std::string root = DriveFolder(path[0]);
        if (root.empty())
            return {};
        MakeFolders(root);
        return Resolve(root, path.substr(2), true);
    }
    if (!path.empty() && IsSeparator(path[0]))
        return Resolve("/", path, false);
    return Resolve("", path, false);
}

std::string HostPathIn(const std::string& folder, std::string_view name) {
    return Resolve(folder, AnsiToUtf8(name), false);
}
