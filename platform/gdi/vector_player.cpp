// Playing a display list as vectors: the calls are played into a copy of the start picture as
// ever, and each is also told in its vector form: a line as its segments with the pen, a text
// with its font and reference point, and any other call as the runs of pixels it changed
// (compared with what its area held before it).

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/gdi/charsets.h"
#include "platform/gdi/display_list.h"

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
                 VectorPicture::Pixels& out) {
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
VectorPicture::Pixels Runs(const Framebuffer& f, const RECT& area, const std::uint32_t* before) {
    VectorPicture::Pixels out;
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

// What an area of a surface held before a call.
class AreaBefore {
  public:
    AreaBefore(const Framebuffer& f, const RECT& area) : area_(area) {
        const std::size_t width = std::size_t(area.right - area.left);
        const std::size_t count = width * std::size_t(area.bottom - area.top);
        if (f.indexed()) {
            indices_.resize(count);
            for (int y = area.top; y < area.bottom; ++y)
                std::memcpy(indices_.data() + std::size_t(y - area.top) * width,
                            f.indexRow(y) + area.left, width);
            generation_ = f.paletteGeneration();
            palette_.resize(std::size_t(f.paletteSize()));
            for (int i = 0; i < f.paletteSize(); ++i)
                palette_[std::size_t(i)] = f.paletteColour(i);
            return;
        }
        colours_.resize(count);
        for (int y = area.top; y < area.bottom; ++y)
            f.readSpan(y, area.left, area.right,
                       colours_.data() + std::size_t(y - area.top) * width);
    }

    // The runs of pixels of `f` in the area that differ now.
    VectorPicture::Pixels Changed(const Framebuffer& f) {
        VectorPicture::Pixels changed;
        if (!indices_.empty() && f.indexed() && f.paletteGeneration() == generation_) {
            // The same palette (grown at most): the indices tell what changed.
            IndexedRuns(f, area_, indices_.data(), changed);
            return changed;
        }
        if (!indices_.empty()) { // the colours the indices had
            colours_.resize(indices_.size());
            for (std::size_t i = 0; i < indices_.size(); ++i)
                colours_[i] = palette_[indices_[i]];
        }
        return Runs(f, area_, colours_.data());
    }

  private:
    RECT area_{};
    std::vector<std::uint32_t> colours_; // the colours, of a 32-bit surface
    // Of an indexed surface: its indices, the palette's start and its colours.
    std::vector<std::uint8_t> indices_;
    unsigned generation_ = 0;
    std::vector<std::uint32_t> palette_;
};

bool Empty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

class VectorPlayer {
  public:
    VectorPlayer(HDC scratch, const DisplayList::Data& list, VectorPicture& out)
        : player_(scratch, list), list_(list), out_(out) {}

    void Play(const RecordedCall& call) {
        player_.Apply(call);
        DeviceContext& dc = player_.Target();
        switch (call.kind) {
        case CallKind::LineTo:
            if (CanDrawLines(dc))
                AddLine(dc, dc.state.position, POINT{call.v[0], call.v[1]});
            player_.Call(call);
            return;
        case CallKind::Polyline:
            if (CanDrawLines(dc))
                for (std::uint32_t i = 1; i < call.count; ++i)
                    AddLine(dc, list_.points[call.ref + i - 1], list_.points[call.ref + i]);
            player_.Call(call);
            return;
        case CallKind::TextOut:
            PlayText(dc, call);
            return;
        default:
            break;
        }
        const RECT area = CallArea(dc, call);
        if (Empty(area)) {
            player_.Call(call);
            return;
        }
        AreaBefore before(*dc.Surface(), area);
        player_.Call(call);
        AddChanged(before, *dc.Surface());
    }

  private:
    void AddChanged(AreaBefore& before, const Framebuffer& f) {
        VectorPicture::Pixels changed = before.Changed(f);
        if (!changed.Runs.empty())
            out_.Items.push_back(std::move(changed));
    }

    // A segment between two logical points, with the DC's pen.
    void AddLine(const DeviceContext& dc, POINT from, POINT to) {
        const POINT a = ToDevice(dc.state, from.x, from.y), b = ToDevice(dc.state, to.x, to.y);
        const POINT o = dc.deviceOrigin;
        const LOGPEN& pen = dc.state.pen->log;
        out_.Items.push_back(VectorPicture::Line{
            a.x + o.x, a.y + o.y, b.x + o.x, b.y + o.y, ResolveColor(pen.lopnColor),
            std::max<int>(1, pen.lopnWidth.x), pen.lopnStyle != PS_SOLID && pen.lopnWidth.x <= 1});
    }

    // A text as TextOut draws it: its opaque background as the pixels it changed, then the text
    // itself, whose glyphs are drawn but not told as pixels.
    void PlayText(DeviceContext& dc, const RecordedCall& call) {
        const std::string_view bytes(list_.bytes.data() + call.ref, call.count);
        TextLayout layout;
        if (!dc.Surface() || bytes.empty() ||
            !LayOutText(dc, call.v[0], call.v[1], bytes.data(), int(bytes.size()), layout))
            return;
        const POINT o = dc.deviceOrigin;
        const Framebuffer& f = *dc.Surface();
        if (dc.state.bkMode == OPAQUE) {
            const RECT area{std::max(layout.left + o.x, 0),
                            std::max(layout.baseline - layout.ascent + o.y, 0),
                            std::min(layout.left + layout.advance + o.x, f.width()),
                            std::min(layout.baseline + layout.descent + o.y, f.height())};
            if (Empty(area)) {
                PaintTextBackground(dc, layout);
            } else {
                AreaBefore before(f, area);
                PaintTextBackground(dc, layout);
                AddChanged(before, f);
            }
        }
        const Font& font = *layout.font;
        VectorPicture::Text t;
        t.Left = layout.left + o.x;
        t.Baseline = layout.baseline + o.y;
        t.Advance = layout.advance;
        t.PixelSize = font.emPixels;
        t.Color = ResolveColor(dc.state.textColor);
        t.Family = std::string(layout.family);
        t.Bold = font.log.lfWeight >= FW_SEMIBOLD;
        t.Italic = font.log.lfItalic != 0;
        t.Symbol = font.symbol;
        t.Bytes = std::string(bytes);
        for (const char c : bytes) {
            const unsigned char byte = static_cast<unsigned char>(c);
            AppendUtf8(t.Utf8,
                       font.symbol ? SymbolToUnicode(byte, nullptr) : WindowsToUnicode(byte));
        }
        out_.Items.push_back(std::move(t));
        PaintTextInk(dc, layout);
    }

    ListPlayer player_;
    const DisplayList::Data& list_;
    VectorPicture& out_;
};

} // namespace

VectorPicture PlayDisplayListAsVectors(HDC hdc, const DisplayList& list) {
    VectorPicture out;
    DeviceContext* dc = AsDC(hdc);
    if (!CanPlay(dc, list.Contents()))
        return out;
    const Framebuffer& f = *dc->Surface();
    out.Width = f.width();
    out.Height = f.height();
    out.Background = f.width() && f.height() ? ColorFromPixel(f.pixel(0, 0)) : 0;
    // What the surface holds already, other than the background colour.
    VectorPicture::Pixels held;
    if (f.indexed())
        IndexedRuns(f, RECT{0, 0, f.width(), f.height()}, nullptr, held);
    else
        held = Runs(f, RECT{0, 0, f.width(), f.height()}, nullptr);
    std::erase_if(held.Runs,
                  [&](const VectorPicture::Run& r) { return r.Color == out.Background; });
    if (!held.Runs.empty())
        out.Items.push_back(std::move(held));
    VectorPlayer player(hdc, list.Contents(), out);
    for (const RecordedCall& call : list.Contents().calls)
        player.Play(call);
    return out;
}

VectorPicture DisplayListVectors(const DisplayList& list) {
    Framebuffer start = StartPicture(list.Contents());
    const HDC dc = CreateFramebufferDC(&start);
    VectorPicture out = PlayDisplayListAsVectors(dc, list);
    DeleteDC(dc);
    return out;
}
