// Owners of drawing objects: a pen, brush, font, bitmap or region made by the Create* and
// LoadBitmap calls is deleted with DeleteObject when its owner goes, is reset or is assigned
// another, so that a window's objects are members that release themselves.
//
// Stock objects are never owned: nothing may delete them, so an owner handed one (or a handle
// that is no live object at all) does not take it and stays empty. Draw with GetStockObject's
// handle directly; it needs no owner.
//
// An object is deleted only when no device context has it selected (DeleteObject refuses
// otherwise and the object would stay behind): select the stock or the previous object back
// into every DC that holds it before its owner goes.
#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

#include "platform/gdi/gdi.h"
#include "platform/windef.h"

namespace gdi_detail {

template <class H>
inline constexpr bool kOwnableGdiHandle =
    std::is_same_v<H, HPEN> || std::is_same_v<H, HBRUSH> || std::is_same_v<H, HFONT> ||
    std::is_same_v<H, HBITMAP> || std::is_same_v<H, HRGN>;

// Puts `handle` into the owner's slot `held` when it is a live object that is not stock (else
// empties the slot), deleting what the slot held unless it is the same object.
template <class H> void Replace(H& held, H handle) {
    if (handle != nullptr && !IsOwnableGdiObject(handle))
        handle = nullptr;
    if (handle == held)
        return;
    if (held != nullptr)
        DeleteObject(held);
    held = handle;
}

} // namespace gdi_detail

// One owned drawing object of handle type H (HPEN, HBRUSH, HFONT, HBITMAP or HRGN); move-only.
template <class H> class GdiObject {
    static_assert(gdi_detail::kOwnableGdiHandle<H>, "GdiObject owns pens, brushes, fonts, "
                                                    "bitmaps and regions");

  public:
    GdiObject() = default;
    // Takes `handle` unless it is a stock object or no live object.
    explicit GdiObject(H handle) { reset(handle); }
    ~GdiObject() { reset(); }

    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;
    GdiObject(GdiObject&& other) noexcept : handle_(other.release()) {}
    GdiObject& operator=(GdiObject&& other) noexcept {
        reset(other.release());
        return *this;
    }

    H get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }

    // Gives the object up without deleting it; the caller deletes it.
    [[nodiscard]] H release() { return std::exchange(handle_, nullptr); }

    // Deletes the object held (if any) and takes `handle` instead, on the constructor's terms.
    void reset(H handle = nullptr) { gdi_detail::Replace(handle_, handle); }

  private:
    H handle_ = nullptr;
};

// A fixed set of N owned drawing objects of one kind (a window's pictures, say), kept as plain
// handles side by side so that painting code can read them as an array of handles; each entry
// follows GdiObject's rules. Deleted last entry first.
template <class H, std::size_t N> class GdiObjectArray {
    static_assert(gdi_detail::kOwnableGdiHandle<H>, "GdiObjectArray owns pens, brushes, "
                                                    "fonts, bitmaps and regions");

  public:
    GdiObjectArray() = default;
    ~GdiObjectArray() {
        for (std::size_t i = N; i-- > 0;)
            reset(i);
    }

    GdiObjectArray(const GdiObjectArray&) = delete;
    GdiObjectArray& operator=(const GdiObjectArray&) = delete;

    static constexpr std::size_t size() { return N; }
    H get(std::size_t i) const { return handles_[i]; }
    H operator[](std::size_t i) const { return handles_[i]; }
    const H* data() const { return handles_; }

    [[nodiscard]] H release(std::size_t i) { return std::exchange(handles_[i], nullptr); }

    // Deletes entry i's object (if any) and takes `handle` there, on GdiObject's terms.
    void reset(std::size_t i, H handle = nullptr) { gdi_detail::Replace(handles_[i], handle); }

  private:
    H handles_[N] = {};
};

using OwnedPen = GdiObject<HPEN>;
using OwnedBrush = GdiObject<HBRUSH>;
using OwnedFont = GdiObject<HFONT>;
using OwnedBitmap = GdiObject<HBITMAP>;
using OwnedRegion = GdiObject<HRGN>;
