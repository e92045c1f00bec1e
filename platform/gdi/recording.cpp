#include "platform/gdi/recording.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/gdi/gdi_internal.h"

using namespace gdi_detail;

namespace {

// The first index at or after `from` (below `count`) where `row` differs from `old` (the
// pixels before); `count` when there is none.
std::size_t SkipSame(const std::uint32_t* row, const std::uint32_t* old, std::size_t from,
                     std::size_t count) {
    std::size_t i = from;
    // Eight at a time while nothing changed: most of a call's area usually is untouched.
    while (i + 8 <= count && std::memcmp(row + i, old + i, 8 * sizeof *row) == 0)
        i += 8;
    while (i < count && row[i] == old[i])
        ++i;
    return i;
}

// The end of the run of byte `value` that starts at `from` (below `count`).
std::size_t SameBytesEnd(const std::uint8_t* bytes, std::size_t from, std::size_t count,
                         std::uint8_t value) {
    std::size_t i = from;
    while (i + 8 <= count) {
        std::uint64_t eight;
        std::memcpy(&eight, bytes + i, 8);
        if (eight != value * 0x0101010101010101ull)
            break;
        i += 8;
    }
    while (i < count && bytes[i] == value)
        ++i;
    return i;
}

// The runs of pixels of an indexed `f` inside `area` whose index differs from `before` (indices
// under the same palette; null: every pixel), a byte at a time.
void IndexedRuns(const Framebuffer& f, const RECT& area, const std::uint8_t* before,
                 Recording::Pixels& out) {
    const std::size_t width = std::size_t(area.right - area.left);
    for (int y = area.top; y < area.bottom; ++y) {
        const std::uint8_t* row = f.indexRow(y) + area.left;
        const std::uint8_t* old = before ? before + std::size_t(y - area.top) * width : nullptr;
        for (std::size_t x = 0; x < width;) {
            if (old) {
                while (x + 8 <= width && std::memcmp(row + x, old + x, 8) == 0)
                    x += 8;
                while (x < width && row[x] == old[x])
                    ++x;
                if (x == width)
                    break;
            }
            std::size_t end = x + 1;
            if (old)
                while (end < width && row[end] == row[x] && row[end] != old[end])
                    ++end;
            else
                end = SameBytesEnd(row, end, width, row[x]);
            out.Runs.push_back(
                {area.left + int(x), y, int(end - x), ColorFromPixel(f.paletteColour(row[x]))});
            x = end;
        }
    }
}

// The runs of pixels of `f` inside `area` that differ from `before` (null: every pixel).
Recording::Pixels Runs(const Framebuffer& f, const RECT& area, const std::uint32_t* before) {
    Recording::Pixels out;
    const std::size_t width = std::size_t(area.right - area.left);
    std::vector<std::uint32_t> line(width);
    const std::uint32_t* row = line.data();
    for (int y = area.top; y < area.bottom; ++y) {
        f.readSpan(y, area.left, area.right, line.data());
        const std::uint32_t* old = before ? before + std::size_t(y - area.top) * width : nullptr;
        for (std::size_t x = 0; x < width;) {
            if (old) {
                x = SkipSame(row, old, x, width);
                if (x == width)
                    break;
            }
            std::size_t end = x + 1;
            while (end < width && row[end] == row[x] && !(old && row[end] == old[end]))
                ++end;
            out.Runs.push_back({area.left + int(x), y, int(end - x), ColorFromPixel(row[x])});
            x = end;
        }
    }
    return out;
}

RECT Inside(const Framebuffer& f, int l, int t, int r, int b) {
    return RECT{std::max(l, 0), std::max(t, 0), std::min(r, f.width()), std::min(b, f.height())};
}

} // namespace

