// `noxsky render`: the main window's client area for a given state, as a picture in one of the
// formats of kRenderFormats: PNG (the pixels the window painted), or SVG or PDF (the same chart
// painted once more into a recording, as vectors with searchable text).
#include <cctype>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command.h"
#include "cli/render_session.h"
#include "options/scene_options.h"
#include "platform/ascii_case.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/recording.h"
#include "platform/kernel/atomic_file.h"
#include "platform/user/headless.h"
#include "window/star_map_window.h"

namespace {

// Writes the map of the window's client area to `options.Output`; answers nothing, or the
// failure that ends the command.
using RenderWriter = CommandCheck (*)(HWND window, const SceneOptions& options);

// The map alone is the chart: the whole client area as the map painted it, also where the button
// bar covers it in the window; with --window the client area as the window shows it.
CommandCheck WritePng(HWND window, const SceneOptions& options) {
    const Framebuffer* map = GetWindowFramebuffer(window);
    if (map == nullptr) {
        return Failure("the window has no pixels");
    }
    const Framebuffer shown = options.WholeWindow ? CaptureClientArea(window) : Framebuffer();
    const Framebuffer& pixels = options.WholeWindow ? shown : *map;
    // Renamed into place whole but not flushed to the disk: the flush took longer than the
    // drawing, and a chart lost in a crash is drawn again in milliseconds.
    std::string error;
    std::vector<std::uint8_t> png;
    if (!EncodePng(pixels, png, &error) ||
        !WriteFileAtomically(
            options.Output, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()),
            &error, FileSync::Deferred)) {
        return Failure(error);
    }
    return std::nullopt;
}

// Paints the map once more while its device context records, and writes what it drew with
// `encode`.
CommandCheck WriteRecordedChart(HWND window, const SceneOptions& options,
                                std::string (*encode)(const Recording&)) {
    if (GetWindowFramebuffer(window) == nullptr) {
        return Failure("the window has no pixels");
    }
    Recording recording;
    const HDC dc = GetDC(window);
    // The recorded paint starts from the erased client area: the pixels of the first paint,
    // which its erase covers at once, would only be drawn to be painted over.
    SendMessage(window, WM_ERASEBKGND, WPARAM(dc), 0);
    if (!SetDCRecording(dc, &recording)) {
        ReleaseDC(window, dc);
        return Failure("the window has no pixels");
    }
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
    SetDCRecording(dc, nullptr);
    ReleaseDC(window, dc);
    std::string error;
    if (!WriteFileAtomically(options.Output, encode(recording), &error, FileSync::Deferred)) {
        return Failure(error);
    }
    return std::nullopt;
}

CommandCheck WriteSvg(HWND window, const SceneOptions& options) {
    return WriteRecordedChart(window, options, RecordingToSvg);
}

CommandCheck WritePdf(HWND window, const SceneOptions& options) {
    return WriteRecordedChart(window, options, RecordingToPdf);
}

struct RenderFormat {
    const char* Name;      // the --format word
    const char* Extension; // the output's extension that chooses it
    const char* Title;     // as the help names it
    RenderWriter Write;
};

// The formats; the first is the one an output with another extension gets.
constexpr RenderFormat kRenderFormats[] = {
    {"png", ".png", "PNG", WritePng},
    {"svg", ".svg", "SVG", WriteSvg},
    {"pdf", ".pdf", "PDF", WritePdf},
};

// The formats' words joined as `separator` between two and `last` before the last one.
std::string FormatList(std::string (*word)(const RenderFormat&), const char* separator,
                       const char* last) {
    std::string list;
    constexpr std::size_t count = std::size(kRenderFormats);
    for (std::size_t i = 0; i < count; ++i)
        list += (i == 0 ? "" : i + 1 == count ? last : separator) + word(kRenderFormats[i]);
    return list;
}

std::string NameOf(const RenderFormat& f) {
    return f.Name;
}
std::string ExtensionOf(const RenderFormat& f) {
    return f.Extension;
}
std::string OutputOf(const RenderFormat& f) {
    return std::string("FILE") + f.Extension;
}
std::string TitleOf(const RenderFormat& f) {
    return f.Title;
}

bool EndsWith(const std::string& text, const char* ending) {
    const std::size_t n = std::char_traits<char>::length(ending);
    if (text.size() < n)
        return false;
    for (std::size_t i = 0; i < n; ++i)
        if (AsciiLower(static_cast<unsigned char>(text[text.size() - n + i])) != ending[i])
            return false;
    return true;
}

// The format render writes: --format, else the output's extension, else the first.
const RenderFormat& OutputFormat(const SceneOptions& options) {
    for (const RenderFormat& format : kRenderFormats)
        if (options.Format.empty() ? EndsWith(options.Output, format.Extension)
                                   : options.Format == format.Name)
            return format;
    return kRenderFormats[0];
}

