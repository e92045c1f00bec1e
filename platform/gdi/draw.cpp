// Pixels, lines, rectangles and block transfers.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/gdi/gdi_internal.h"

using namespace gdi_detail;

namespace {

DWORD Pack(int x, int y) {
    return MAKELONG(WORD(std::int16_t(x)), WORD(std::int16_t(y)));
}

// A rectangle of device pixels (right and bottom exclusive) as framebuffer pixels, cut to the
// clip's bounding box.
bool FramebufferRect(const DeviceContext& dc, const Clip& clip, int l, int t, int r, int b,
                     RECT* out) {
    RECT f{std::min(l, r) + dc.deviceOrigin.x, std::min(t, b) + dc.deviceOrigin.y,
           std::max(l, r) + dc.deviceOrigin.x, std::max(t, b) + dc.deviceOrigin.y};
    f.left = std::max(f.left, clip.bounds.left);
    f.top = std::max(f.top, clip.bounds.top);
    f.right = std::min(f.right, clip.bounds.right);
    f.bottom = std::min(f.bottom, clip.bounds.bottom);
    if (f.left >= f.right || f.top >= f.bottom)
        return false;
    *out = f;
    return true;
}

// Applies a pattern-and-destination operation to a rectangle of device pixels.
void PatternFill(DeviceContext& dc, const Brush& brush, int l, int t, int r, int b,
                 std::uint8_t index) {
    Framebuffer* f = dc.Surface();
    if (!f)
        return;
    Clip clip = ClipOf(dc);
    RECT area;
    if (!FramebufferRect(dc, clip, l, t, r, b, &area))
        return;
    // The common case, a plain pattern copy inside one clip rectangle (a window's background
    // erase), fills whole rows without a test per pixel.
    if (index == kRopPatternCopy && (!clip.rects || clip.rects->size() == 1)) {
        bool solid = std::all_of(std::begin(brush.pattern), std::end(brush.pattern),
                                 [&](std::uint32_t p) { return p == brush.pattern[0]; });
        if (solid) {
            if (area.left == 0 && area.top == 0 && area.right == f->width() &&
                area.bottom == f->height() && f->indexed()) {
                f->fill(brush.pattern[0]); // the whole surface in one stroke
                return;
            }
            if (f->indexed()) {
                for (int y = area.top; y < area.bottom; ++y)
                    f->fillSpan(y, area.left, area.right, brush.pattern[0]);
                return;
            }
            // The first row pixel by pixel, every further row a copy of it.
            const std::size_t width = std::size_t(area.right - area.left);
            std::uint32_t* first = f->row(area.top) + area.left;
            if (brush.pattern[0] == 0 && area.left == 0 && area.right == f->width()) {
                std::memset(first, 0, width * std::size_t(area.bottom - area.top) * sizeof *first);
                return;
            }
            if (brush.pattern[0] == 0)
                std::memset(first, 0, width * sizeof *first);
            else
                std::fill(first, first + width, brush.pattern[0]);
            for (int y = area.top + 1; y < area.bottom; ++y)
                std::memcpy(f->row(y) + area.left, first, width * sizeof *first);
            return;
        }
        for (int y = area.top; y < area.bottom; ++y) {
            const std::uint32_t* pattern = &brush.pattern[((y - brush.alignment.y) & 7) << 3];
            if (f->indexed()) {
                for (int x = area.left; x < area.right; ++x)
                    f->setPixel(x, y, pattern[(x - brush.alignment.x) & 7]);
                continue;
            }
            std::uint32_t* row = f->row(y);
            for (int x = area.left; x < area.right; ++x)
                row[x] = pattern[(x - brush.alignment.x) & 7];
        }
        return;
    }
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            if (!clip.Allows(x, y))
                continue;
            std::uint32_t p = brush.At(x, y);
            f->setPixel(x, y, index == kRopPatternCopy ? p : Ternary(index, p, 0, f->pixel(x, y)));
        }
    }
}

