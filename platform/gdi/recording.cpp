#include "platform/gdi/recording.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/gdi/charsets.h"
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

// The listener that fills a recording: lines and texts in their vector form, and the pixels
// that other calls changed as runs (compared with what the area held before the call).
class RecordingListener : public DrawingListener {
  public:
    explicit RecordingListener(Recording& out) : out_(out) {}

    void LineDrawn(const DeviceContext& dc, POINT from, POINT to) override {
        if (!dc.state.pen)
            return;
        const LOGPEN& pen = dc.state.pen->log;
        out_.Items.push_back(Recording::Line{
            from.x, from.y, to.x, to.y, ResolveColor(pen.lopnColor),
            std::max<int>(1, pen.lopnWidth.x), pen.lopnStyle != PS_SOLID && pen.lopnWidth.x <= 1});
    }

    void TextDrawn(const DeviceContext& dc, const DrawnText& text) override {
        const Font& font = *text.TextFont;
        Recording::Text t;
        t.Left = text.Left;
        t.Baseline = text.Baseline;
        t.Advance = text.Advance;
        t.PixelSize = font.emPixels;
        t.Color = ResolveColor(dc.state.textColor);
        t.Family = std::string(text.Family);
        t.Bold = font.log.lfWeight >= FW_SEMIBOLD;
        t.Italic = font.log.lfItalic != 0;
        t.Symbol = font.symbol;
        t.Bytes = std::string(text.Bytes);
        for (const char c : text.Bytes) {
            const unsigned char byte = static_cast<unsigned char>(c);
            AppendUtf8(t.Utf8,
                       font.symbol ? SymbolToUnicode(byte, nullptr) : WindowsToUnicode(byte));
        }
        out_.Items.push_back(std::move(t));
    }

    void PixelSet(const DeviceContext&, int fx, int fy, std::uint32_t before,
                  std::uint32_t after) override {
        if (before != after)
            out_.Items.push_back(
                Recording::Pixels{{Recording::Run{fx, fy, 1, ColorFromPixel(after)}}});
    }

    void AreaChanging(const DeviceContext& dc, const RECT& area) override {
        Before& b = before_.emplace_back();
        b.area = area;
        const Framebuffer& f = *dc.Surface();
        const std::size_t width = std::size_t(area.right - area.left);
        const std::size_t count = width * std::size_t(area.bottom - area.top);
        if (f.indexed()) {
            b.indices.resize(count);
            for (int y = area.top; y < area.bottom; ++y)
                std::memcpy(b.indices.data() + std::size_t(y - area.top) * width,
                            f.indexRow(y) + area.left, width);
            b.generation = f.paletteGeneration();
            b.palette.resize(std::size_t(f.paletteSize()));
            for (int i = 0; i < f.paletteSize(); ++i)
                b.palette[std::size_t(i)] = f.paletteColour(i);
            return;
        }
        b.colours.resize(count);
        for (int y = area.top; y < area.bottom; ++y)
            f.readSpan(y, area.left, area.right,
                       b.colours.data() + std::size_t(y - area.top) * width);
    }

    void AreaChanged(const DeviceContext& dc) override {
        if (before_.empty())
            return;
        Before b = std::move(before_.back());
        before_.pop_back();
        const Framebuffer& f = *dc.Surface();
        Recording::Pixels changed;
        if (!b.indices.empty() && f.indexed() && f.paletteGeneration() == b.generation) {
            // The same palette (grown at most): the indices tell what changed.
            IndexedRuns(f, b.area, b.indices.data(), changed);
        } else {
            if (!b.indices.empty()) { // the colours the indices had
                b.colours.resize(b.indices.size());
                for (std::size_t i = 0; i < b.indices.size(); ++i)
                    b.colours[i] = b.palette[b.indices[i]];
            }
            changed = Runs(f, b.area, b.colours.data());
        }
        if (!changed.Runs.empty())
            out_.Items.push_back(std::move(changed));
    }

  private:
    // What an area held before a call.
    struct Before {
        RECT area{};
        std::vector<std::uint32_t> colours; // the colours, of a 32-bit surface
        // Of an indexed surface: its indices, the palette's start and its colours.
        std::vector<std::uint8_t> indices;
        unsigned generation = 0;
        std::vector<std::uint32_t> palette;
    };
    Recording& out_;
    std::vector<Before> before_;
};

} // namespace

BOOL SetDCRecording(HDC hdc, Recording* recording) {
    DeviceContext* dc = AsDC(hdc);
    if (!dc || !dc->Surface())
        return FALSE;
    dc->listener.reset();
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
        dc->listener = std::make_unique<RecordingListener>(*recording);
    }
    return TRUE;
}
