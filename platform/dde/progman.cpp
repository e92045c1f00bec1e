// The program-group service: the command parser, and groups and items as desktop menu files.
#include "platform/dde/progman.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "platform/ascii_case.h"
#include "platform/kernel/ansi.h"
#include "platform/kernel/atomic_file.h"
#include "platform/kernel/dos_paths.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/regular_file.h"

namespace dde {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
bool IsControl(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    return (u < 0x20 && c != '\t') || u == 0x7F;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = AsciiLower(c);
    return out;
}

std::string Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return std::string(s);
}

} // namespace

std::optional<std::vector<GroupCommand>> ParseGroupCommands(std::string_view text,
                                                            std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<std::vector<GroupCommand>> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    for (char c : text)
        if (IsControl(c))
            return fail("a control character");
    std::vector<GroupCommand> commands;
    std::size_t at = 0;
    auto skipBlanks = [&]() {
        while (at < text.size() && IsBlank(text[at]))
            ++at;
    };
    for (;;) {
        skipBlanks();
        if (at == text.size())
            break;
        if (text[at] != '[')
            return fail("a command must begin with '['");
        ++at;
        GroupCommand command;
        std::size_t nameStart = at;
        while (at < text.size() && text[at] != '(' && text[at] != ']') {
            char c = text[at];
            if (c == '[' || c == ')' || c == ',' || c == '"')
                return fail("a command name holds '" + std::string(1, c) + "'");
            ++at;
        }
        command.Name = Trim(text.substr(nameStart, at - nameStart));
        if (command.Name.empty())
            return fail("a command without a name");
        if (at == text.size())
            return fail("a command without its closing ']'");
        if (text[at] == '(') {
            ++at;
            for (;;) {
                skipBlanks();
                std::string arg;
                if (at < text.size() && text[at] == '"') {
                    std::size_t close = text.find('"', at + 1);
                    if (close == std::string_view::npos)
                        return fail("a quoted argument without its closing quote");
                    arg = std::string(text.substr(at + 1, close - at - 1));
                    at = close + 1;
                    skipBlanks();
                } else {
                    std::size_t start = at;
                    while (at < text.size() && text[at] != ',' && text[at] != ')') {
                        char c = text[at];
                        if (c == '(' || c == '[' || c == ']' || c == '"')
                            return fail("an argument holds '" + std::string(1, c) +
                                        "' outside quotes");
                        ++at;
                    }
                    arg = Trim(text.substr(start, at - start));
                }
                if (at == text.size())
                    return fail("arguments without their closing ')'");
                command.Args.push_back(std::move(arg));
                if (text[at] == ')') {
                    ++at;
                    break;
                }
                if (text[at] != ',')
                    return fail("an argument must be followed by ',' or ')'");
                ++at;
            }
            // "[Reload()]" has no arguments, as "[Reload]" has none.
            if (command.Args.size() == 1 && command.Args[0].empty())
                command.Args.clear();
            skipBlanks();
        }
        if (at == text.size() || text[at] != ']')
            return fail("a command without its closing ']'");
        ++at;
        commands.push_back(std::move(command));
    }
    if (commands.empty())
        return fail("no command");
    return commands;
}