// The brush as it applies in this DC: realized brushes keep their alignment; one used without
// being selected is aligned to the DC's brush origin.
Brush Aligned(const DeviceContext& dc, const Brush& b) {
    Brush copy;
    std::copy(std::begin(b.pattern), std::end(b.pattern), copy.pattern);
    copy.hollow = b.hollow;
    copy.alignment = b.realized ? b.alignment
                                : POINT{dc.state.brushOrg.x + dc.deviceOrigin.x,
                                        dc.state.brushOrg.y + dc.deviceOrigin.y};
    return copy;
}

// The on/off runs of the dashed pen styles, in pixels.
const std::vector<int>& DashRuns(UINT style) {
    static const std::vector<int> solid{};
    static const std::vector<int> dash{18, 6};
    static const std::vector<int> dot{3, 3};
    static const std::vector<int> dashDot{9, 6, 3, 6};
    static const std::vector<int> dashDotDot{9, 3, 3, 3, 3, 3};
    switch (style) {
    case PS_DASH:
        return dash;
    case PS_DOT:
        return dot;
    case PS_DASHDOT:
        return dashDot;
    case PS_DASHDOTDOT:
        return dashDotDot;
    default:
        return solid;
    }
}

struct LinePainter {
    DeviceContext& dc;
    Framebuffer* f;
    Clip clip;
    std::uint32_t color;
    std::uint32_t gap;
    bool paintGaps;
    int width;
    const std::vector<int>& runs;
    int phase = 0; // pixels into the dash pattern
    // No dashes, one pixel wide, one clip rectangle: every pixel the walk reaches is drawn.
    bool fast = false;

    explicit LinePainter(DeviceContext& d)
        : dc(d), f(d.Surface()), clip(ClipOf(d)), color(SolidPixel(d.state.pen->log.lopnColor)),
          gap(SolidPixel(d.state.bkColor)), paintGaps(d.state.bkMode == OPAQUE),
          width(std::max(1, d.state.pen->log.lopnWidth.x)),
          runs(width == 1 ? DashRuns(d.state.pen->log.lopnStyle) : DashRuns(PS_SOLID)),
          fast(width == 1 && runs.empty() && (!clip.rects || clip.rects->size() == 1)) {}

    void Plot(int dx, int dy) {
        if (fast) { // solid, one pixel wide, and the walk already kept inside the clip's bounds
            f->setPixel(dx + dc.deviceOrigin.x, dy + dc.deviceOrigin.y, color);
            return;
        }
        std::uint32_t c = color;
        if (!runs.empty()) {
            int total = 0;
            for (int r : runs)
                total += r;
            int at = phase++ % total, i = 0;
            while (at >= runs[i])
                at -= runs[i++];
            if (i % 2 == 1) {
                if (!paintGaps)
                    return;
                c = gap;
            }
        }
        int fx = dx + dc.deviceOrigin.x, fy = dy + dc.deviceOrigin.y;
        if (width == 1) {
            if (clip.Allows(fx, fy))
                f->setPixel(fx, fy, c);
            return;
        }
        int half = width / 2;
        for (int y = fy - half; y < fy - half + width; ++y)
            for (int x = fx - half; x < fx - half + width; ++x)
                if (clip.Allows(x, y))
                    f->setPixel(x, y, c);
    }