BOOL SetDCRecording(HDC hdc, Recording* recording) {
    DeviceContext* dc = AsDC(hdc);
    if (!dc || !dc->Surface())
        return FALSE;
    dc->recording = recording;
    if (recording) {
        const Framebuffer& f = *dc->Surface();
        recording->Width = f.width();
        recording->Height = f.height();
        recording->Items.clear();
        recording->Background = f.width() && f.height() ? ColorFromPixel(f.pixel(0, 0)) : 0;
        // What the surface holds already, other than the background colour.
        Recording::Pixels held;
        if (f.indexed())
            IndexedRuns(f, RECT{0, 0, f.width(), f.height()}, nullptr, held);
        else
            held = Runs(f, RECT{0, 0, f.width(), f.height()}, nullptr);
        std::erase_if(held.Runs,
                      [&](const Recording::Run& r) { return r.Color == recording->Background; });
        if (!held.Runs.empty())
            recording->Items.push_back(std::move(held));
    }
    return TRUE;
}

namespace gdi_detail {

ChangedPixels::ChangedPixels(DeviceContext& dc, int left, int top, int right, int bottom) {
    const Framebuffer* f = dc.Surface();
    if (!dc.recording || !f)
        return;
    area_ = Inside(*f, left, top, right, bottom);
    if (area_.right <= area_.left || area_.bottom <= area_.top)
        return;
    dc_ = &dc;
    const std::size_t width = std::size_t(area_.right - area_.left);
    const std::size_t count = width * std::size_t(area_.bottom - area_.top);
    if (f->indexed()) {
        beforeIndices_.resize(count);
        for (int y = area_.top; y < area_.bottom; ++y)
            std::memcpy(beforeIndices_.data() + std::size_t(y - area_.top) * width,
                        f->indexRow(y) + area_.left, width);
        beforeGeneration_ = f->paletteGeneration();
        beforePalette_.resize(std::size_t(f->paletteSize()));
        for (int i = 0; i < f->paletteSize(); ++i)
            beforePalette_[std::size_t(i)] = f->paletteColour(i);
        return;
    }
    before_.resize(count);
    for (int y = area_.top; y < area_.bottom; ++y)
        f->readSpan(y, area_.left, area_.right,
                    before_.data() + std::size_t(y - area_.top) * width);
}

ChangedPixels::~ChangedPixels() {
    if (!dc_ || !dc_->recording || !dc_->Surface())
        return;
    const Framebuffer& f = *dc_->Surface();
    Recording::Pixels changed;
    if (!beforeIndices_.empty() && f.indexed() && f.paletteGeneration() == beforeGeneration_) {
        // The same palette (grown at most): the indices tell what changed.
        IndexedRuns(f, area_, beforeIndices_.data(), changed);
    } else {
        if (!beforeIndices_.empty()) { // the colours the indices had
            before_.resize(beforeIndices_.size());
            for (std::size_t i = 0; i < beforeIndices_.size(); ++i)
                before_[i] = beforePalette_[beforeIndices_[i]];
        }
        changed = Runs(f, area_, before_.data());
    }
    if (!changed.Runs.empty())
        dc_->recording->Items.push_back(std::move(changed));
}

void RecordPixel(DeviceContext& dc, int fx, int fy, std::uint32_t before, std::uint32_t after) {
    if (dc.recording && before != after)
        dc.recording->Items.push_back(
            Recording::Pixels{{Recording::Run{fx, fy, 1, ColorFromPixel(after)}}});
}

void RecordLine(DeviceContext& dc, POINT from, POINT to) {
    if (!dc.recording || !dc.state.pen)
        return;
    const LOGPEN& pen = dc.state.pen->log;
    dc.recording->Items.push_back(Recording::Line{
        from.x + dc.deviceOrigin.x, from.y + dc.deviceOrigin.y, to.x + dc.deviceOrigin.x,
        to.y + dc.deviceOrigin.y, ResolveColor(pen.lopnColor), std::max<int>(1, pen.lopnWidth.x),
        pen.lopnStyle != PS_SOLID && pen.lopnWidth.x <= 1});
}

} // namespace gdi_detail
