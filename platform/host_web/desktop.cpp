// The page's desktop: each surface's pixels, turned into the canvas's from its frames only where
// they changed, and the desktop composed of them (the desktop's colour, then the shown surfaces
// from the bottom up) only where something moved, showed or changed.
#include <algorithm>
#include <cstring>

#include "platform/host_web/host_web_internal.h"

namespace webhost {
namespace {

// Turns palette-indexed frames into 32-bit pixels kept per surface, and later copies those into
// one desktop buffer. TakeFrame and Raise only record stale desktop rectangles through Damage;
// nothing is redrawn until ComposeDamage takes that list, rebuilds each rectangle and passes it to
// its callback. They share the HostState from H(): the surfaces map, the stacking vector and the
// damage list, which gives way to the whole flag when everything must be redrawn. SurfaceAt walks
// the same stacking from the other end, so the surface drawn last is hit first.
RECT Clip(RECT r, const RECT& by) {
    r.left = std::max(r.left, by.left);
    r.top = std::max(r.top, by.top);
    r.right = std::min(r.right, by.right);
    r.bottom = std::min(r.bottom, by.bottom);
    if (r.right <= r.left || r.bottom <= r.top)
        return RECT{};
    return r;
}

bool Empty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

// Right and bottom edges are exclusive, so rectangles that only share an edge, such as 0..10 and
// 10..20, do not overlap.
bool Overlap(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// 0x00RRGGBB as the canvas's R, G, B, A bytes read as a little-endian word.
std::uint32_t Canvas(std::uint32_t v) {
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__);
    // Red and blue change places and alpha becomes opaque: 0x00112233 gives 0xFF332211, which lies
    // in memory as 11 22 33 FF.
    return 0xFF000000u | (v & 0x00FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16);
}

} // namespace

void Damage(const RECT& r) {
    HostState& s = H();
    const RECT in = Clip(r, RECT{0, 0, s.width, s.height});
    if (Empty(in) || s.whole)
        return;
    RECT u = in;
    for (auto it = s.damage.begin(); it != s.damage.end();) {
        if (Overlap(*it, u)) {
            u = RECT{std::min(u.left, it->left), std::min(u.top, it->top),
                     std::max(u.right, it->right), std::max(u.bottom, it->bottom)};
            s.damage.erase(it);
            // The grown rectangle may now reach entries already passed, so the scan starts again;
            // this keeps the list free of overlaps. With {0,0,10,10} and {8,20,30,30} listed,
            // {12,5,20,25} misses the first, joins the second as {8,5,30,30}, then takes in the
            // first as {0,0,30,30}.
            it = s.damage.begin();
        } else {
            ++it;
        }
    }
    s.damage.push_back(u);
}

void TakeFrame(HWND hwnd, const SurfaceFrame& f) {
    auto found = H().surfaces.find(hwnd);
    if (found == H().surfaces.end())
        return;
    Surface& s = found->second;
    std::vector<RECT> areas = f.dirty;
    // A new size changes the row length, so the old pixels are useless: the buffer is refilled and
    // the whole frame converted, whatever its dirty list says.
    if (s.width != f.width || s.height != f.height) {
        s.width = f.width;
        s.height = f.height;
        s.rgba.assign(std::size_t(f.width) * std::size_t(f.height), kDesktop);
        areas.assign(1, RECT{0, 0, f.width, f.height});
    }
    // The surface stores looked-up colours, not indices, so a new palette alters even pixels whose
    // index stayed the same.
    if (f.paletteChanged)
        areas.assign(1, RECT{0, 0, f.width, f.height});
    std::uint32_t table[256];
    for (int i = 0; i < 256; ++i)
        table[i] = Canvas(f.palette[i]);
    // What changed is shown again as one rectangle round it: the canvas takes one copy of a
    // large part faster than many of small ones.
    RECT changed{};
    for (const RECT& a : areas) {
        const RECT r = Clip(a, RECT{0, 0, f.width, f.height});
        if (Empty(r))
            continue;
        changed = Empty(changed)
                      ? r
                      : RECT{std::min(changed.left, r.left), std::min(changed.top, r.top),
                             std::max(changed.right, r.right), std::max(changed.bottom, r.bottom)};
        for (int y = r.top; y < r.bottom; ++y) {
            // Source rows are f.stride apart, destination rows s.width apart; the two need not be
            // equal.
            const std::uint8_t* from =
                f.indices + std::size_t(y) * std::size_t(f.stride) + std::size_t(r.left);
            std::uint32_t* to =
                s.rgba.data() + std::size_t(y) * std::size_t(s.width) + std::size_t(r.left);
            for (int x = 0; x < r.right - r.left; ++x)
                to[x] = table[from[x]];
        }
    }
    // A hidden surface still keeps its pixels current but damages nothing. The rectangle moves
    // from surface to desktop coordinates here.
    if (s.shown && !Empty(changed))
        Damage(RECT{changed.left + s.rect.left, changed.top + s.rect.top,
                    changed.right + s.rect.left, changed.bottom + s.rect.top});
}

void Raise(HWND hwnd) {
    HostState& s = H();
    auto& order = s.stacking;
    if (std::find(order.begin(), order.end(), hwnd) == order.end())
        return;
    // The surface and those it owns (and theirs) go to the top, in their order.
    std::vector<HWND> moving{hwnd};
    // Repeats until a pass adds nothing, because an owned surface may come before its owner in the
    // order. If A owns B, B owns C and the order is C, B, A, raising A finds B in the first pass
    // and C in the second.
    for (bool grew = true; grew;) {
        grew = false;
        for (HWND h : order) {
            const auto it = s.surfaces.find(h);
            if (it == s.surfaces.end() ||
                std::find(moving.begin(), moving.end(), h) != moving.end())
                continue;
            if (std::find(moving.begin(), moving.end(), it->second.hints.owner) != moving.end()) {
                moving.push_back(h);
                grew = true;
            }
        }
    }
    std::vector<HWND> rest, raised;
    for (HWND h : order)
        (std::find(moving.begin(), moving.end(), h) != moving.end() ? raised : rest).push_back(h);
    rest.insert(rest.end(), raised.begin(), raised.end());
    // Popup menus stay above everything.
    std::stable_partition(rest.begin(), rest.end(), [&](HWND h) {
        const auto it = s.surfaces.find(h);
        return it == s.surfaces.end() || !it->second.hints.popupMenu;
    });
    // An unchanged order needs no redraw.
    if (rest != order) {
        order.swap(rest);
        for (HWND h : moving)
            if (s.surfaces[h].shown)
                Damage(s.surfaces[h].rect);
    }
}

void ComposeDamage(void (*show)(const RECT&)) {
    HostState& s = H();
    const std::size_t size = std::size_t(s.width) * std::size_t(s.height);
    if (s.desktop.size() != size) {
        s.desktop.assign(size, kDesktop);
        s.whole = true;
    }
    std::vector<RECT> areas;
    if (s.whole)
        areas.push_back(RECT{0, 0, s.width, s.height});
    else
        areas.swap(s.damage);
    // The state is reset before drawing, so damage recorded while `show` runs is kept for the next
    // call.
    s.whole = false;
    s.damage.clear();
    const std::size_t stride = std::size_t(s.width);
    for (const RECT& area : areas) {
        for (int y = area.top; y < area.bottom; ++y)
            std::fill_n(s.desktop.data() + std::size_t(y) * stride + std::size_t(area.left),
                        std::size_t(area.right - area.left), kDesktop);
        for (HWND h : s.stacking) {
            const Surface& surface = s.surfaces[h];
            if (!surface.shown || surface.rgba.empty())
                continue;
            // The extent comes from the pixel buffer's size, not from rect's right and bottom, so
            // the copy below stays inside rgba.
            const RECT on{surface.rect.left, surface.rect.top, surface.rect.left + surface.width,
                          surface.rect.top + surface.height};
            const RECT r = Clip(on, area);
            for (int y = r.top; y < r.bottom; ++y)
                std::memcpy(s.desktop.data() + std::size_t(y) * stride + std::size_t(r.left),
                            surface.rgba.data() +
                                std::size_t(y - on.top) * std::size_t(surface.width) +
                                std::size_t(r.left - on.left),
                            std::size_t(r.right - r.left) * sizeof(std::uint32_t));
        }
        show(area);
    }
}

HWND SurfaceAt(POINT p) {
    HostState& s = H();
    for (auto it = s.stacking.rbegin(); it != s.stacking.rend(); ++it) {
        const Surface& surface = s.surfaces[*it];
        if (surface.shown && p.x >= surface.rect.left && p.y >= surface.rect.top &&
            p.x < surface.rect.left + surface.width && p.y < surface.rect.top + surface.height)
            return *it;
    }
    return nullptr;
}

} // namespace webhost