namespace {

// A string value of a desktop entry: the backslash and the characters no line may hold escaped.
std::string StringValue(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

std::string DesktopExecValue(const std::vector<std::string>& arguments) {
    std::string exec;
    for (const std::string& argument : arguments) {
        if (!exec.empty())
            exec += ' ';
        exec += '"';
        for (char c : argument) {
            if (c == '"' || c == '`' || c == '$' || c == '\\')
                exec += '\\';
            if (c == '%')
                exec += '%'; // a literal percent sign, not a field code
            exec += c;
        }
        exec += '"';
    }
    return StringValue(exec);
}

namespace {

std::string XmlText(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// A piece of a file name: letters and digits in lower case, anything else as one '-'.
std::string Slug(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 0x80)
            out += AsciiLower(c);
        else if (!out.empty() && out.back() != '-')
            out += '-';
    }
    while (!out.empty() && out.back() == '-')
        out.pop_back();
    return out.empty() ? "group" : out;
}

// The folder `variable` names, or else `fallback` under the home folder; "" with the reason in
// `why` when neither is an absolute path.
std::string Home(const char* variable, const char* fallback, std::string* why) {
    if (const char* set = std::getenv(variable); set && *set == '/')
        return set;
    const char* home = std::getenv("HOME");
    if (home && *home == '/')
        return std::string(home) + "/" + fallback;
    *why = std::string("the desktop's menu folders cannot be found: ") +
           (home && *home ? "HOME is not an absolute path" : "HOME is not set") + " (nor " +
           variable + ")";
    return {};
}

// Makes the folder `path` and those above it; "" when it is there to write in, else why not,
// with the first folder that could not be made (a read-only parent, not the missing child).
std::string MakeFolders(const std::string& path) {
    for (std::size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1)) {
        const std::string folder = path.substr(0, at);
        if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) {
            const int error = errno;
            struct stat st;
            if (stat(folder.c_str(), &st) != 0)
                return "cannot make the folder " + folder + ": " + std::strerror(error);
        }
    }
    if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST)
        return "cannot make the folder " + path + ": " + std::strerror(errno);
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return "cannot make the folder " + path + ": " + std::strerror(errno);
    if (!S_ISDIR(st.st_mode))
        return "cannot make the folder " + path + ": " + std::strerror(ENOTDIR);
    if (access(path.c_str(), W_OK) != 0)
        return "cannot write in the folder " + path + ": " + std::strerror(errno);
    return {};
}

bool IsFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string Extension(const std::string& path) {
    std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos)
        return {};
    std::string ext = path.substr(dot + 1);
    for (char& c : ext)
        c = AsciiUpper(c);
    return ext;
}

std::string FolderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool HasExtension(std::string_view path) {
    std::size_t dot = path.rfind('.');
    return dot != std::string_view::npos &&
           path.find_first_of("\\/", dot) == std::string_view::npos;
}

// A command line's file and arguments. Names may hold blanks, so the file ends at the first blank
// (or the end) where the text before it names an existing file, or else at the first where it has
// an extension, or else at the end.
std::pair<std::string, std::string> SplitCommandLine(const std::string& line) {
    std::vector<std::size_t> ends;
    for (std::size_t at = line.find(' '); at != std::string::npos; at = line.find(' ', at + 1))
        ends.push_back(at);
    ends.push_back(line.size());
    auto split = [&](std::size_t end) {
        std::size_t next = end;
        while (next < line.size() && line[next] == ' ')
            ++next;
        return std::pair{HostPath(line.substr(0, end)), line.substr(next)};
    };
    for (std::size_t end : ends)
        if (IsFile(HostPath(line.substr(0, end))))
            return split(end);
    for (std::size_t end : ends)
        if (HasExtension(std::string_view(line).substr(0, end)))
            return split(end);
    return split(line.size());
}

bool IsRunnable(const std::string& path) {
    return IsFile(path) && access(path.c_str(), X_OK) == 0;
}

// The command that opens the help file `file`, each program by its full path so that the entry
// needs no PATH: the program of the same name beside it, which shows its own help file with the
// viewer built into it ("NOXTEL.EXE --help-file NOXTEL.HLP"); else noxhelp beside this program;
// else the desktop's opener for the file.
std::vector<std::string> HelpCommand(const std::string& file) {
    std::string folder = FolderOf(file);
    std::string name = file.substr(file.rfind('/') + 1);
    std::string program = HostPathIn(folder, name.substr(0, name.rfind('.')) + ".EXE");
    if (IsRunnable(program))
        return {program, "--help-file", file};
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n > 0) {
        std::string beside = FolderOf(std::string(self, std::size_t(n))) + "/noxhelp";
        if (IsRunnable(beside))
            return {beside, file};
    }
    return {"xdg-open", file};
}