    // Bresenham from a to b in device pixels; b itself is not drawn. Only the steps whose pixel
    // can reach the clip's bounds are walked: the walk starts at the first of them with the
    // position, error term and dash phase that the full walk has there, so the pixels are those
    // of the full walk, however far outside the line starts and ends.
    void Segment(POINT a, POINT b) {
        const std::int64_t dx = std::abs(std::int64_t(b.x) - a.x);
        const std::int64_t dy = std::abs(std::int64_t(b.y) - a.y);
        const int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
        const bool xMajor = dx >= dy;
        const std::int64_t major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
        const std::int64_t steps = major; // the points walked: 0 .. steps - 1
        const int startPhase = phase;
        phase = int((startPhase + steps) % DashTotal());
        if (steps == 0)
            return;
        // The pixels a pen square at a point covers: [p - half, p - half + width).
        const int half = width / 2;
        const std::int64_t ox = dc.deviceOrigin.x, oy = dc.deviceOrigin.y;
        const std::int64_t left = std::int64_t(clip.bounds.left) + half - width + 1 - ox;
        const std::int64_t right = std::int64_t(clip.bounds.right) + half - ox; // exclusive
        const std::int64_t top = std::int64_t(clip.bounds.top) + half - width + 1 - oy;
        const std::int64_t bottom = std::int64_t(clip.bounds.bottom) + half - oy;
        if (left >= right || top >= bottom)
            return;
        // Along the major axis the k-th point is a + s * k; along the minor axis it has moved
        // MinorMoves(k) = floor((2 k minor + major) / (2 major)) times.
        const std::int64_t a0 = xMajor ? a.x : a.y, a1 = xMajor ? a.y : a.x;
        const int s0 = xMajor ? sx : sy, s1 = xMajor ? sy : sx;
        const std::int64_t lo0 = xMajor ? left : top, hi0 = xMajor ? right : bottom;
        const std::int64_t lo1 = xMajor ? top : left, hi1 = xMajor ? bottom : right;
        const std::int64_t ddx = dx, ddy = -dy;
        if (std::min<std::int64_t>(a.x, b.x) >= left && std::max<std::int64_t>(a.x, b.x) < right &&
            std::min<std::int64_t>(a.y, b.y) >= top && std::max<std::int64_t>(a.y, b.y) < bottom) {
            // Wholly inside: the whole walk, from its start.
            phase = startPhase;
            Walk(a.x, a.y, ddx + ddy, sx, sy, ddx, ddy, steps);
            phase = int((startPhase + steps) % DashTotal());
            return;
        }
        // Steps whose major coordinate is inside [lo0, hi0).
        std::int64_t first = s0 > 0 ? lo0 - a0 : a0 - hi0 + 1;
        std::int64_t last = s0 > 0 ? hi0 - a0 : a0 - lo0 + 1; // exclusive
        // Minor moves that keep the minor coordinate inside [lo1, hi1), then the steps of them.
        const std::int64_t m0 = s1 > 0 ? lo1 - a1 : a1 - hi1 + 1;
        const std::int64_t m1 = s1 > 0 ? hi1 - a1 : a1 - lo1 + 1; // exclusive
        first = std::max({first, std::int64_t(0), FirstStepWithMoves(m0, major, minor, steps)});
        last = std::min({last, steps, FirstStepWithMoves(m1, major, minor, steps)});
        if (first >= last)
            return;
        // The state of the full walk at step `first`.
        const std::int64_t moves = MinorMoves(first, major, minor);
        std::int64_t x = xMajor ? a.x + sx * first : a.x + sx * moves;
        std::int64_t y = xMajor ? a.y + sy * moves : a.y + sy * first;
        const __int128 xMoves = xMajor ? first : moves, yMoves = xMajor ? moves : first;
        std::int64_t err = std::int64_t(ddx + ddy + xMoves * ddy + yMoves * ddx);
        phase = int((startPhase + first) % DashTotal());
        Walk(x, y, err, sx, sy, ddx, ddy, last - first);
        phase = int((startPhase + steps) % DashTotal());
    }

