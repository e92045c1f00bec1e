// The recording device context: a DC whose drawing calls go into a display list, each with the
// state it is drawn in, instead of into its pixels. The objects a call draws with are copied
// once each (a window deletes its pens and fonts after painting), and so are the pictures a
// block transfer copies from, once for each content they have.
#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <utility>

#include "platform/gdi/display_list.h"

using namespace gdi_detail;

// The special members are defined here, where `Data` is a complete type. The public header only
// declares it, and a unique_ptr cannot destroy a type that is merely declared.
DisplayList::DisplayList() : data_(std::make_unique<Data>()) {}
DisplayList::~DisplayList() = default;
// A move hands over the pointer and leaves `Data` at its address, so the references a Recorder
// holds into it stay valid. A moved-from list has no `Data`: its size, call count and contents
// must not be asked for until another list is assigned to it.
DisplayList::DisplayList(DisplayList&&) noexcept = default;
DisplayList& DisplayList::operator=(DisplayList&&) noexcept = default;

int DisplayList::Width() const {
    return data_->width;
}
int DisplayList::Height() const {
    return data_->height;
}
std::size_t DisplayList::Calls() const {
    return data_->calls.size();
}

namespace {

// Whether the `count` values from `values` all equal the first, compared a block at a time.
template <class T> bool AllSame(const T* values, std::size_t count) {
    constexpr std::size_t kBlock = 1024;
    T block[kBlock];
    // Reads the first value untested, so `count` must be at least 1; OneColour returns before this
    // for a surface without pixels.
    std::fill(block, block + kBlock, values[0]);
    // The last block may be shorter: 2500 values are compared as 1024, 1024 and 452.
    for (std::size_t i = 0; i < count; i += kBlock)
        if (std::memcmp(values + i, block, std::min(kBlock, count - i) * sizeof(T)) != 0)
            return false;
    return true;
}

bool OneColour(const Framebuffer& f) {
    const std::size_t count = std::size_t(f.width()) * std::size_t(f.height());
    if (count == 0)
        return false;
    // An indexed surface is compared by index, not by colour. Two palette entries of the same
    // colour therefore count as different, which only means that the start picture is kept whole.
    return f.indexed() ? AllSame(f.indices(), count) : AllSame(f.data(), count);
}

// Compares the colours that readSpan gives rather than the stored form, so an indexed and a 32-bit
// framebuffer showing the same picture are equal.
bool SamePixels(const Framebuffer& a, const Framebuffer& b) {
    if (a.width() != b.width() || a.height() != b.height())
        return false;
    std::vector<std::uint32_t> ra(std::size_t(a.width())), rb(std::size_t(a.width()));
    for (int y = 0; y < a.height(); ++y) {
        a.readSpan(y, 0, a.width(), ra.data());
        b.readSpan(y, 0, b.width(), rb.data());
        if (ra != rb)
            return false;
    }
    return true;
}

// Depends on the order of the pixels as well as their values. The size goes in first, with the
// width in the upper half, so that 2 by 3 and 3 by 2 pixels of one colour start differently. Equal
// hashes do not prove equal pictures; SourceOf confirms a match with SamePixels.
std::uint64_t PixelHash(const Framebuffer& f) {
    std::uint64_t h =
        1469598103934665603ull ^ std::uint64_t(f.width()) << 32 ^ std::uint64_t(f.height());
    std::vector<std::uint32_t> row(std::size_t(f.width()));
    for (int y = 0; y < f.height(); ++y) {
        f.readSpan(y, 0, f.width(), row.data());
        for (const std::uint32_t p : row)
            h = (h ^ p) * 1099511628211ull;
    }
    return h;
}

RecordedMapping MappingOf(const DeviceContext& dc) {
    const DCState& s = dc.state;
    return RecordedMapping{s.mapMode,   s.windowOrg,   s.viewportOrg,
                           s.windowExt, s.viewportExt, dc.deviceOrigin};
}

// The copies of one kind of object in a list, found again by the object's serial (a brush also
// by its alignment, which selecting it fixes).
template <class T> class ObjectCopies {
  public:
    explicit ObjectCopies(std::vector<T>& copies) : copies_(copies) {}
    template <class Same> std::uint32_t Of(const T* object, Same same) {
        if (!object)
            return kNone;
        // The shortcut for the usual case of one object used by many calls in a row. The address
        // alone is not enough, since a new object can get the address of a deleted one, so the
        // serial must match too.
        if (object == last_ && object->serial == lastSerial_ && same(copies_[lastIndex_], *object))
            return lastIndex_;
        auto it = bySerial_.find(object->serial);
        std::uint32_t index;
        if (it != bySerial_.end() && same(copies_[it->second], *object)) {
            index = it->second;
        } else {
            index = std::uint32_t(copies_.size());
            // Copies are only appended, so an index stored in an earlier call keeps its meaning.
            copies_.push_back(*object);
            copies_.back().stock = false;
            // Only the newest copy of a serial is found again. If brush 7 was copied as index 0
            // and its alignment then changes, it is copied again as index 1 and the map points
            // there, while earlier calls still refer to 0. Going back to the first alignment makes
            // a third copy.
            bySerial_[object->serial] = index;
        }
        last_ = object;
        lastSerial_ = object->serial;
        lastIndex_ = index;
        return index;
    }

  private:
    std::vector<T>& copies_;
    std::unordered_map<std::uint64_t, std::uint32_t> bySerial_;
    const T* last_ = nullptr;
    std::uint64_t lastSerial_ = 0;
    std::uint32_t lastIndex_ = 0;
};

// For pens and fonts an equal serial is taken as proof of equal content.
constexpr auto kAlways = [](const auto&, const auto&) { return true; };
constexpr auto kSameAlignment = [](const Brush& a, const Brush& b) {
    return a.realized == b.realized && a.alignment.x == b.alignment.x &&
           a.alignment.y == b.alignment.y;
};

class Recorder : public CallRecorder {
  public:
    Recorder(DeviceContext& dc, DisplayList::Data& list)
        : dc_(&dc), list_(list), pens_(list.pens), brushes_(list.brushes), fonts_(list.fonts) {}