struct Desktop {
    std::string applications, directories, menus, icons;
};

class ProgramGroupConversation final : public Conversation {
  public:
    // `unwritable` says why the desktop's folders cannot be written ("" when they can): every
    // command is then refused with that reason.
    ProgramGroupConversation(Desktop desktop, std::string unwritable)
        : desktop_(std::move(desktop)), unwritable_(std::move(unwritable)) {}

    ExecuteResult Execute(std::string_view command, unsigned long /*timeoutMs*/) override {
        refusal_.clear();
        std::string error;
        std::optional<std::vector<GroupCommand>> commands = ParseGroupCommands(command, &error);
        if (!commands)
            return Refuse("the command is not understood: " + error);
        if (!unwritable_.empty())
            return Refuse(unwritable_);
        if (!failed_.empty())
            return Refuse("an earlier command failed: " + failed_);
        for (const GroupCommand& c : *commands) {
            std::string name = Lower(c.Name);
            bool done = name == "creategroup" ? CreateGroup(c.Args)
                        : name == "showgroup" ? ShowGroup(c.Args)
                        : name == "additem"   ? AddItem(c.Args)
                                              : Fail("there is no command " + c.Name);
            if (!done) {
                if (refusal_.empty())
                    refusal_ = "the command " + c.Name + " has wrong arguments";
                if (!written_.empty())
                    TakeBack();
                return ExecuteResult::NotProcessed;
            }
        }
        return ExecuteResult::Processed;
    }

    std::string Refusal() const override { return refusal_; }

  private:
    ExecuteResult Refuse(std::string why) {
        refusal_ = std::move(why);
        return ExecuteResult::NotProcessed;
    }
    bool Fail(std::string why) {
        refusal_ = std::move(why);
        return false;
    }
    // Writes a file of the desktop whole; false, with the reason kept, when it cannot. What the
    // file was before is noted, so that a failed command can take its conversation back.
    bool Write(const std::string& path, const std::string& content) {
        Written before{path, false, {}};
        std::string why;
        std::uint64_t size = 0;
        if (const int fd = OpenRegularFile(path, &why, &size); fd >= 0) {
            before.existed = size <= (1u << 20) && ReadFileBytes(fd, size, &before.old);
            close(fd);
            if (!before.existed)
                return Fail("cannot read " + path + " to replace it");
        }
        std::string error;
        if (!WriteFileAtomically(path, content, &error)) {
            refusal_ = error;
            return false;
        }
        written_.push_back(std::move(before));
        return true;
    }

    // A command failed after this conversation wrote files: they go back to what they were (a
    // new one removed), so that no group is left without its items, and later commands make
    // nothing. (A command refused before anything was written takes nothing back.)
    void TakeBack() {
        for (auto it = written_.rbegin(); it != written_.rend(); ++it) {
            if (it->existed)
                WriteFileAtomically(it->path, it->old, nullptr);
            else
                unlink(it->path.c_str());
        }
        written_.clear();
        groups_.clear();
        current_.clear();
        failed_ = refusal_;
    }

    std::string DirectoryFile(const std::string& id) const {
        return desktop_.directories + "/" + id + ".directory";
    }
    static std::string Category(const std::string& id) { return "X-" PRODUCT_TITLE "-Group-" + id; }

    // The group's id from its group file's name, or from its own name.
    static std::string GroupId(const std::vector<std::string>& args) {
        std::string file = args.size() > 1 && !args[1].empty() ? args[1] : args[0];
        std::size_t slash = file.find_last_of("\\/:");
        if (slash != std::string::npos && slash + 1 < file.size())
            file = file.substr(slash + 1);
        std::size_t dot = file.rfind('.');
        if (dot != std::string::npos && dot > 0)
            file = file.substr(0, dot);
        return PRODUCT_FOLDER "-" + Slug(file);
    }

