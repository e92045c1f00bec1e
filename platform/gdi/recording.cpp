#include "platform/gdi/recording.h"

#include <algorithm>
#include <cstdio>

#include "platform/gdi/gdi_internal.h"

using namespace gdi_detail;

namespace {

// The runs of pixels of `f` inside `area` that differ from `before` (null: every pixel).
Recording::Pixels Runs(const Framebuffer& f, const RECT& area, const std::uint32_t* before) {
    Recording::Pixels out;
    const int width = area.right - area.left;
    for (int y = area.top; y < area.bottom; ++y) {
        const std::uint32_t* row = f.row(y);
        const std::uint32_t* old =
            before ? before + std::size_t(y - area.top) * std::size_t(width) : nullptr;
        for (int x = area.left; x < area.right;) {
            if (old && row[x] == old[x - area.left]) {
                ++x;
                continue;
            }
            int end = x + 1;
            while (end < area.right && row[end] == row[x] &&
                   !(old && row[end] == old[end - area.left]))
                ++end;
            out.Runs.push_back({x, y, end - x, ColorFromPixel(row[x])});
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
        Recording::Pixels held = Runs(f, RECT{0, 0, f.width(), f.height()}, nullptr);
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
    before_.reserve(std::size_t(area_.right - area_.left) * std::size_t(area_.bottom - area_.top));
    for (int y = area_.top; y < area_.bottom; ++y)
        before_.insert(before_.end(), f->row(y) + area_.left, f->row(y) + area_.right);
}

ChangedPixels::~ChangedPixels() {
    if (!dc_ || !dc_->recording || !dc_->Surface())
        return;
    Recording::Pixels changed = Runs(*dc_->Surface(), area_, before_.data());
    if (!changed.Runs.empty())
        dc_->recording->Items.push_back(std::move(changed));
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
