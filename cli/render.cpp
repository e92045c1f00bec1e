// `noxsky render`: the main window's client area for a given state, as a picture in one of the
// formats of kRenderFormats: the chart's paint recorded once into a display list and played as
// PNG (the pixels the window paints), or as SVG or PDF (vectors with searchable text).
#include <cctype>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bwcc/bwcc.h"
#include "cli/command.h"
#include "cli/render_session.h"
#include "options/scene_options.h"
#include "platform/ascii_case.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/recording.h"
#include "platform/kernel/atomic_file.h"
#include "platform/kernel/kernel.h"
#include "platform/user/headless.h"
#include "window/star_map_window.h"

namespace {

// Writes the map of the window's client area to `options.Output`; answers nothing, or the
// failure that ends the command.
using RenderWriter = CommandCheck (*)(HWND window, const SceneOptions& options);

// The map alone is the chart: the whole client area as the map painted it, also where the button
// bar covers it in the window; with --window the client area as the window shows it.
// The position of the menu bar's title that reads `title` without its & (in any case), or -1.
int MenuTitlePosition(HMENU menu, const std::string& title) {
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char text[128] = {};
        GetMenuString(menu, UINT(i), text, sizeof text, MF_BYPOSITION);
        std::string plain;
        for (const char* c = text; *c && *c != '\t'; ++c)
            if (*c != '&')
                plain += AsciiLower(*c);
        std::string wanted;
        for (char c : title)
            wanted += AsciiLower(c);
        if (plain == wanted && GetSubMenu(menu, i))
            return i;
    }
    return -1;
}

// The dialogs --open-dialog opens, by the command that opens each.
struct DialogCommand {
    const char* Word;
    WPARAM Command;
};
constexpr DialogCommand kDialogCommands[] = {
    {"location", CM_LOCATION}, {"show", CM_SHOW},           {"date", CM_DATE},
    {"time", CM_TIME},         {"direction", CM_DIRECTION}, {"horizontal", CM_HORIZONTAL},
    {"interval", CM_INTERVAL}, {"about", CM_ABOUT},
};

// What the timer that fires inside the dialog's own loop captures, and the capture's options.
struct DialogCapture {
    HWND Window = nullptr;
    WindowCaptureOptions Options;
    std::optional<Framebuffer> Picture;
};
DialogCapture* gDialogCapture = nullptr;
constexpr UINT kDialogCaptureTimer = 0x7E01;

void CaptureWithDialog(HWND hwnd, UINT, UINT id, DWORD) {
    KillTimer(hwnd, id);
    DialogCapture* c = gDialogCapture;
    if (!c)
        return;
    c->Picture = CaptureWindow(c->Window, c->Options);
    // The dialog that shows is the active window; it ends as cancelled.
    const HWND dialog = GetActiveWindow();
    if (dialog && dialog != c->Window)
        PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
}

// The whole window as the window manager draws it, a menu open as the program prepares it, or
// a dialog over it.
CommandResult<Framebuffer> CaptureOuter(HWND window, const SceneOptions& options) {
    WindowCaptureOptions capture;
    capture.frame = options.Frame;
    capture.owned = true;
    if (!options.OpenMenu.empty()) {
        const HMENU menu = GetMenu(window);
        capture.openMenuItem = menu ? MenuTitlePosition(menu, options.OpenMenu) : -1;
        if (capture.openMenuItem < 0) {
            return CommandError{kUsageErrorStatus,
                                "the menu bar has no title " + QuoteWord(options.OpenMenu)};
        }
        SendMessage(window, WM_INITMENU, WPARAM(menu), 0);
        SendMessage(window, WM_INITMENUPOPUP, WPARAM(GetSubMenu(menu, capture.openMenuItem)),
                    MAKELPARAM(capture.openMenuItem, 0));
        DispatchPendingMessages();
    }
    if (!options.OpenDialog.empty()) {
        const DialogCommand* command = nullptr;
        for (const DialogCommand& d : kDialogCommands)
            if (options.OpenDialog == d.Word)
                command = &d;
        static const bool controls = BWCCRegister(GetProgramInstance());
        if (!command || !controls) {
            return CommandError{kUsageErrorStatus, "the dialog " + QuoteWord(options.OpenDialog) +
                                                       " cannot be opened here"};
        }
        // The dialog runs a loop of its own: a timer that fires in it takes the picture while
        // the dialog shows, and cancels it.
        DialogCapture c;
        c.Window = window;
        c.Options = capture;
        gDialogCapture = &c;
        SetTimer(window, kDialogCaptureTimer, 1, CaptureWithDialog);
        SendMessage(window, WM_COMMAND, command->Command, 0);
        KillTimer(window, kDialogCaptureTimer);
        gDialogCapture = nullptr;
        if (!c.Picture) {
            return CommandError{kUsageErrorStatus,
                                "the dialog " + QuoteWord(options.OpenDialog) + " did not open"};
        }
        return std::move(*c.Picture);
    }
    return CaptureWindow(window, capture);
}

// The map painted once more into a recording device context: the calls of its paint, from the
// erased client area on (the pixels of the first paint, which the erase covers at once, would
// only be drawn to be painted over). The client area is left erased, the list's start picture.
CommandResult<DisplayList> RecordChart(HWND window) {
    DisplayList chart;
    const HDC dc = GetDC(window);
    SendMessage(window, WM_ERASEBKGND, WPARAM(dc), 0);
    const bool recording = SetDCRecording(dc, &chart);
    if (recording) {
        InvalidateRect(window, nullptr, TRUE);
        UpdateWindow(window);
        SetDCRecording(dc, nullptr);
    }
    ReleaseDC(window, dc);
    if (!recording)
        return Failure("the window has no pixels");
    return chart;
}

