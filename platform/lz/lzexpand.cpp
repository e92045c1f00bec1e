// LZ handles over file handles: the SZDD expander fed through a read buffer.
#include "platform/lz/lzexpand.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
#include <unistd.h>

#include "platform/lz/szdd.h"

namespace {

// The body of a compressed file, read through a buffer from its file handle.
class FileSource final : public lz::ByteSource {
  public:
    explicit FileSource(HFILE file) : file_(file) {}
    int Next() override {
        if (at_ == filled_) {
            if (ended_)
                return SourceEnd;
            UINT n = _lread(file_, buffer_.data(), UINT(buffer_.size()));
            if (n == UINT(HFILE_ERROR))
                return SourceError;
            if (n == 0) {
                ended_ = true;
                return SourceEnd;
            }
            at_ = 0;
            filled_ = n;
        }
        return buffer_[at_++];
    }

  private:
    HFILE file_;
    std::array<std::uint8_t, 16384> buffer_{};
    UINT at_ = 0;
    UINT filled_ = 0;
    bool ended_ = false;
};

struct LzFile {
    HFILE handle = HFILE_ERROR; // the LZ handle: a descriptor of its own (below)
    HFILE file = HFILE_ERROR;
    bool ownsFile = true;
    lz::SzddHeader header;
    std::unique_ptr<FileSource> source;
    std::unique_ptr<lz::SzddExpander> expander;
    // Restarts the expansion at the body's start.
    bool Rewind() {
        if (_llseek(file, LONG(lz::SzddHeaderSize), FILE_BEGIN) != LONG(lz::SzddHeaderSize))
            return false;
        source = std::make_unique<FileSource>(file);
        expander = std::make_unique<lz::SzddExpander>(*source, header.ExpandedSize);
        return true;
    }
    ~LzFile() {
        if (handle >= 0)
            ::close(handle);
    }
};

std::array<std::unique_ptr<LzFile>, MAX_LZFILES>& Table() {
    static std::array<std::unique_ptr<LzFile>, MAX_LZFILES> table;
    return table;
}

LzFile* Lookup(HFILE handle) {
    if (handle < 0)
        return nullptr;
    for (auto& entry : Table())
        if (entry && entry->handle == handle)
            return entry.get();
    return nullptr;
}

bool IsLzHandle(HFILE handle) {
    return Lookup(handle) != nullptr;
}

// An LZ handle is a number the system cannot give a file as well: a duplicate of the compressed
// file's descriptor, which reserves the number while the handle is open (from LZ_TABLE_BIAS up
// where the descriptor limit allows). A plain number range would clash with the descriptors of a
// program that has many open (a descriptor 401 taken for an LZ handle).
HFILE ReserveHandle(HFILE file) {
    int handle = ::fcntl(file, F_DUPFD_CLOEXEC, LZ_TABLE_BIAS);
    if (handle < 0 && errno == EINVAL) // the limit is below the bias
        handle = ::fcntl(file, F_DUPFD_CLOEXEC, 0);
    return handle;
}

LONG ExpanderError(long result) {
    return result == lz::SzddExpander::Truncated || result == lz::SzddExpander::Corrupt ||
                   result == lz::SzddExpander::ReadFailed
               ? LZERROR_READ
               : LZERROR_BADVALUE;
}

// Reads the header at the file's start: its kind, and the file back at its start when plain.
LONG ReadHeader(HFILE source, lz::SzddHeader* header, bool* plain) {
    std::uint8_t first[lz::SzddHeaderSize];
    if (_llseek(source, 0, FILE_BEGIN) != 0)
        return LZERROR_BADINHANDLE;
    UINT n = _lread(source, first, sizeof first);
    if (n == UINT(HFILE_ERROR))
        return LZERROR_READ;
    switch (lz::ParseSzddHeader({first, n}, header)) {
    case lz::HeaderKind::Plain:
        *plain = true;
        return _llseek(source, 0, FILE_BEGIN) == 0 ? 0 : LZERROR_BADINHANDLE;
    case lz::HeaderKind::Truncated:
        return LZERROR_READ;
    case lz::HeaderKind::UnknownMode:
        return LZERROR_UNKNOWNALG;
    case lz::HeaderKind::Szdd:
        break;
    }
    *plain = false;
    return 0;
}

// A new table entry for `source`, or an LZERROR_ value.
HFILE NewLzFile(HFILE source, const lz::SzddHeader& header, bool ownsFile) {
    for (auto& slot : Table()) {
        if (slot)
            continue;
        auto entry = std::make_unique<LzFile>();
        entry->file = source;
        entry->ownsFile = ownsFile;
        entry->header = header;
        if (!entry->Rewind())
            return LZERROR_BADINHANDLE;
        entry->handle = ReserveHandle(source);
        if (entry->handle < 0)
            return LZERROR_GLOBALLOC;
        slot = std::move(entry);
        return slot->handle;
    }
    return LZERROR_GLOBALLOC;
}

void FreeLzFile(HFILE handle) {
    for (auto& entry : Table())
        if (entry && entry->handle == handle)
            entry.reset();
}

} // namespace

HFILE LZInit(HFILE source) {
    if (source < 0 || IsLzHandle(source))
        return LZERROR_BADINHANDLE;
    lz::SzddHeader header;
    bool plain = false;
    if (LONG bad = ReadHeader(source, &header, &plain))
        return bad;
    if (plain)
        return source;
    return NewLzFile(source, header, true);
}