    // `count` steps of the walk from (x, y) with error term `err`.
    void Walk(std::int64_t x, std::int64_t y, std::int64_t err, int sx, int sy, std::int64_t ddx,
              std::int64_t ddy, std::int64_t count) {
        if (fast) { // straight into the framebuffer, a row step or a pixel step at a time
            const std::ptrdiff_t stride = f->stride();
            const std::ptrdiff_t at = (y + dc.deviceOrigin.y) * stride + (x + dc.deviceOrigin.x);
            // What the walk reaches: `count` steps along the major axis, a share of them (and
            // one for the rounding) along the minor one.
            const std::int64_t fx = x + dc.deviceOrigin.x, fy = y + dc.deviceOrigin.y;
            const std::int64_t adx = ddx, ady = -ddy;
            const std::int64_t major = std::max(adx, ady), minor = std::min(adx, ady);
            const std::int64_t minorSteps =
                major ? std::min<std::int64_t>(count,
                                               std::int64_t((__int128(count) * minor) / major) + 1)
                      : 0;
            const std::int64_t ex = fx + sx * (adx >= ady ? count : minorSteps);
            const std::int64_t ey = fy + sy * (adx >= ady ? minorSteps : count);
            f->noteDrawn(int(std::min(fx, ex)), int(std::min(fy, ey)), int(std::max(fx, ex) + 1),
                         int(std::max(fy, ey) + 1));
            if (const int index = f->indexOf(color); index >= 0)
                FastWalk(f->indicesForDrawing(), std::uint8_t(index), at, err, sx, sy * stride, ddx,
                         ddy, count);
            else
                FastWalk(f->pixelsForDrawing(), color, at, err, sx, sy * stride, ddx, ddy, count);
            return;
        }
        for (std::int64_t k = 0; k < count; ++k) {
            Plot(int(x), int(y));
            const std::int64_t e2 = 2 * err;
            if (e2 >= ddy) {
                err += ddy;
                x += sx;
            }
            if (e2 <= ddx) {
                err += ddx;
                y += sy;
            }
        }
    }

    // The walk of a solid line one pixel wide, `value` stored at every point.
    template <class T>
    static void FastWalk(T* pixels, T value, std::ptrdiff_t at, std::int64_t err,
                         std::ptrdiff_t stepX, std::ptrdiff_t stepY, std::int64_t ddx,
                         std::int64_t ddy, std::int64_t count) {
        // Both steps without a branch: a line's minor steps come in no pattern a predictor
        // could follow.
        for (std::int64_t k = 0; k < count; ++k) {
            pixels[at] = value;
            const std::int64_t e2 = 2 * err;
            const std::int64_t moveX = -std::int64_t(e2 >= ddy), moveY = -std::int64_t(e2 <= ddx);
            err += (ddy & moveX) + (ddx & moveY);
            at += (stepX & moveX) + (stepY & moveY);
        }
    }

    // How many times the walk has moved along its minor axis after `k` steps.
    // (Products of values below 2^30 fit in 64 bits; larger ones are taken in 128.)
    static std::int64_t MinorMoves(std::int64_t k, std::int64_t major, std::int64_t minor) {
        if (k < kSmall && major < kSmall && minor < kSmall)
            return (2 * k * minor + major) / (2 * major);
        return std::int64_t((__int128(2) * k * minor + major) / (__int128(2) * major));
    }

    // The first step (0 .. steps) after which the walk has moved `moves` times along its minor
    // axis: the smallest k with 2 k minor + major >= 2 moves major; `steps` when there is none.
    static std::int64_t FirstStepWithMoves(std::int64_t moves, std::int64_t major,
                                           std::int64_t minor, std::int64_t steps) {
        if (moves <= 0)
            return 0;
        if (minor == 0)
            return steps;
        if (moves < kSmall && major < kSmall && minor < kSmall) {
            const std::int64_t k = (2 * moves * major - major + 2 * minor - 1) / (2 * minor);
            return k > steps ? steps : k;
        }
        const __int128 need = __int128(2) * moves * major - major;
        const __int128 per = __int128(2) * minor;
        const __int128 k = (need + per - 1) / per; // need > 0 here
        return k > steps ? steps : std::int64_t(k);
    }

    static constexpr std::int64_t kSmall = std::int64_t(1) << 30;

    int DashTotal() const {
        int total = 0;
        for (int r : runs)
            total += r;
        return total > 0 ? total : 1;
    }
};