// render's own options after the state options: the file, --window and --format.
void AddRenderOptions(OptionTable& table, SceneOptions& o) {
    table.Options.push_back(
        {"--output", OutputOf(kRenderFormats[0]), "", [&o](const std::string& v) -> OptionRefusal {
             if (v.empty())
                 return "--output needs a file name";
             o.Output = v;
             return std::nullopt;
         }});
    table.Options.push_back(FlagOption("--window", o.WholeWindow,
                                       "the client area as the window shows it, the\n"
                                       "button bar included (default: the map alone)"));
    table.Options.push_back(
        {"--format", FormatList(NameOf, "|", "|"),
         "the picture's format (default: the output's\nextension " +
             FormatList(ExtensionOf, ", ", " or ") + "; " + kRenderFormats[0].Title + " otherwise)",
         [&o](const std::string& v) -> OptionRefusal {
             for (const RenderFormat& format : kRenderFormats)
                 if (v == format.Name) {
                     o.Format = v;
                     return std::nullopt;
                 }
             return "--format wants " + FormatList(NameOf, ", ", " or ") + ", got " + QuoteWord(v);
         }});
    table.Options.push_back({"--style", "screen|print",
                             "the chart's colours: screen (default), or print,\n"
                             "a white sky with black stars and dark lines,\n"
                             "labels and pictures for paper",
                             [&o](const std::string& v) -> OptionRefusal {
                                 if (v != "screen" && v != "print")
                                     return "--style wants screen or print, got " + QuoteWord(v);
                                 o.PrintStyle = v == "print";
                                 return std::nullopt;
                             }});
}

// The output's extension ("jpg" of "sky.jpg"), or empty for a name without one.
std::string ExtensionOfOutput(const std::string& output) {
    const std::size_t slash = output.find_last_of('/');
    const std::size_t dot = output.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) ||
        dot + 1 == output.size() || dot == (slash == std::string::npos ? 0 : slash + 1))
        return {};
    return output.substr(dot + 1);
}

// What the options cannot check word by word: --output is required, its extension names a
// format that render writes (unless --format says which), and --window is a picture.
OptionRefusal CheckRenderOptions(const SceneOptions& options) {
    if (options.Output.empty())
        return "--output " + OutputOf(kRenderFormats[0]) + " is required";
    const std::string extension = ExtensionOfOutput(options.Output);
    bool known = extension.empty() || !options.Format.empty();
    for (const RenderFormat& format : kRenderFormats)
        known = known || EndsWith(options.Output, format.Extension);
    if (!known)
        return "--output " + QuoteWord(options.Output) + ": render writes " +
               FormatList(TitleOf, ", ", " or ") + " (" + FormatList(ExtensionOf, ", ", " or ") +
               "), not ." + extension + "; give one of those extensions, or --format";
    if (options.WholeWindow && OutputFormat(options).Write != WritePng)
        return "--window is drawn as PNG only (the button bar is a picture of its own)";
    return std::nullopt;
}

// The font files that the chart's labels are drawn with (the names' and the Greek letters'),
// which must be there: without them the chart would come out without its labels.
std::optional<std::string> MissingLabelFont() {
    const HFONT greek = CreateFont(0, 0, 0, 0, 400, 0, 0, 0, SYMBOL_CHARSET, OUT_TT_PRECIS,
                                   CLIP_TT_ALWAYS, PROOF_QUALITY, 4, "Symbol");
    std::optional<std::string> missing;
    for (const HFONT font : {HFONT(GetStockObject(ANSI_VAR_FONT)), greek}) {
        std::string file;
        if (!missing && GetFontFile(font, &file, nullptr) && !file.empty()) {
            std::FILE* f = std::fopen(file.c_str(), "rb");
            if (f)
                std::fclose(f);
            else
                missing = file;
        }
    }
    DeleteObject(greek);
    return missing;
}

int RunRender(int argc, char** argv) {
    SceneOptions options;
    OptionTable table = SceneOptionTable(options);
    AddRenderOptions(table, options);
    const std::string usage =
        "usage: noxsky render --output " + FormatList(OutputOf, "|", "|") + " [--format " +
        FormatList(NameOf, "|", "|") +
        "]\n"
        "                     [--window] [--style screen|print] [STATE OPTIONS]\n"
        "Writes the map that the main window painted into its client area "
        "(as\n"
        "SVG or PDF: the same chart as vectors with searchable text);\n"
        "with --window, the client area as the window shows it, the button\n"
        "bar over the top of the map; with --style print, coloured for "
        "paper.\n";
    RenderSession session;
    if (const CommandCheck end = StartRenderCommand(
            usage.c_str(), argc, argv, table, [&options] { return CheckRenderOptions(options); },
            options, session))
        return EndCommand("render", *end);
    if (const std::optional<std::string> font = MissingLabelFont())
        return EndCommand("render",
                          Failure("cannot read the font file " + QuoteWord(*font) +
                                  " that the chart's labels are drawn with; install the font "
                                  "package that holds it (fonts-dejavu-core or fonts-urw-base35 "
                                  "on Debian)"));
    if (const CommandCheck end = OutputFormat(options).Write(session.Window().HWindow, options))
        return EndCommand("render", *end);
    return 0;
}

const std::string kRenderHelp =
    "the main window's client area for a state, as " + FormatList(TitleOf, ", ", " or ");
const CommandRegistration registration("render", kRenderHelp.c_str(), RunRender);

} // namespace