HFILE LZOpenFile(LPCSTR path, OFSTRUCT* info, WORD style) {
    HFILE file = OpenFile(path, info, style);
    if (file == HFILE_ERROR || (style & (OF_CREATE | OF_EXIST | OF_DELETE | OF_PARSE)) ||
        (style & 0x3) != OF_READ)
        return file;
    HFILE lzFile = LZInit(file);
    if (lzFile < 0)
        _lclose(file);
    return lzFile;
}

int LZRead(HFILE file, char* buffer, int count) {
    if (count < 0)
        return LZERROR_BADVALUE;
    if (!IsLzHandle(file)) {
        UINT n = _lread(file, buffer, UINT(count));
        return n == UINT(HFILE_ERROR) ? LZERROR_READ : int(n);
    }
    LzFile* entry = Lookup(file);
    if (!entry)
        return LZERROR_BADINHANDLE;
    long n = entry->expander->Read(reinterpret_cast<std::uint8_t*>(buffer), std::size_t(count));
    return n < 0 ? int(ExpanderError(n)) : int(n);
}

LONG LZSeek(HFILE file, LONG offset, int origin) {
    if (!IsLzHandle(file))
        return _llseek(file, offset, origin);
    LzFile* entry = Lookup(file);
    if (!entry)
        return LZERROR_BADINHANDLE;
    long long now = entry->expander->Produced();
    long long size = entry->header.ExpandedSize;
    long long target = origin == FILE_BEGIN     ? offset
                       : origin == FILE_CURRENT ? now + offset
                       : origin == FILE_END     ? size + offset
                                                : -1;
    if (target < 0 || target > size)
        return LZERROR_BADVALUE;
    if (target < now && !entry->Rewind())
        return LZERROR_BADINHANDLE;
    char skip[4096];
    while (entry->expander->Produced() < target) {
        long long left = target - entry->expander->Produced();
        long n = entry->expander->Read(reinterpret_cast<std::uint8_t*>(skip),
                                       std::size_t(left < 4096 ? left : 4096));
        if (n <= 0)
            return n < 0 ? ExpanderError(n) : LZERROR_READ;
    }
    return LONG(target);
}

void LZClose(HFILE file) {
    if (!IsLzHandle(file)) {
        _lclose(file);
        return;
    }
    LzFile* entry = Lookup(file);
    if (!entry)
        return;
    if (entry->ownsFile)
        _lclose(entry->file);
    FreeLzFile(file);
}

LONG LZCopyCounted(HFILE source, HFILE destination, std::uint64_t* copied) {
    *copied = 0;
    if (destination < 0 || IsLzHandle(destination))
        return LZERROR_BADOUTHANDLE;
    if (source < 0)
        return LZERROR_BADINHANDLE;
    // A plain handle gets an LZ handle of its own for the copy, which leaves the file open.
    HFILE handle = source;
    bool temporary = false;
    if (IsLzHandle(source)) {
        LzFile* entry = Lookup(source);
        if (entry->expander->Produced() != 0 && !entry->Rewind())
            return LZERROR_BADINHANDLE;
    } else {
        lz::SzddHeader header;
        bool plain = false;
        if (LONG bad = ReadHeader(source, &header, &plain))
            return bad;
        if (!plain) {
            handle = NewLzFile(source, header, false);
            if (handle < 0)
                return handle;
            temporary = true;
        }
    }

    char buffer[16384];
    LONG result = 0;
    int writeError = 0;
    for (;;) {
        int n = LZRead(handle, buffer, int(sizeof buffer));
        if (n < 0) {
            result = n;
            break;
        }
        if (n == 0)
            break;
        errno = 0;
        if (_lwrite(destination, buffer, UINT(n)) != UINT(n)) {
            result = LZERROR_WRITE;
            writeError = errno;
            break;
        }
        *copied += std::uint64_t(n);
    }
    if (temporary)
        FreeLzFile(handle);
    if (result == LZERROR_WRITE)
        errno = writeError; // why the write failed, for the caller's message
    return result;
}

LONG LZCopy(HFILE source, HFILE destination) {
    std::uint64_t copied = 0;
    if (LONG result = LZCopyCounted(source, destination, &copied); result < 0)
        return result;
    return copied > 0x7FFFFFFF ? LONG(0x7FFFFFFF) : LONG(copied);
}

const char* LZErrorText(LONG error) {
    switch (error) {
    case LZERROR_BADINHANDLE:
        return "it is not open";
    case LZERROR_BADOUTHANDLE:
        return "the copy has nowhere to go";
    case LZERROR_READ:
        return "it is cut short or damaged, or cannot be read";
    case LZERROR_WRITE:
        return "the copy cannot be written";
    case LZERROR_GLOBALLOC:
    case LZERROR_GLOBLOCK:
        return "too many compressed files are open, or memory ran out";
    case LZERROR_UNKNOWNALG:
        return "it is compressed in a mode other than 'A'";
    default:
        return "it cannot be expanded";
    }
}

LONG CopyLZFile(HFILE source, HFILE destination) {
    return LZCopy(source, destination);
}

int GetExpandedName(LPCSTR source, char* expanded) {
    std::string name = source ? source : "";
    HFILE file = _lopen(source, OF_READ);
    if (file != HFILE_ERROR) {
        std::uint8_t first[lz::SzddHeaderSize];
        UINT n = _lread(file, first, sizeof first);
        lz::SzddHeader header;
        if (n != UINT(HFILE_ERROR) &&
            lz::ParseSzddHeader({first, n}, &header) == lz::HeaderKind::Szdd &&
            header.LastChar != 0 && !name.empty() && name.back() == '_')
            name.back() = char(header.LastChar);
        _lclose(file);
    }
    if (name.size() > 259)
        name.resize(259);
    std::memcpy(expanded, name.c_str(), name.size() + 1);
    return TRUE;
}