// A rectangle outline of `thickness` pixels inside [l, r) x [t, b).
void Frame(DeviceContext& dc, const Brush& brush, int l, int t, int r, int b, int thickness) {
    thickness = std::min({thickness, (r - l + 1) / 2, (b - t + 1) / 2});
    PatternFill(dc, brush, l, t, r, t + thickness, kRopPatternCopy);
    PatternFill(dc, brush, l, b - thickness, r, b, kRopPatternCopy);
    PatternFill(dc, brush, l, t + thickness, l + thickness, b - thickness, kRopPatternCopy);
    PatternFill(dc, brush, r - thickness, t + thickness, r, b - thickness, kRopPatternCopy);
}

// Walks dest pixels of a transfer along both axes and finds the source pixel of each.
struct Axis {
    int destStart; // first dest pixel along the transfer's direction
    int destStep;  // +1 or -1
    int destCount;
    int srcStart;
    int srcStep;
    int srcCount;
    int Source(int k) const {
        int kk = destCount == srcCount ? k : int((long long)k * srcCount / destCount);
        return srcStart + srcStep * kk;
    }
};

Axis MakeAxis(int d0, int d1, int s0, int s1) {
    Axis a;
    a.destStep = d1 >= d0 ? 1 : -1;
    a.destStart = a.destStep > 0 ? d0 : d0 - 1;
    a.destCount = std::abs(d1 - d0);
    a.srcStep = s1 >= s0 ? 1 : -1;
    a.srcStart = a.srcStep > 0 ? s0 : s0 - 1;
    a.srcCount = std::abs(s1 - s0);
    return a;
}

// A transfer decoded: the operation, the dest and source surfaces, the brush, and how dest
// pixels walk and map to source pixels.
struct TransferJob {
    RasterOp op;
    bool needsSource = false;
    bool needsPattern = false;
    DeviceContext* dest = nullptr;
    Framebuffer* to = nullptr;
    const Framebuffer* from = nullptr; // the source surface, or the copy of an overlapping one
    Framebuffer copy;                  // the source when it is the dest surface itself
    POINT srcOrigin{};
    Brush brush;
    Axis ax, ay;
};

// Decodes a transfer's raster operation, surfaces and geometry; false when it cannot be done
// (no dest surface, a source it needs but lacks, a pattern without a brush).
bool DecodeTransfer(HDC destDC, int x, int y, int w, int h, HDC srcDC, int sx, int sy, int sw,
                    int sh, DWORD rop, TransferJob& job) {
    job.dest = AsDC(destDC);
    if (!job.dest || !job.dest->Surface())
        return false;
    job.op = RasterOp((rop >> 16) & 0xFF);
    job.needsSource = UsesSource(job.op);
    DeviceContext* src = job.needsSource ? AsDC(srcDC) : nullptr;
    if (job.needsSource && (!src || !src->Surface()))
        return false;
    job.needsPattern = UsesPattern(job.op);
    // A pattern operation needs a brush, but "leave the destination" draws nothing with it.
    const bool brushless = !job.dest->state.brush || job.dest->state.brush->hollow;
    if (job.needsPattern && brushless && job.op != kRopDestination)
        return false;
    if (job.needsPattern)
        job.brush = Aligned(*job.dest, *job.dest->state.brush);
    const POINT d0 = ToDevice(job.dest->state, x, y);
    const POINT d1 = ToDevice(job.dest->state, x + w, y + h);
    job.to = job.dest->Surface();
    if (!job.needsSource) {
        job.ax = MakeAxis(d0.x, d1.x, 0, 0);
        job.ay = MakeAxis(d0.y, d1.y, 0, 0);
        return true;
    }
    const POINT s0 = ToDevice(src->state, sx, sy), s1 = ToDevice(src->state, sx + sw, sy + sh);
    job.ax = MakeAxis(d0.x, d1.x, s0.x, s1.x);
    job.ay = MakeAxis(d0.y, d1.y, s0.y, s1.y);
    job.srcOrigin = src->deviceOrigin;
    job.from = src->Surface();
    if (job.from == job.to) { // an overlapping copy within one surface reads what was there
        job.copy = *job.from;
        job.from = &job.copy;
    }
    return true;
}