    COLORREF SetPixel(DeviceContext& dc, int x, int y, COLORREF color) override {
        const POINT d = ToDevice(dc.state, x, y);
        // The clip test needs device pixels, but the call keeps the logical x and y, because its
        // state carries the mapping. A pixel that is refused leaves nothing in the list.
        if (!PixelAllowed(dc, d.x + dc.deviceOrigin.x, d.y + dc.deviceOrigin.y))
            return CLR_INVALID;
        Add(dc, CallKind::SetPixel, {x, y}).ref = color;
        return ResolveColor(color);
    }

    BOOL LineTo(DeviceContext& dc, int x, int y) override {
        // Recorded before the position moves, because the line's start is kept only as the
        // position in the state. From (10, 10) to (50, 10), the state holds (10, 10) and the call
        // holds (50, 10); in the other order the start would be lost.
        Add(dc, CallKind::LineTo, {x, y});
        dc.state.position = {x, y};
        return TRUE;
    }

    BOOL Polyline(DeviceContext& dc, const POINT* points, int count) override {
        if (count < 2 || !points)
            return FALSE;
        RecordedCall& call = Add(dc, CallKind::Polyline, {});
        // All polylines share one array of points, and a call keeps its first index and count.
        // With 5 points stored already, a polyline of 3 gets `ref` 5 and `count` 3. The current
        // position does not move.
        call.ref = std::uint32_t(list_.points.size());
        call.count = std::uint32_t(count);
        list_.points.insert(list_.points.end(), points, points + count);
        return TRUE;
    }

    BOOL Rectangle(DeviceContext& dc, int left, int top, int right, int bottom) override {
        Add(dc, CallKind::Rectangle, {left, top, right, bottom});
        return TRUE;
    }

