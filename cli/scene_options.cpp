#include "cli/scene_options.h"

#include <cctype>

#include <cmath>

namespace {

OptionRefusal SetLayers(const std::string& list, SceneOptions& options) {
    options.LayersGiven = true;
    options.Signs = options.Grid = options.Horizon = options.Planets = options.SunMoon =
        options.Messier = false;
    if (list == "none")
        return std::nullopt;
    if (list.empty())
        return "--layers wants a list of layers, all or none";
    for (const std::string& name : SplitList(list, ',')) {
        if (name == "all")
            options.Signs = options.Grid = options.Horizon = options.Planets = options.SunMoon =
                options.Messier = true;
        else if (name == "signs")
            options.Signs = true;
        else if (name == "grid")
            options.Grid = true;
        else if (name == "horizon")
            options.Horizon = true;
        else if (name == "planets")
            options.Planets = true;
        else if (name == "sunmoon")
            options.SunMoon = true;
        else if (name == "messier")
            options.Messier = true;
        else
            return "--layers: unknown layer '" + name +
                   "' (signs, grid, horizon, planets, sunmoon, messier, all or none)";
    }
    return std::nullopt;
}

OptionRefusal SetView(const std::string& value, SceneOptions& options) {
    const auto numbers = ParseNumbers<3>(value);
    if (!numbers)
        return "--view wants RA_DEG,DEC_DEG,FIELD_DEG, got '" + value + "'";
    const auto [ra, dec, field] = *numbers;
    if (!(field >= kSmallestFieldDegrees && field <= 60.0))
        return "--view: the field must lie within 1e-30..60 degrees (a smaller one has no scale "
               "in single precision)";
    if (ra < 0.0 || ra > 360.0)
        return "--view: the right ascension must lie within 0..360 degrees";
    if (std::fabs(dec) > 90.0)
        return "--view: the declination must lie within -90..90 degrees";
    options.RaDegrees = ra;
    options.DecDegrees = dec;
    options.FieldDegrees = field;
    options.ViewGiven = true;
    return std::nullopt;
}

OptionRefusal SetSize(const std::string& value, SceneOptions& options) {
    const std::optional<PixelSize> size = ParseSize(value);
    if (!size || size->Width < 1 || size->Height < 1 || size->Width > 8192 || size->Height > 8192)
        return "--size wants WxH, each 1..8192, got '" + value + "'";
    options.Width = size->Width;
    options.Height = size->Height;
    return std::nullopt;
}

OptionRefusal SetScreenWidth(const std::string& value, SceneOptions& options) {
    const std::optional<int> width = ParseInteger(value);
    if (!width || *width < 2 || *width > 32767)
        return "--screen-width wants a whole number of pixels 2..32767, got '" + value + "'";
    options.ScreenWidth = width;
    return std::nullopt;
}

OptionRefusal SetOutput(const std::string& value, SceneOptions& options) {
    if (value.empty())
        return "--output needs a file name";
    options.Output = value;
    return std::nullopt;
}

} // namespace

OptionTable StateOptionTable(SceneOptions& o) {
    OptionTable table;
    table.Options = {
        {"--view", "RA_DEG,DEC_DEG,FIELD_DEG",
         "view centre and field, degrees (195,55,30):\nRA_DEG 0..360, DEC_DEG -90..90; FIELD_DEG "
         "is\nthe half-width of the view, 1e-30..60",
         [&o](const std::string& v) { return SetView(v, o); }},
        PlaceOption(o.Place, "observer, degrees east -180..180 and north\n-90..90 (30.5,59.933)"),
        DateOption(o.Date,
                   "instant (default: the system clock); the time\n00:00..23:59, local mean time "
                   "at the place for\nthe sky's rotation, universal time for the bodies"),
        TimeOption(o.Time),
        {"--layers", "LIST",
         "signs,grid,horizon,planets,sunmoon,messier,\nall or none (default none)",
         [&o](const std::string& v) { return SetLayers(v, o); }},
    };
    // The date and the time share one entry of the help.
    table.Options[2].HelpLabel = "--date YYYY-MM-DD --time HH:MM";
    return table;
}

OptionTable SceneOptionTable(SceneOptions& o, bool allowOutput) {
    OptionTable table = StateOptionTable(o);
    table.Options.push_back({"--size", "WxH", "client area in pixels, each 1..8192 (640x480)",
                             [&o](const std::string& v) { return SetSize(v, o); }});
    table.Options.push_back({"--screen-width", "N",
                             "display width for the scale, 2..32767 pixels\n(the width of --size)",
                             [&o](const std::string& v) { return SetScreenWidth(v, o); }});
    if (allowOutput) {
        table.Options.push_back(
            {"--output", "FILE.png", "", [&o](const std::string& v) { return SetOutput(v, o); }});
        table.Options.push_back(FlagOption("--window", o.WholeWindow,
                                           "the client area as the window shows it, the\n"
                                           "button bar included (default: the map alone)"));
        table.Options.push_back({"--format", "png|svg|pdf",
                                 "the picture's format (default: the output's\n"
                                 "extension .png, .svg or .pdf; PNG otherwise)",
                                 [&o](const std::string& v) -> OptionRefusal {
                                     if (v != "png" && v != "svg" && v != "pdf")
                                         return "--format wants png, svg or pdf, got '" + v + "'";
                                     o.Format = v;
                                     return std::nullopt;
                                 }});
        table.Options.push_back({"--style", "screen|print",
                                 "the chart's colours: screen (default), or print,\n"
                                 "a white sky with black stars and dark lines,\n"
                                 "labels and pictures for paper",
                                 [&o](const std::string& v) -> OptionRefusal {
                                     if (v != "screen" && v != "print")
                                         return "--style wants screen or print, got '" + v + "'";
                                     o.PrintStyle = v == "print";
                                     return std::nullopt;
                                 }});
    }
    return table;
}

OptionRefusal CheckSceneOptions(const SceneOptions& options, bool allowOutput) {
    if (allowOutput && options.Output.empty())
        return "--output FILE.png is required";
    if (allowOutput && options.WholeWindow && OutputFormat(options) != "png")
        return "--window is drawn as PNG only (the button bar is a picture of its own)";
    return std::nullopt;
}

std::string OutputFormat(const SceneOptions& options) {
    if (!options.Format.empty())
        return options.Format;
    const std::string& out = options.Output;
    auto endsWith = [&out](const char* extension) {
        const std::size_t n = std::char_traits<char>::length(extension);
        if (out.size() < n)
            return false;
        for (std::size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(out[out.size() - n + i])) != extension[i])
                return false;
        return true;
    };
    return endsWith(".svg") ? "svg" : endsWith(".pdf") ? "pdf" : "png";
}