// The chart played into the client area (which holds its start picture): its pixels, or with
// `vectors` also its vectors.
void PlayChart(HWND window, const DisplayList& chart, VectorPicture* vectors) {
    const HDC dc = GetDC(window);
    if (vectors)
        *vectors = PlayDisplayListAsVectors(dc, chart);
    else
        PlayDisplayList(dc, chart);
    ReleaseDC(window, dc);
}

// Renamed into place whole but not flushed to the disk: the flush took longer than the drawing,
// and a chart lost in a crash is drawn again in milliseconds.
CommandCheck WriteOutput(const SceneOptions& options, std::string_view bytes) {
    std::string error;
    if (!WriteFileAtomically(options.Output, bytes, &error, FileSync::Deferred))
        return Failure(error);
    return std::nullopt;
}

CommandCheck WritePng(HWND window, const SceneOptions& options) {
    if (GetWindowFramebuffer(window) == nullptr)
        return Failure("the window has no pixels");
    Framebuffer composed;
    const Framebuffer* pixels = &composed;
    if (options.Outer || options.Frame) {
        CommandResult<Framebuffer> outer = CaptureOuter(window, options);
        if (!outer)
            return outer.Error();
        composed = std::move(*outer);
    } else if (options.WholeWindow) {
        composed = CaptureClientArea(window);
    } else {
        CommandResult<DisplayList> chart = RecordChart(window);
        if (!chart)
            return chart.Error();
        PlayChart(window, *chart, nullptr);
        pixels = GetWindowFramebuffer(window);
    }
    std::string error;
    std::vector<std::uint8_t> png;
    if (!EncodePng(*pixels, png, &error))
        return Failure(error);
    return WriteOutput(options,
                       std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
}

// The chart as vectors, written with `encode`.
CommandCheck WriteVectors(HWND window, const SceneOptions& options,
                          std::string (*encode)(const VectorPicture&)) {
    CommandResult<DisplayList> chart = RecordChart(window);
    if (!chart)
        return chart.Error();
    VectorPicture vectors;
    PlayChart(window, *chart, &vectors);
    return WriteOutput(options, encode(vectors));
}

CommandCheck WriteSvg(HWND window, const SceneOptions& options) {
    return WriteVectors(window, options, VectorPictureToSvg);
}

CommandCheck WritePdf(HWND window, const SceneOptions& options) {
    return WriteVectors(window, options, VectorPictureToPdf);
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
    table.Options.push_back(FlagOption("--outer", o.Outer,
                                       "the whole window as the window manager draws it\n"
                                       "inside a desktop's frame: the menu bar, the client\n"
                                       "area and the scroll bars"));
    table.Options.push_back(FlagOption("--frame", o.Frame,
                                       "as --outer, with the frame and caption the window\n"
                                       "manager draws where no desktop frames the window"));
    table.Options.push_back({"--open-menu", "TITLE",
                             "with --outer or --frame, the menu bar's title\n"
                             "(File, Options, ...) open with its popup",
                             [&o](const std::string& v) -> OptionRefusal {
                                 if (v.empty())
                                     return "--open-menu needs a title of the menu bar";
                                 o.OpenMenu = v;
                                 return std::nullopt;
                             }});
    table.Options.push_back({"--open-dialog", "NAME",
                             "with --outer or --frame, the dialog NAME open over\n"
                             "the window: location, show, date, time, direction,\n"
                             "horizontal, interval or about",
                             [&o](const std::string& v) -> OptionRefusal {
                                 for (const DialogCommand& d : kDialogCommands)
                                     if (v == d.Word) {
                                         o.OpenDialog = v;
                                         return std::nullopt;
                                     }
                                 return "--open-dialog wants location, show, date, time, "
                                        "direction, horizontal, interval or about, got " +
                                        QuoteWord(v);
                             }});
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
    if ((options.Outer || options.Frame) && OutputFormat(options).Write != WritePng)
        return std::string(options.Frame ? "--frame" : "--outer") + " is drawn as PNG only";
    if ((options.Outer || options.Frame) && options.WholeWindow)
        return "--window is the client area alone: give it or --outer/--frame, not both";
    if (!options.OpenMenu.empty() && !options.Outer && !options.Frame)
        return "--open-menu needs --outer or --frame";
    if (!options.OpenDialog.empty() && !options.Outer && !options.Frame)
        return "--open-dialog needs --outer or --frame";
    if (!options.OpenDialog.empty() && !options.OpenMenu.empty())
        return "--open-menu and --open-dialog show one thing over the window: give one";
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
    const std::string usage = "usage: noxsky render --output " + FormatList(OutputOf, "|", "|") +
                              " [--format " + FormatList(NameOf, "|", "|") +
                              "]\n"
                              "                     [--window | --outer | --frame\n"
                              "                      [--open-menu TITLE | --open-dialog NAME]]\n"
                              "                     [--style screen|print] [STATE OPTIONS]\n"
                              "Writes the map that the main window painted into its client area "
                              "(as\n"
                              "SVG or PDF: the same chart as vectors with searchable text);\n"
                              "with --window, the client area as the window shows it, the button\n"
                              "bar over the top of the map; with --outer, the whole window as the\n"
                              "window manager draws it (menu bar, client area, scroll bars), with\n"
                              "--frame its frame and caption too; with --style print, coloured for "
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