    int FillRect(DeviceContext& dc, const RECT* rect, HBRUSH handle, bool frame) override {
        Brush* brush = AsBrush(handle);
        if (!rect || !brush)
            return 0;
        // A hollow brush paints nothing, so the call succeeds without being recorded.
        if (brush->hollow)
            return 1;
        RecordedCall& call = Add(dc, frame ? CallKind::FrameRect : CallKind::FillRect,
                                 {rect->left, rect->top, rect->right, rect->bottom});
        // The brush passed in, which need not be the one selected in the DC; that one is in the
        // call's state.
        call.ref = brushes_.Of(brush, kSameAlignment);
        return 1;
    }

    BOOL PatBlt(DeviceContext& dc, int x, int y, int width, int height, DWORD rop) override {
        // Bits 16 to 23 of the raster operation select how pattern, source and destination
        // combine: SRCCOPY, 0x00CC0020, gives 0xCC.
        const auto index = std::uint8_t((rop >> 16) & 0xFF);
        if (UsesSource(index) || !PatternAvailable(dc, index))
            return FALSE;
        Add(dc, CallKind::PatBlt, {x, y, width, height}).rop = rop;
        return TRUE;
    }

    BOOL Blt(DeviceContext& dc, int x, int y, int width, int height, HDC sourceDC, int sx, int sy,
             int sw, int sh, DWORD rop, bool stretch) override {
        const auto index = std::uint8_t((rop >> 16) & 0xFF);
        if (!PatternAvailable(dc, index))
            return FALSE;
        std::uint32_t source = kNone;
        // The source is settled before Add, so a transfer that fails leaves no half-filled call.
        // An operation that does not use a source ignores `sourceDC` and keeps kNone.
        if (UsesSource(index)) {
            DeviceContext* src = AsDC(sourceDC);
            if (!src || !src->Surface())
                return FALSE;
            source = SourceOf(*src);
        }
        RecordedCall& call = Add(dc, stretch ? CallKind::StretchBlt : CallKind::BitBlt,
                                 {x, y, width, height, sx, sy, sw, sh});
        call.rop = rop;
        call.ref = source;
        return TRUE;
    }

    BOOL TextOut(DeviceContext& dc, int x, int y, LPCSTR text, int length) override {
        if (length > 0 && !text)
            return FALSE;
        if (length <= 0)
            return TRUE;
        TextLayout layout;
        // Laid out now only to learn whether the text can be drawn and where the pen ends; the
        // list keeps the bytes, not the layout.
        if (!LayOutText(dc, x, y, text, length, layout))
            return FALSE;
        RecordedCall& call = Add(dc, CallKind::TextOut, {x, y});
        call.ref = std::uint32_t(list_.bytes.size());
        call.count = std::uint32_t(length);
        list_.bytes.append(text, std::size_t(length));
        // Done after Add, so that the recorded state still holds the position the text starts
        // from.
        if (dc.state.textAlign & TA_UPDATECP)
            dc.state.position.x = layout.nextX;
        return TRUE;
    }

    bool RecordsInto(const void* contents) const override { return contents == &list_; }

  private:
    // A pattern operation needs a brush, but "leave the destination" draws nothing with it.
    static bool PatternAvailable(const DeviceContext& dc, std::uint8_t index) {
        const bool brushless = !dc.state.brush || dc.state.brush->hollow;
        return !UsesPattern(index) || !brushless || index == kRopDestination;
    }

    // The reference is good only until the next Add, which may move the array of calls. StateOf
    // and the brush copies grow other arrays and leave it valid. `v` must have room for all the
    // numbers; Blt passes the most, eight.
    RecordedCall& Add(DeviceContext& dc, CallKind kind, std::initializer_list<int> numbers) {
        RecordedCall& call = list_.calls.emplace_back();
        call.kind = kind;
        call.state = StateOf(dc);
        std::copy(numbers.begin(), numbers.end(), call.v);
        return call;
    }

