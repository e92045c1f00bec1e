// The built-in catalogues: the star catalogue "STARS" (type "CATALOGUE"), the deep-sky catalogue
// "MESSIEROBJECTS" (type "MESSIER") and the star names in the string table, whose ids are star
// record numbers. Records are numbered from 1; angles are radians (J2000).
//
// A catalogue is found and loaded once by its resource name and type; a reader locks the loaded
// resource for one use with a CatalogueLock, reads records by number, and the lock is released
// when the reader returns. The catalogues are part of the program and are trusted: counts are
// fixed and fields are not checked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/kernel/kernel.h"
#include "platform/windef.h"
#include "scene/projection.h"

inline constexpr int StarCount = 5880;
inline constexpr std::size_t StarRecordSize = 10;
inline constexpr std::size_t StarsResourceSize = 58880; // the records, padded with zeros
inline constexpr int DeepSkyCount = 169;
inline constexpr std::size_t DeepSkyRecordSize = 45;
inline constexpr std::size_t MessierResourceSize = 7680;
inline constexpr std::size_t DeepSkyNameCapacity = 31;
// Star names are read into buffers of this many characters, the terminator included.
inline constexpr int StarNameBufferSize = 32;

// One star record: float32 LE right ascension and declination, then the brightness class
// (0 brightest .. 7) and the spectral letter. Stored 10 bytes to a record, so a record is read
// out of the resource rather than used where it lies (its floats are not aligned).
struct StarRecord {
    SkyPosition Position;
    BYTE Class = 0;
    char Spectral = ' ';
};

// One deep-sky record: float32 position and visual magnitude, the kind letter (S E I P D R T N
// or '*'), and a name of NameLength bytes (the bytes after them are not part of it).
struct DeepSkyRecord {
    SkyPosition Position;
    float Magnitude = 0.0f;
    char Kind = '*';
    BYTE NameLength = 0;
    char Name[DeepSkyNameCapacity] = {};

    std::string_view NameText() const { return {Name, NameLength}; }
};

// A little-endian 32-bit float stored at `bytes`.
inline float StoredFloat(const unsigned char* bytes) {
    const std::uint32_t bits = std::uint32_t(bytes[0]) | (std::uint32_t(bytes[1]) << 8) |
                               (std::uint32_t(bytes[2]) << 16) | (std::uint32_t(bytes[3]) << 24);
    float value;
    std::memcpy(&value, &bits, sizeof value); // std::bit_cast, which not every library has yet
    return value;
}

// Decoding of one stored record from its first byte. The star's is inline: a rebuild decodes
// every record of the catalogue.
inline StarRecord DecodeStarRecord(const unsigned char* bytes) {
    StarRecord r;
    r.Position.RA = StoredFloat(bytes);
    r.Position.Dec = StoredFloat(bytes + 4);
    r.Class = bytes[8];
    r.Spectral = static_cast<char>(bytes[9]);
    return r;
}
DeepSkyRecord DecodeDeepSkyRecord(const unsigned char* bytes);

// Finds and loads a catalogue in `instance`'s module (null: the program's own). Answers the
// loaded resource, to be released with FreeResource, or 0 if the module has none.
HGLOBAL LoadStarsResource(HINSTANCE instance);
HGLOBAL LoadMessierResource(HINSTANCE instance);

// A loaded catalogue locked for the lifetime of the object.
class CatalogueLock {
  public:
    explicit CatalogueLock(HGLOBAL resource);
    ~CatalogueLock();
    CatalogueLock(const CatalogueLock&) = delete;
    CatalogueLock& operator=(const CatalogueLock&) = delete;

    // Star `number` (1..StarCount) of a locked "STARS" resource: bytes 10 (number - 1) to
    // 10 number - 1.
    StarRecord Star(int number) const;
    // Deep-sky object `number` (1..DeepSkyCount) of a locked "MESSIEROBJECTS" resource.
    DeepSkyRecord DeepSky(int number) const;
    // The first byte of the first record, or null when the resource could not be locked.
    const unsigned char* Records() const { return first_; }

  private:
    HGLOBAL resource_;
    const unsigned char* first_;
};

// Reads the name of star `number` into `buffer` (at most 31 characters and a terminator).
// Answers its length; 0 means that the star has no name.
int LoadStarName(HINSTANCE instance, int number, char (&buffer)[StarNameBufferSize]);