// Whether the transfer is the common copy of a picture: source pixels one to one, left to right
// and top down, by "copy the source" or "paint the source over", inside one clip rectangle.
bool IsPlainCopy(const TransferJob& job, const Clip& clip) {
    return job.needsSource && !job.needsPattern &&
           (job.op == kRopSourceCopy || job.op == kRopSourcePaint) &&
           job.ax.destCount == job.ax.srcCount && job.ay.destCount == job.ay.srcCount &&
           job.ax.destStep > 0 && job.ay.destStep > 0 && job.ax.srcStep > 0 && job.ay.srcStep > 0 &&
           (!clip.rects || clip.rects->size() == 1);
}

// The plain copy: the rows and columns that land inside the clip and come from inside the
// source are found first; then every pixel of them is transferred without a test.
void CopyPlainly(const TransferJob& job, const Clip& clip) {
    const DeviceContext& dest = *job.dest;
    Framebuffer& to = *job.to;
    const Framebuffer& from = *job.from;
    const int fx0 = job.ax.destStart + dest.deviceOrigin.x;
    const int fy0 = job.ay.destStart + dest.deviceOrigin.y;
    const int sx0 = job.ax.srcStart + job.srcOrigin.x, sy0 = job.ay.srcStart + job.srcOrigin.y;
    const int i0 = std::max({0, clip.bounds.left - fx0, -sx0});
    const int i1 = std::min({job.ax.destCount, clip.bounds.right - fx0, from.width() - sx0});
    const int j0 = std::max({0, clip.bounds.top - fy0, -sy0});
    const int j1 = std::min({job.ay.destCount, clip.bounds.bottom - fy0, from.height() - sy0});
    const bool copy = job.op == kRopSourceCopy;
    std::vector<std::uint32_t> source(std::size_t(std::max(i1 - i0, 0)));
    for (int j = j0; j < j1 && i0 < i1; ++j) {
        const int fy = fy0 + j;
        from.readSpan(sy0 + j, sx0 + i0, sx0 + i1, source.data());
        if (to.indexed()) {
            for (int i = i0; i < i1; ++i) {
                const std::uint32_t s = source[std::size_t(i - i0)];
                to.setPixel(fx0 + i, fy, copy ? s : to.pixel(fx0 + i, fy) | s);
            }
            continue;
        }
        std::uint32_t* d = to.row(fy) + fx0;
        if (copy)
            std::copy(source.begin(), source.end(), d + i0);
        else
            for (int i = i0; i < i1; ++i)
                d[i] |= source[std::size_t(i - i0)];
    }
}

// Any other transfer, a pixel at a time: each dest pixel inside the clip, its source pixel (when
// the operation reads one and it lies inside the source) and its pattern pixel.
void TransferEachPixel(const TransferJob& job, const Clip& clip) {
    const DeviceContext& dest = *job.dest;
    Framebuffer& to = *job.to;
    for (int j = 0; j < job.ay.destCount; ++j) {
        const int fy = job.ay.destStart + job.ay.destStep * j + dest.deviceOrigin.y;
        if (fy < clip.bounds.top || fy >= clip.bounds.bottom)
            continue;
        const int syy = job.needsSource ? job.ay.Source(j) + job.srcOrigin.y : 0;
        if (job.needsSource && (syy < 0 || syy >= job.from->height()))
            continue;
        for (int i = 0; i < job.ax.destCount; ++i) {
            const int fx = job.ax.destStart + job.ax.destStep * i + dest.deviceOrigin.x;
            if (!clip.Allows(fx, fy))
                continue;
            std::uint32_t s = 0;
            if (job.needsSource) {
                const int sxx = job.ax.Source(i) + job.srcOrigin.x;
                if (sxx < 0 || sxx >= job.from->width())
                    continue;
                s = job.from->pixel(sxx, syy);
            }
            const std::uint32_t p = job.needsPattern ? job.brush.At(fx, fy) : 0;
            const std::uint32_t d = to.pixel(fx, fy);
            switch (job.op) {
            case kRopSourceCopy:
                to.setPixel(fx, fy, s);
                break;
            case kRopSourcePaint:
                to.setPixel(fx, fy, d | s);
                break;
            default:
                to.setPixel(fx, fy, Ternary(job.op, p, s, d));
            }
        }
    }
}

