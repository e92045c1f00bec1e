// DOS-style paths on the host's file system.
//
// A path with a drive letter ("C:\NOXTEL\NOXTEL.EXE") lives in the folder that stands in for the
// drive: the environment variable NOXTEL_DRIVE_C (for drive C; likewise for the other letters),
// or else "noxtel/drive_c" in the user's data folder ($XDG_DATA_HOME, by default
// ~/.local/share). A path without one is a host path, absolute or relative to the current folder,
// used as it is. '\' and '/' both separate names. Each name is matched without regard to case when
// the folder holds no entry of exactly that name but one of another case, so "NOXTEL.EXE" finds
// "noxtel.exe". ".." never climbs above a drive's folder.
#pragma once

#include <string>
#include <string_view>

// The host folder that stands in for drive `letter` (either case); "" for a character that is no
// drive letter or when neither the variable nor a data folder is known.
std::string DriveFolder(char letter);

// The host path for `dosPath`, a text in the Windows character set, as UTF-8: existing entries
// under the names the file system has for them, the rest as written. "" when the path names a drive
// that has no folder.
std::string HostPath(std::string_view dosPath);
// `name` (relative, in the Windows character set) inside the host folder `folder` (UTF-8), matched
// the same way.
std::string HostPathIn(const std::string& folder, std::string_view name);
