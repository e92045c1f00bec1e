#include "toolbar/drawing_objects.h"

#include <cstdio>

#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"

namespace {

// The set and its lifetime: a function-local static, so that it is made on first use (after the
// drawing layer's own tables, which it uses and which therefore outlive it) and deleted at exit.
class Module {
  public:
    Module() {
        objects_.FramePen = static_cast<HPEN>(GetStockObject(BLACK_PEN));
        objects_.HighlightPen = static_cast<HPEN>(GetStockObject(WHITE_PEN));
        objects_.ShadowPen = CreatePen(PS_SOLID, 1, RGB(128, 128, 128));
        objects_.FaceBrush = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
        // The brush keeps its own copy of the pattern: the picture goes at once.
        if (HBITMAP graying = LoadBitmap(GetProgramInstance(), "GrayingBitmap")) {
            objects_.GrayingBrush = CreatePatternBrush(graying);
            DeleteObject(graying);
        } else {
            std::fprintf(stderr, "toolbar: the program has no GrayingBitmap picture; grayed "
                                 "buttons show no picture\n");
        }
    }
    ~Module() {
        if (objects_.GrayingBrush)
            DeleteObject(objects_.GrayingBrush);
        if (objects_.ShadowPen)
            DeleteObject(objects_.ShadowPen);
    }
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    const ToolBarDrawingObjects& Objects() const { return objects_; }

  private:
    ToolBarDrawingObjects objects_;
};

} // namespace

const ToolBarDrawingObjects& StartToolBarModule() {
    static const Module module;
    return module.Objects();
}