// A block transfer (BitBlt, StretchBlt, PatBlt): decoded, then done by the plain copy or a pixel
// at a time.
BOOL Transfer(HDC destDC, int x, int y, int w, int h, HDC srcDC, int sx, int sy, int sw, int sh,
              DWORD rop) {
    TransferJob job;
    if (!DecodeTransfer(destDC, x, y, w, h, srcDC, sx, sy, sw, sh, rop, job))
        return FALSE;
    const Clip clip = ClipOf(*job.dest);
    if (IsPlainCopy(job, clip))
        CopyPlainly(job, clip);
    else
        TransferEachPixel(job, clip);
    return TRUE;
}

} // namespace

bool gdi_detail::CanDrawLines(const DeviceContext& dc) {
    return dc.Surface() && dc.state.pen && dc.state.pen->log.lopnStyle != PS_NULL;
}

COLORREF gdi_detail::RasterSetPixel(DeviceContext* dc, int x, int y, COLORREF color) {
    if (!dc || !dc->Surface())
        return CLR_INVALID;
    POINT d = ToDevice(dc->state, x, y);
    int fx = d.x + dc->deviceOrigin.x, fy = d.y + dc->deviceOrigin.y;
    if (!PixelAllowed(*dc, fx, fy))
        return CLR_INVALID;
    COLORREF rgb = ResolveColor(color);
    dc->Surface()->setPixel(fx, fy, PixelFromColor(rgb));
    return rgb;
}

COLORREF GetPixel(HDC hdc, int x, int y) {
    DeviceContext* dc = AsDC(hdc);
    if (!dc || !dc->Surface())
        return CLR_INVALID;
    POINT d = ToDevice(dc->state, x, y);
    int fx = d.x + dc->deviceOrigin.x, fy = d.y + dc->deviceOrigin.y;
    if (!PixelAllowed(*dc, fx, fy))
        return CLR_INVALID;
    return ColorFromPixel(dc->Surface()->pixel(fx, fy));
}

BOOL MoveToEx(HDC hdc, int x, int y, POINT* previous) {
    DeviceContext* dc = AsDC(hdc);
    if (!dc)
        return FALSE;
    if (previous)
        *previous = dc->state.position;
    dc->state.position = {x, y};
    return TRUE;
}

DWORD MoveTo(HDC hdc, int x, int y) {
    POINT p{};
    return MoveToEx(hdc, x, y, &p) ? Pack(p.x, p.y) : 0;
}

DWORD GetCurrentPosition(HDC hdc) {
    DeviceContext* dc = AsDC(hdc);
    return dc ? Pack(dc->state.position.x, dc->state.position.y) : 0;
}

BOOL gdi_detail::RasterLineTo(DeviceContext* dc, int x, int y) {
    if (!dc)
        return FALSE;
    POINT from = dc->state.position;
    dc->state.position = {x, y};
    if (!CanDrawLines(*dc))
        return TRUE;
    LinePainter painter(*dc);
    const POINT a = ToDevice(dc->state, from.x, from.y), b = ToDevice(dc->state, x, y);
    painter.Segment(a, b);
    return TRUE;
}