    // The id of the group called `name`: one made on this conversation, or else the directory
    // entry of ours that carries the name.
    std::string FindGroup(const std::string& name) const {
        for (auto& [id, groupName] : groups_)
            if (Lower(groupName) == Lower(name))
                return id;
        std::string wanted = Lower("Name=" + StringValue(AnsiToUtf8(name)));
        std::string found;
        if (DIR* dir = opendir(desktop_.directories.c_str())) {
            while (dirent* entry = readdir(dir)) {
                std::string file = entry->d_name;
                const std::string suffix = ".directory";
                if (file.rfind(PRODUCT_FOLDER "-", 0) != 0 || file.size() <= suffix.size() ||
                    file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0)
                    continue;
                // Only a regular file is read: a named pipe of that name would block.
                std::string why, text;
                std::uint64_t size = 0;
                const int fd = OpenRegularFile(desktop_.directories + "/" + file, &why, &size);
                if (fd < 0)
                    continue;
                const bool read = size <= (1u << 20) && ReadFileBytes(fd, size, &text);
                close(fd);
                if (!read)
                    continue;
                std::istringstream in(text);
                for (std::string line; std::getline(in, line);)
                    if (Lower(line) == wanted && (found.empty() || file < found + suffix))
                        found = file.substr(0, file.size() - suffix.size());
            }
            closedir(dir);
        }
        return found;
    }

    bool CreateGroup(const std::vector<std::string>& args) {
        if (args.empty() || args.size() > 2 || args[0].empty())
            return false;
        std::string id = GroupId(args);
        std::string name = AnsiToUtf8(args[0]);
        std::string directory = "[Desktop Entry]\n"
                                "Version=1.0\n"
                                "Type=Directory\n"
                                "Name=" +
                                StringValue(name) + "\n";
        std::string menuName = name;
        for (char& c : menuName)
            if (c == '/')
                c = '-';
        // A merged menu file: readers take it without a document type, so none is written.
        std::string menu = "<Menu>\n"
                           "  <Name>Applications</Name>\n"
                           "  <Menu>\n"
                           "    <Name>" +
                           XmlText(menuName) +
                           "</Name>\n"
                           "    <Directory>" +
                           id +
                           ".directory</Directory>\n"
                           "    <Include>\n"
                           "      <Category>" +
                           Category(id) +
                           "</Category>\n"
                           "    </Include>\n"
                           "  </Menu>\n"
                           "</Menu>\n";
        if (!Write(DirectoryFile(id), directory) ||
            !Write(desktop_.menus + "/" + id + ".menu", menu))
            return false;
        groups_.emplace_back(id, args[0]);
        current_ = id;
        return true;
    }

    bool ShowGroup(const std::vector<std::string>& args) {
        if (args.empty() || args.size() > 2)
            return false;
        std::string id = FindGroup(args[0]);
        if (id.empty() || !IsFile(DirectoryFile(id)))
            return Fail("there is no group " + AnsiToUtf8(args[0]));
        current_ = id;
        return true;
    }

