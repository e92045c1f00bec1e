// LZ handles over file handles: the SZDD expander fed through a read buffer.
#include "platform/lz/lzexpand.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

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
};

std::array<std::unique_ptr<LzFile>, MAX_LZFILES>& Table() {
    static std::array<std::unique_ptr<LzFile>, MAX_LZFILES> table;
    return table;
}

LzFile* Lookup(HFILE handle) {
    if (handle < LZ_TABLE_BIAS || handle >= LZ_TABLE_BIAS + MAX_LZFILES)
        return nullptr;
    return Table()[std::size_t(handle - LZ_TABLE_BIAS)].get();
}

bool IsLzHandle(HFILE handle) {
    return handle >= LZ_TABLE_BIAS && handle < LZ_TABLE_BIAS + MAX_LZFILES;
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
    auto& table = Table();
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i])
            continue;
        auto entry = std::make_unique<LzFile>();
        entry->file = source;
        entry->ownsFile = ownsFile;
        entry->header = header;
        if (!entry->Rewind())
            return LZERROR_BADINHANDLE;
        table[i] = std::move(entry);
        return LZ_TABLE_BIAS + HFILE(i);
    }
    return LZERROR_GLOBALLOC;
}

void FreeLzFile(HFILE handle) {
    if (IsLzHandle(handle))
        Table()[std::size_t(handle - LZ_TABLE_BIAS)].reset();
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

LONG LZCopy(HFILE source, HFILE destination) {
    if (destination < 0 || IsLzHandle(destination))
        return LZERROR_BADOUTHANDLE;
    if (source < 0)
        return LZERROR_BADINHANDLE;
    // A plain handle gets an LZ handle of its own for the copy, which leaves the file open.
    HFILE handle = source;
    bool temporary = false;
    if (IsLzHandle(source)) {
        LzFile* entry = Lookup(source);
        if (!entry)
            return LZERROR_BADINHANDLE;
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
    long long total = 0;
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
        total += n;
        if (total > 0x7FFFFFFF) {
            result = LZERROR_BADVALUE;
            break;
        }
    }
    if (temporary)
        FreeLzFile(handle);
    if (result == LZERROR_WRITE)
        errno = writeError; // why the write failed, for the caller's message
    return result < 0 ? result : LONG(total);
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
