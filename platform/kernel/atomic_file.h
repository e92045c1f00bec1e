// Writing a file whole or not at all. The bytes go to a new temporary file in the same folder,
// which is written, flushed to the disk (unless asked not to) and closed with every error
// checked, and then renamed over the file; on any failure the temporary file is removed and the
// old file is untouched.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// How far the new file is taken before the call returns.
enum class FileSync {
    ToDisk,  // the file and the rename flushed to the disk (settings, installed files)
    Deferred // renamed into place, written to the disk by the system in its own time: a reader
             // sees the old file or the new one whole, but a crash soon after may lose the new
             // one (a chart drawn again in a few milliseconds, which a flush would double)
};

// Replaces (or creates) `path` with `bytes`. False with a message naming the path and the reason
// ("cannot write out.png: No space left on device") in `error`.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error,
                         FileSync sync = FileSync::ToDisk);

// A new file being written to take the place of `path` itself: a temporary file in the same
// folder, made with `mode` less the umask under a name no one else can have taken (a planted
// symbolic link is never followed). `Commit` flushes it to the disk, closes it and renames it over
// `path`, so that a symbolic link of that name is replaced, not written through; dropped without a
// successful `Commit`, the temporary file is removed and `path` is as it was.
class FileReplacement {
  public:
    FileReplacement() = default;
    ~FileReplacement() { Drop(); }
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // False with the error number in `*code` when the temporary file cannot be made.
    bool Begin(const std::string& path, unsigned mode, int* code);
    int Descriptor() const { return fd_; }
    // The temporary file's path ("" when none is open).
    const std::string& TemporaryPath() const { return temporary_; }
    // False with the error number in `*code`; the temporary file is then removed. `sync` as for
    // WriteFileAtomically.
    bool Commit(int* code, FileSync sync = FileSync::ToDisk);
    // Flushes the temporary file to the disk now (a later Commit does not flush it again);
    // false with the error number in `*code`.
    bool Sync(int* code);
    // Removes the temporary file (nothing once committed).
    void Drop();

  private:
    std::string path_, temporary_;
    int fd_ = -1;
    bool synced_ = false;
};

// Removes the temporary files of replacements of `path` that a process no longer running left
// behind (killed outright while it wrote one): names made as Begin makes them, ".NAME.PID.N.tmp"
// beside `path`, regular files of this user, whose process PID is gone. Another running
// program's files and any other name are left alone.
void RemoveAbandonedReplacements(const std::string& path);