    bool AddItem(const std::vector<std::string>& args) {
        if (current_.empty())
            return Fail("there is no group to add the item to");
        if (args.empty() || args.size() > 10 || args[0].empty())
            return false;
        // The command line: the file it starts with, and the arguments after it.
        auto [file, rest] = SplitCommandLine(args[0]);
        if (file.empty())
            return false;
        if (file[0] != '/') {
            char here[4096];
            if (!getcwd(here, sizeof here))
                return false;
            file = std::string(here) + "/" + file;
        }

        std::string caption = args.size() > 1 && !args[1].empty() ? args[1] : std::string();
        if (caption.empty()) {
            std::size_t slash = file.rfind('/');
            caption = file.substr(slash + 1);
            std::size_t dot = caption.rfind('.');
            if (dot != std::string::npos && dot > 0)
                caption = caption.substr(0, dot);
        }
        std::string folder =
            args.size() > 6 && !args[6].empty() ? HostPath(args[6]) : FolderOf(file);
        if (folder.empty())
            return false;

        std::vector<std::string> exec;
        std::string ext = Extension(file);
        if (ext == "EXE" || ext == "COM" || ext == "BAT") {
            exec.push_back(file);
        } else if (ext == "HLP") {
            exec = HelpCommand(file);
        } else {
            exec = {"xdg-open", file};
        }
        if (!rest.empty()) {
            std::size_t at = 0;
            while (at < rest.size()) {
                std::size_t end = rest.find(' ', at);
                if (end == std::string::npos)
                    end = rest.size();
                if (end > at)
                    exec.push_back(AnsiToUtf8(rest.substr(at, end - at)));
                at = end + 1;
            }
        }

        std::string itemId = current_ + "-" + Slug(caption);
        std::string icon = desktop_.icons + "/" + itemId + ".xpm";
        if (!WriteIcon(icon))
            return false;
        std::string entry = "[Desktop Entry]\n"
                            "Version=1.0\n"
                            "Type=Application\n"
                            "Name=" +
                            StringValue(AnsiToUtf8(caption)) + "\n" +
                            "Exec=" + DesktopExecValue(exec) + "\n" +
                            "Path=" + StringValue(folder) + "\n" +
                            (IsFile(icon) ? "Icon=" + StringValue(icon) + "\n" : "") +
                            "Terminal=false\n"
                            "Categories=" +
                            Category(current_) + ";\n";
        return Write(desktop_.applications + "/" + itemId + ".desktop", entry);
    }

    // An item's icon: the first icon of the program that asks for the group (the program's own
    // installer, which carries the program's icon), an XPM picture written as `path`. True when
    // written, or when the program has no icon to give (the entry then has none).
    bool WriteIcon(const std::string& path) {
        HINSTANCE program = GetProgramInstance();
        HRSRC resource = FindFirstResource(program, RT_ICON);
        HGLOBAL loaded = resource ? LoadResource(program, resource) : HGLOBAL(0);
        const void* bytes = loaded ? LockResource(loaded) : nullptr;
        if (!bytes)
            return true;
        std::string picture(static_cast<const char*>(bytes), SizeofResource(program, resource));
        UnlockResource(loaded);
        FreeResource(loaded);
        std::string reason = MakeFolders(desktop_.icons);
        if (!reason.empty())
            return Fail(reason);
        return Write(path, picture);
    }

    struct Written {
        std::string path;
        bool existed; // with `old` its bytes; else the file was new
        std::string old;
    };

    Desktop desktop_;
    std::string unwritable_, refusal_;
    std::string failed_;           // why a command failed, after which nothing more is made
    std::vector<Written> written_; // what this conversation wrote, in order
    std::vector<std::pair<std::string, std::string>> groups_; // id, name as given
    std::string current_;
};

} // namespace

std::unique_ptr<Conversation> ProgramGroupService::Connect(std::string_view topic) {
    if (Lower(topic) != "progman")
        return nullptr;
    // Folders that cannot be found or made still give a conversation, whose commands are
    // refused with the reason, so that the client can say why no group was made.
    std::string unwritable;
    std::string data = Home("XDG_DATA_HOME", ".local/share", &unwritable);
    std::string config = Home("XDG_CONFIG_HOME", ".config", &unwritable);
    Desktop desktop{data + "/applications", data + "/desktop-directories",
                    config + "/menus/applications-merged", data + "/icons"};
    if (unwritable.empty())
        unwritable = MakeFolders(desktop.applications);
    if (unwritable.empty())
        unwritable = MakeFolders(desktop.directories);
    if (unwritable.empty())
        unwritable = MakeFolders(desktop.menus);
    return std::make_unique<ProgramGroupConversation>(std::move(desktop), std::move(unwritable));
}

} // namespace dde