    std::uint32_t StateOf(const DeviceContext& dc) {
        const DCState& s = dc.state;
        RecordedState r;
        r.mapping = MappingOf(dc);
        r.pen = pens_.Of(s.pen, kAlways);
        r.brush = brushes_.Of(s.brush, kSameAlignment);
        // A DC without a selected font is recorded with the system font, so the state has a font
        // in either case.
        r.font = fonts_.Of(s.font ? s.font : StockFont(SYSTEM_FONT), kAlways);
        r.clip = ClipOf(s);
        r.textColor = s.textColor;
        r.bkColor = s.bkColor;
        r.bkMode = s.bkMode;
        r.textAlign = s.textAlign;
        r.position = s.position;
        r.brushOrg = s.brushOrg;
        // Only the newest state is compared, so calls in a row share one, while a return to an
        // earlier state stores it again. Each LineTo that moves the position makes the next call
        // need a new state.
        if (list_.states.empty() || !(list_.states.back() == r))
            list_.states.push_back(r);
        return std::uint32_t(list_.states.size() - 1);
    }

    std::uint32_t ClipOf(const DCState& s) {
        // No clip and an empty clip differ: the first is kNone, the second is stored as a list of
        // no rectangles.
        if (!s.clip)
            return kNone;
        if (list_.clips.empty() || list_.clips.back().size() != s.clip->size() ||
            !std::equal(s.clip->begin(), s.clip->end(), list_.clips.back().begin(),
                        [](const RECT& a, const RECT& b) {
                            return a.left == b.left && a.top == b.top && a.right == b.right &&
                                   a.bottom == b.bottom;
                        }))
            list_.clips.push_back(*s.clip);
        return std::uint32_t(list_.clips.size() - 1);
    }

    // The source of a transfer: the recorded DC itself, or a copy of the source's pixels as they
    // are now (one copy for each content).
    std::uint32_t SourceOf(const DeviceContext& src) {
        RecordedSource source;
        source.mapping = MappingOf(src);
        // For the recorded DC itself no pixels are copied and `picture` stays kNone.
        if (&src != dc_) {
            const Framebuffer& pixels = *src.Surface();
            const std::uint64_t hash = PixelHash(pixels);
            auto [from, to] = pictures_.equal_range(hash);
            // Several pictures can share a hash, so each candidate is compared in full before its
            // index is reused.
            for (auto it = from; it != to && source.picture == kNone; ++it)
                if (SamePixels(list_.pictures[it->second], pixels))
                    source.picture = it->second;
            if (source.picture == kNone) {
                source.picture = std::uint32_t(list_.pictures.size());
                list_.pictures.push_back(pixels);
                pictures_.emplace(hash, source.picture);
            }
        }
        list_.sources.push_back(source);
        return std::uint32_t(list_.sources.size() - 1);
    }

    // Used only to recognise the recorded DC as its own source.
    DeviceContext* dc_;
    DisplayList::Data& list_;
    ObjectCopies<Pen> pens_;
    ObjectCopies<Brush> brushes_;
    ObjectCopies<Font> fonts_;
    std::unordered_multimap<std::uint64_t, std::uint32_t> pictures_;
};

} // namespace

BOOL SetDCRecording(HDC hdc, DisplayList* list) {
    DeviceContext* dc = AsDC(hdc);
    if (!dc || !dc->Surface())
        return FALSE;
    // The old recorder goes first, since it may hold references into the very list that is emptied
    // next. The new one is made after that, so its indices start with the empty arrays.
    dc->recorder.reset();
    if (list) {
        DisplayList::Data& data = list->Contents();
        data = DisplayList::Data{};
        const Framebuffer& f = *dc->Surface();
        data.width = f.width();
        data.height = f.height();
        data.format = f.format();
        // A surface of one colour is kept as that colour instead of a full copy. An empty surface
        // does not count as such, so pixel (0, 0) is not read there.
        data.oneColour = OneColour(f);
        if (data.oneColour)
            data.colour = f.pixel(0, 0);
        else
            data.start = f;
        dc->recorder = std::make_unique<Recorder>(*dc, data);
    }
    return TRUE;
}
