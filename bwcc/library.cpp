// The library's two entries: its version, and the registration of its window classes.
#include "bwcc/bwcc.h"
#include "bwcc/controls.h"
#include "platform/kernel/kernel.h"

namespace bwcc {

namespace {

HINSTANCE& Module() {
    static HINSTANCE module = nullptr;
    return module;
}

struct ClassEntry {
    const char* name;
    WNDPROC proc;
    int windowExtra;
};

bool Register(const ClassEntry& entry) {
    WNDCLASS existing;
    if (GetClassInfo(Module(), entry.name, &existing))
        return existing.lpfnWndProc == entry.proc; // registered before, by us or by another
    WNDCLASS wc;
    wc.style = CS_GLOBALCLASS;
    wc.lpfnWndProc = entry.proc;
    wc.cbWndExtra = entry.windowExtra;
    wc.hInstance = Module();
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = entry.name;
    return RegisterClass(&wc) != 0;
}

} // namespace

HINSTANCE LibraryModule() {
    return Module();
}

} // namespace bwcc

WORD BWCCGetVersion() {
    return BWCC_VERSION;
}

BOOL BWCCRegister(HINSTANCE) {
    using namespace bwcc;
    // The library's pictures are registered under its own module name.
    Module() = GetModuleHandle("BWCC");
    const ClassEntry classes[] = {
        {BORDLG_CLASS, DialogFaceProc, DLGWINDOWEXTRA},
        {BORBTN_CLASS, ButtonProc, 0},
        {BORCHECK_CLASS, CheckBoxProc, 0},
        {BORSHADE_CLASS, ShadeProc, 0},
        {BORSTATIC_CLASS, StaticTextProc, 0},
    };
    bool all = true;
    for (const ClassEntry& entry : classes)
        all = Register(entry) && all;
    return all ? TRUE : FALSE;
}
