// The drawn overlays of the sky map: the equatorial grid (circles of equal declination and hour
// circles), the grid labels, the ecliptic, the horizon and its four cardinal points.
//
// Each overlay lives in a fixed-size block of movable memory that the window allocates while the
// layer is on (AllocateGridBuffers / AllocateHorizonBuffers). The Compute* routines lock a block
// for the one use, overwrite its contents for the current view, place and time, and unlock it.
// Positions are signed 16-bit logical pixels with the origin at the client centre and y upward.
#pragma once

#include <cstdint>

#include "platform/kernel/kernel.h"
#include "platform/windef.h"

class MapState;

// One screen position.
struct OverlayPoint {
    std::int16_t x;
    std::int16_t y;
};

constexpr int kMaxPolylinePoints = 73;
constexpr int kMaxPolylines = 73;

// A polyline: points[0 .. count-1] are valid.
struct PolylineRecord {
    std::int16_t count;
    OverlayPoint points[kMaxPolylinePoints];
};

// A set of polylines: lines[0 .. count-1] are valid.
struct PolylineSet {
    std::int16_t count;
    PolylineRecord lines[kMaxPolylines];
};

// A grid label: a short string of capacity 4 (length byte, then the characters) at (x, y), drawn
// only while visible is nonzero.
constexpr int kGridLabelLength = 4;
struct GridLabel {
    std::int16_t x;
    std::int16_t y;
    std::uint8_t length;
    char text[kGridLabelLength];
    std::uint8_t visible;
};

// The 40 sky points (right ascension 0h, 3h, ..., 21h; declination -60°, -30°, 0°, 30°, 60°)
// each carry an hour label and a degree label. The hour labels come first, row (declination)
// major; then the degree labels, column (right ascension) major.
// Rows are numbered -kGridRowReach..kGridRowReach (declination -60° to 60°).
constexpr int kGridColumns = 8;
constexpr int kGridRowReach = 2;
constexpr int kGridRows = 2 * kGridRowReach + 1;
constexpr int kGridLabelCount = 2 * kGridColumns * kGridRows;
// Record index of the hour label at row -2..2, column 0..7.
constexpr int HourLabelIndex(int row, int column) {
    return kGridColumns * (row + kGridRowReach) + column;
}
// Record index of the degree label at column 0..7, row -2..2.
constexpr int DegreeLabelIndex(int column, int row) {
    return kGridColumns * kGridRows + kGridRows * column + (row + kGridRowReach);
}

// The four cardinal points, index 0..3 = south, west, north, east.
constexpr int kCardinalCount = 4;
struct CardinalBuffer {
    OverlayPoint points[kCardinalCount];
    char letters[kCardinalCount];
    std::uint8_t visible[kCardinalCount];
};

// The records are laid out field after field with no padding: the block sizes are fixed.
constexpr DWORD kPolylineSetBytes = 21464;
constexpr DWORD kGridLabelBufferBytes = 800;
constexpr DWORD kPolylineRecordBytes = 294;
constexpr DWORD kCardinalBufferBytes = 24;
static_assert(sizeof(OverlayPoint) == 4);
static_assert(sizeof(PolylineRecord) == kPolylineRecordBytes);
static_assert(sizeof(PolylineSet) == kPolylineSetBytes);
static_assert(sizeof(GridLabel) == 10);
static_assert(kGridLabelCount * sizeof(GridLabel) == kGridLabelBufferBytes);
static_assert(sizeof(CardinalBuffer) == kCardinalBufferBytes);

// The six overlay blocks of the window; 0 while the layer is off.
struct OverlayBuffers {
    HGLOBAL ParallelsBuffer = 0; // PolylineSet
    HGLOBAL MeridiansBuffer = 0; // PolylineSet
    HGLOBAL GridLabelBuffer = 0; // GridLabel[80]
    HGLOBAL EclipticBuffer = 0;  // PolylineRecord
    HGLOBAL HorizonBuffer = 0;   // PolylineRecord
    HGLOBAL CardinalBuffer = 0;  // CardinalBuffer
};

// A block locked for one use and unlocked when the use ends: every reader and writer of an overlay
// block goes through one of these. Converts to false when the block does not exist (its layer is
// off), and then gives no data. T may be const for a reader.
template <typename T> class LockedBlock {
  public:
    explicit LockedBlock(HGLOBAL block)
        : block_(block), data_(static_cast<T*>(GlobalLock(block))) {}
    ~LockedBlock() {
        if (data_ != nullptr) {
            GlobalUnlock(block_);
        }
    }
    LockedBlock(const LockedBlock&) = delete;
    LockedBlock& operator=(const LockedBlock&) = delete;
    explicit operator bool() const { return data_ != nullptr; }
    T* operator->() const { return data_; }
    T& operator*() const { return *data_; }
    T& operator[](int i) const { return data_[i]; }

  private:
    HGLOBAL block_;
    T* data_;
};

// Allocate the four grid blocks (true) or, when any allocation fails, none of them (false). The
// blocks start zero-filled: every record empty and invisible.
bool AllocateGridBuffers(OverlayBuffers& buffers);
void FreeGridBuffers(OverlayBuffers& buffers);
// The same for the horizon line and the cardinal points.
bool AllocateHorizonBuffers(OverlayBuffers& buffers);
void FreeHorizonBuffers(OverlayBuffers& buffers);

// The grid spacing and the curve sampling step, radians (single precision), for the view's field.
struct GridSteps {
    float spacing;
    float sampling;
};
GridSteps GridStepsFor(float field);

// Grid lines, then grid labels, then the ecliptic. Needs the grid blocks.
void ComputeGrid(const MapState& state, const OverlayBuffers& buffers);
void ComputeGridLines(const MapState& state, const OverlayBuffers& buffers);
void ComputeGridLabels(const MapState& state, const OverlayBuffers& buffers);
void ComputeEcliptic(const MapState& state, const OverlayBuffers& buffers);
// The local sidereal time of the horizon, hours: the clock time taken as local mean time at the
// observer's longitude.
double HorizonSiderealTime(const MapState& state);
// Horizon line and cardinal points for the place and the time. Needs the horizon blocks.
void ComputeHorizon(const MapState& state, const OverlayBuffers& buffers);
