// `noxsky render`: the main window's client area for a given state, as a PNG file.
#include <cstdio>
#include <optional>
#include <string>

#include "cli/command.h"
#include "cli/scene_options.h"
#include "cli/scene_session.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/recording.h"
#include "platform/kernel/atomic_file.h"
#include "platform/user/headless.h"
#include "window/star_map_window.h"

namespace {

// Paints the map once more while its device context records, and writes what it drew as SVG or
// PDF: the same chart as the PNG, as vectors and searchable text.
int WriteVectorChart(HWND window, const std::string& format, const std::string& path) {
    Recording recording;
    const HDC dc = GetDC(window);
    if (!SetDCRecording(dc, &recording)) {
        ReleaseDC(window, dc);
        PrintError("render", "the window has no pixels");
        return 1;
    }
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
    SetDCRecording(dc, nullptr);
    ReleaseDC(window, dc);
    const std::string bytes =
        format == "svg" ? RecordingToSvg(recording) : RecordingToPdf(recording);
    std::string error;
    if (!WriteFileAtomically(path, bytes, &error)) {
        PrintError("render", error);
        return 1;
    }
    return 0;
}

int RunRender(int argc, char** argv) {
    SceneOptions options;
    SceneSession session;
    const std::optional<int> status = StartSceneCommand(
        "render",
        "usage: noxsky render --output FILE.png|FILE.svg|FILE.pdf [--format png|svg|pdf]\n"
        "                     [--window] [--style screen|print] [STATE OPTIONS]\n"
        "Writes the map that the main window painted into its client area (as\n"
        "SVG or PDF: the same chart as vectors with searchable text);\n"
        "with --window, the client area as the window shows it, the button\n"
        "bar over the top of the map; with --style print, coloured for paper.\n",
        argc, argv, true, options, session);
    if (status)
        return *status;
    std::string error;
    const HWND window = session.Window().HWindow;
    const Framebuffer* map = GetWindowFramebuffer(window);
    if (map == nullptr) {
        PrintError("render", "the window has no pixels");
        return 1;
    }
    // The map alone is the chart: the whole client area as the map painted it, also where the
    // button bar covers it in the window.
    const std::string format = OutputFormat(options);
    if (format != "png")
        return WriteVectorChart(window, format, options.Output);
    const Framebuffer shown = options.WholeWindow ? CaptureClientArea(window) : Framebuffer();
    const Framebuffer& pixels = options.WholeWindow ? shown : *map;
    if (!SaveFramebufferPng(pixels, options.Output, &error)) {
        PrintError("render", error);
        return 1;
    }
    return 0;
}

const CommandRegistration
    registration("render", "the main window's client area for a state, as PNG", RunRender);

} // namespace
