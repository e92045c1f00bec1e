// Playing a display list into a DC's pixels: each call is made again through the drawing calls,
// in the state it was recorded in, so that the pixels are those the recorded DC would have
// drawn.
#include <algorithm>

#include "platform/gdi/display_list.h"

namespace gdi_detail {

namespace {

// The mapping is written straight into the fields. The device origin sits in the DC and not in its
// state, which is why ListPlayer saves and restores it separately.
void SetMapping(DeviceContext& dc, const RecordedMapping& m) {
    DCState& s = dc.state;
    s.mapMode = m.mapMode;
    s.windowOrg = m.windowOrg;
    s.viewportOrg = m.viewportOrg;
    s.windowExt = m.windowExt;
    s.viewportExt = m.viewportExt;
    dc.deviceOrigin = m.deviceOrigin;
}

// The copies keep the order of `objects`, so an index recorded in the list also finds its copy.
// The caller owns them and must Unregister each.
template <class T> std::vector<T*> Copies(const std::vector<T>& objects) {
    std::vector<T*> out;
    out.reserve(objects.size());
    for (const T& object : objects) {
        T* copy = new T(object);
        Register(copy);
        out.push_back(copy);
    }
    return out;
}

template <class T> T* At(const std::vector<T*>& copies, std::uint32_t index) {
    return index == kNone ? nullptr : copies[index];
}

// A negative extent or a flipped mapping can give the corners in either order: (10, 20) and (4, 5)
// with origin (100, 0) become left 104, top 5, right 110, bottom 20.
RECT Normalized(POINT a, POINT b, POINT origin) {
    return RECT{std::min(a.x, b.x) + origin.x, std::min(a.y, b.y) + origin.y,
                std::max(a.x, b.x) + origin.x, std::max(a.y, b.y) + origin.y};
}

} // namespace

// `target` must already have passed CanPlay, since its DC is read here without a test. The list is
// held by reference and must outlive the player.
ListPlayer::ListPlayer(HDC target, const DisplayList::Data& list)
    : target_(target), dc_(AsDC(target)), list_(list), saved_(dc_->state),
      savedOrigin_(dc_->deviceOrigin), pens_(Copies(list.pens)), brushes_(Copies(list.brushes)),
      fonts_(Copies(list.fonts)), sources_(list.pictures.size(), nullptr),
      pictures_(list.pictures.size(), nullptr) {}

ListPlayer::~ListPlayer() {
    // The state goes back first, so that the DC no longer points at the pens, brushes and fonts
    // released below.
    dc_->state = saved_;
    dc_->deviceOrigin = savedOrigin_;
    for (std::size_t i = 0; i < sources_.size(); ++i) {
        // The memory DC goes before its bitmap, because GDI does not delete a bitmap still
        // selected into a DC.
        if (sources_[i])
            DeleteDC(sources_[i]);
        if (pictures_[i])
            DeleteObject(pictures_[i]);
    }
    for (Pen* p : pens_)
        Unregister(p);
    for (Brush* b : brushes_)
        Unregister(b);
    for (Font* f : fonts_)
        Unregister(f);
}

void ListPlayer::Apply(const RecordedCall& call) {
    const RecordedState& r = list_.states[call.state];
    DCState& s = dc_->state;
    SetMapping(*dc_, r.mapping);
    s.pen = At(pens_, r.pen);
    s.brush = At(brushes_, r.brush);
    s.font = At(fonts_, r.font);
    // The clip left by the previous call has to be cleared here, or it would also cut this one.
    if (r.clip == kNone)
        s.clip.reset();
    else
        s.clip = list_.clips[r.clip];
    s.textColor = r.textColor;
    s.bkColor = r.bkColor;
    s.bkMode = r.bkMode;
    s.textAlign = r.textAlign;
    // LineTo starts from this position, so a line is right even when the call before it was not
    // played.
    s.position = r.position;
    s.brushOrg = r.brushOrg;
}

// Sources that share a picture share one memory DC, so the mapping is set again at each use.
HDC ListPlayer::Source(std::uint32_t index) {
    const RecordedSource& source = list_.sources[index];
    // The recorded DC was its own source: the transfer reads what the target holds by now, so
    // earlier calls must have been played.
    if (source.picture == kNone)
        return target_;
    HDC& memory = sources_[source.picture];
    if (!memory) {
        pictures_[source.picture] = CreateBitmapFromFramebuffer(list_.pictures[source.picture]);
        memory = CreateCompatibleDC(nullptr);
        SelectObject(memory, pictures_[source.picture]);
    }
    SetMapping(*AsDC(memory), source.mapping);
    return memory;
}

// Coordinates are logical and go through the DC's current state, so Apply must have run for the
// same call.
void ListPlayer::Call(const RecordedCall& call) {
    const int* v = call.v;
    switch (call.kind) {
    case CallKind::SetPixel:
        SetPixel(target_, v[0], v[1], COLORREF(call.ref));
        break;
    case CallKind::LineTo:
        LineTo(target_, v[0], v[1]);
        break;
    case CallKind::Polyline:
        Polyline(target_, list_.points.data() + call.ref, int(call.count));
        break;
    case CallKind::Rectangle:
        Rectangle(target_, v[0], v[1], v[2], v[3]);
        break;
    case CallKind::FillRect:
    case CallKind::FrameRect: {
        const RECT rect{v[0], v[1], v[2], v[3]};
        const auto brush = static_cast<HBRUSH>(static_cast<HGDIOBJ>(brushes_[call.ref]));
        if (call.kind == CallKind::FillRect)
            FillRect(target_, &rect, brush);
        else
            FrameRect(target_, &rect, brush);
        break;
    }
    case CallKind::PatBlt:
        PatBlt(target_, v[0], v[1], v[2], v[3], call.rop);
        break;
    case CallKind::BitBlt:
    case CallKind::StretchBlt: {
        // kNone here means the call has no source DC, whereas kNone as a source's picture means
        // the target itself.
        const HDC source = call.ref == kNone ? nullptr : Source(call.ref);
        if (call.kind == CallKind::BitBlt)
            BitBlt(target_, v[0], v[1], v[2], v[3], source, v[4], v[5], call.rop);
        else
            StretchBlt(target_, v[0], v[1], v[2], v[3], source, v[4], v[5], v[6], v[7], call.rop);
        break;
    }
    case CallKind::TextOut:
        TextOut(target_, v[0], v[1], list_.bytes.data() + call.ref, int(call.count));
        break;
    }
}

void ListPlayer::PlayAll() {
    for (const RecordedCall& call : list_.calls) {
        Apply(call);
        Call(call);
    }
}

// Playing into a DC that records into this list could grow `calls` while PlayAll walks it.
bool CanPlay(const DeviceContext* dc, const DisplayList::Data& list) {
    return dc && dc->Surface() && !(dc->recorder && dc->recorder->RecordsInto(&list));
}

Framebuffer StartPicture(const DisplayList::Data& list) {
    if (!list.oneColour)
        return list.start;
    return Framebuffer(list.width, list.height, list.colour, list.format);
}

// This is an upper bound: the clip region is not considered, and a Rectangle without a pen fills
// one pixel less at the right and bottom.
RECT CallArea(const DeviceContext& dc, const RecordedCall& call) {
    const DCState& s = dc.state;
    const int* v = call.v;
    RECT area{};
    switch (call.kind) {
    case CallKind::SetPixel: {
        const POINT d = ToDevice(s, v[0], v[1]);
        area = RECT{d.x + dc.deviceOrigin.x, d.y + dc.deviceOrigin.y, d.x + dc.deviceOrigin.x + 1,
                    d.y + dc.deviceOrigin.y + 1};
        break;
    }
    case CallKind::Rectangle:
    case CallKind::FillRect:
    case CallKind::FrameRect:
        area = Normalized(ToDevice(s, v[0], v[1]), ToDevice(s, v[2], v[3]), dc.deviceOrigin);
        break;
    case CallKind::PatBlt:
    case CallKind::BitBlt:
    case CallKind::StretchBlt:
        // A negative width runs leftwards: in MM_TEXT with zero origins, x 10 and w -4 give
        // corners 10 and 6, hence pixels 6 to 9.
        area = Normalized(ToDevice(s, v[0], v[1]), ToDevice(s, v[0] + v[2], v[1] + v[3]),
                          dc.deviceOrigin);
        break;
    case CallKind::LineTo:
    case CallKind::Polyline:
    case CallKind::TextOut:
        return RECT{};
    }
    const Framebuffer* f = dc.Surface();
    area.left = std::max(area.left, 0);
    area.top = std::max(area.top, 0);
    // Without a surface the right and bottom become at most 0, so the result is empty.
    area.right = std::min(area.right, f ? f->width() : 0);
    area.bottom = std::min(area.bottom, f ? f->height() : 0);
    return area.left < area.right && area.top < area.bottom ? area : RECT{};
}

} // namespace gdi_detail

using namespace gdi_detail;

BOOL PlayDisplayList(HDC hdc, const DisplayList& list) {
    if (!CanPlay(AsDC(hdc), list.Contents()))
        return FALSE;
    // The temporary player is destroyed at the end of this statement, which restores the DC before
    // returning.
    ListPlayer(hdc, list.Contents()).PlayAll();
    return TRUE;
}

Framebuffer DisplayListPicture(const DisplayList& list) {
    Framebuffer picture = StartPicture(list.Contents());
    // The DC draws directly into `picture`, so it is deleted before the picture is handed back.
    const HDC dc = CreateFramebufferDC(&picture);
    PlayDisplayList(dc, list);
    DeleteDC(dc);
    return picture;
}