BOOL gdi_detail::RasterPolyline(DeviceContext* dc, const POINT* points, int count) {
    if (!dc || count < 2 || !points)
        return FALSE;
    if (!CanDrawLines(*dc))
        return TRUE;
    LinePainter painter(*dc);
    POINT a = ToDevice(dc->state, points[0].x, points[0].y);
    for (int i = 1; i < count; ++i) {
        POINT b = ToDevice(dc->state, points[i].x, points[i].y);
        painter.Segment(a, b);
        a = b;
    }
    return TRUE;
}

BOOL gdi_detail::RasterRectangle(DeviceContext* dc, int left, int top, int right, int bottom) {
    if (!dc || !dc->Surface())
        return FALSE;
    POINT a = ToDevice(dc->state, left, top), b = ToDevice(dc->state, right, bottom);
    int l = std::min(a.x, b.x), r = std::max(a.x, b.x);
    int t = std::min(a.y, b.y), btm = std::max(a.y, b.y);
    bool outlined = CanDrawLines(*dc);
    if (!outlined) {
        // Without a pen the platform fills one pixel less on the right and at the bottom.
        --r;
        --btm;
    }
    if (r <= l || btm <= t)
        return TRUE;
    int thickness = outlined ? std::max(1, dc->state.pen->log.lopnWidth.x) : 0;
    if (dc->state.brush && !dc->state.brush->hollow) {
        Brush brush = Aligned(*dc, *dc->state.brush);
        PatternFill(*dc, brush, l + thickness, t + thickness, r - thickness, btm - thickness,
                    kRopPatternCopy);
    }
    if (outlined) {
        Brush pen;
        MakeSolid(pen, dc->state.pen->log.lopnColor);
        Frame(*dc, pen, l, t, r, btm, thickness);
    }
    return TRUE;
}

namespace {

// The DC, the brush and the device pixels (left <= right, top <= bottom) of a rectangle filled
// or framed with a brush; false when there is nothing to draw (the call then succeeds only for a
// hollow brush, which draws nothing by design).
bool BrushRect(HDC hdc, const RECT* rect, HBRUSH handle, DeviceContext*& dc, Brush*& brush,
               RECT& device) {
    dc = AsDC(hdc);
    brush = AsBrush(handle);
    if (!dc || !rect || !brush || brush->hollow)
        return false;
    POINT p = ToDevice(dc->state, rect->left, rect->top);
    POINT q = ToDevice(dc->state, rect->right, rect->bottom);
    device = RECT{std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y)};
    return true;
}

} // namespace

int gdi_detail::RasterFillRect(HDC hdc, const RECT* rect, HBRUSH handle) {
    DeviceContext* dc;
    Brush* b;
    RECT d;
    if (!BrushRect(hdc, rect, handle, dc, b, d))
        return dc && rect && b ? 1 : 0;
    PatternFill(*dc, Aligned(*dc, *b), d.left, d.top, d.right, d.bottom, kRopPatternCopy);
    return 1;
}

int gdi_detail::RasterFrameRect(HDC hdc, const RECT* rect, HBRUSH handle) {
    DeviceContext* dc;
    Brush* b;
    RECT d;
    if (!BrushRect(hdc, rect, handle, dc, b, d))
        return dc && rect && b ? 1 : 0;
    if (d.right > d.left && d.bottom > d.top)
        Frame(*dc, Aligned(*dc, *b), d.left, d.top, d.right, d.bottom, 1);
    return 1;
}

void InvertRect(HDC hdc, const RECT* rect) {
    if (rect)
        PatBlt(hdc, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top,
               DSTINVERT);
}

BOOL gdi_detail::RasterPatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
    std::uint8_t index = std::uint8_t((rop >> 16) & 0xFF);
    if (UsesSource(index))
        return FALSE;
    return Transfer(hdc, x, y, width, height, nullptr, 0, 0, 0, 0, rop);
}

BOOL gdi_detail::RasterStretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx,
                                  int sy, int sw, int sh, DWORD rop) {
    return Transfer(dest, x, y, width, height, source, sx, sy, sw, sh, rop);
}
