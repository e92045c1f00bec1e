// The program-group service "PROGMAN": the group commands of the platform's DDE command language
// turned into the desktop's menu (the freedesktop Desktop Entry and Menu formats).
//
//   [CreateGroup(name[,groupfile])]  a menu folder: groupfile (or the name) gives its file names,
//                                    DATA/desktop-directories/noxtel-ID.directory and
//                                    CONFIG/menus/applications-merged/noxtel-ID.menu
//   [ShowGroup(name,command)]        makes an existing group the current one
//   [AddItem(cmdline[,caption,...])] an entry DATA/applications/noxtel-ID-CAPTION.desktop in the
//                                    current group that runs cmdline: a program (.EXE, .COM,
//                                    .BAT) itself, a help file (.HLP) with the program of its
//                                    name beside it (NAME.EXE --help-file NAME.HLP) or else
//                                    noxhelp beside this program, any other file with
//                                    xdg-open; the working folder is the file's own or the
//                                    seventh argument; its icon, the first icon of this
//                                    program, is written as DATA/icons/noxtel-ID-CAPTION.xpm
//
// DATA is $XDG_DATA_HOME (by default ~/.local/share), CONFIG $XDG_CONFIG_HOME (~/.config); paths in
// the commands are DOS-style (platform/kernel/dos_paths.h). Texts are in the Windows character set
// and written as UTF-8. When those folders cannot be made, every command of the conversation is
// refused; a refused command says why (Conversation::Refusal, DdeQueryRefusal).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dde/dde_service.h"

namespace dde {

struct GroupCommand {
    std::string Name;              // as written ("AddItem"), compared without regard to case
    std::vector<std::string> Args; // without their quotes; unquoted ones without outer blanks
};

// The commands of an execute text: one or more "[Name(arg,arg,...)]" or "[Name]" with blanks
// between them. An argument in double quotes may hold commas, brackets and parentheses; quotes
// cannot be nested. Control characters are refused anywhere. nullopt, with a reason in `error`,
// for text that is not such a list.
std::optional<std::vector<GroupCommand>> ParseGroupCommands(std::string_view text,
                                                            std::string* error = nullptr);

// The text as a value of a desktop entry's Exec key: each argument in double quotes with the
// characters the key reserves escaped, and the string escapes over the whole.
std::string DesktopExecValue(const std::vector<std::string>& arguments);

class ProgramGroupService final : public Service {
  public:
    std::unique_ptr<Conversation> Connect(std::string_view topic) override;
};

} // namespace dde
