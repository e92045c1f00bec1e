#include "options/scene_options.h"

#include <cmath>

namespace {

// The words of the layers, in the order of the table, joined by `separator`.
std::string LayerWords(const char* separator) {
    std::string words;
    for (const LayerDescription& layer : kLayers)
        words += (words.empty() ? "" : separator) + std::string(layer.Word);
    return words;
}

OptionRefusal SetLayers(const std::string& list, SceneOptions& options) {
    options.LayersGiven = true;
    options.Layers = LayerToggles{};
    if (list == "none")
        return std::nullopt;
    if (list.empty())
        return "--layers wants a list of layers, all or none";
    for (const std::string& name : SplitList(list, ',')) {
        const LayerDescription* named = nullptr;
        for (const LayerDescription& layer : kLayers)
            if (name == "all" || name == layer.Word)
                options.Layers[(named = &layer)->Which] = 1;
        if (named == nullptr)
            return "--layers: unknown layer " + QuoteWord(name) + " (" + LayerWords(", ") +
                   ", all or none)";
    }
    return std::nullopt;
}

OptionRefusal SetView(const std::string& value, SceneOptions& options) {
    const auto numbers = ParseNumbers<3>(value);
    if (!numbers)
        return "--view wants RA_DEG,DEC_DEG,FIELD_DEG, got " + QuoteWord(value);
    const auto [ra, dec, field] = *numbers;
    if (!field_rule::CommandLineTakes(field))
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
        return "--size wants WxH, each 1..8192, got " + QuoteWord(value);
    options.Width = size->Width;
    options.Height = size->Height;
    return std::nullopt;
}

OptionRefusal SetScreenWidth(const std::string& value, SceneOptions& options) {
    const std::optional<int> width = ParseInteger(value);
    if (!width || *width < 2 || *width > 32767)
        return "--screen-width wants a whole number of pixels 2..32767, got " + QuoteWord(value);
    options.ScreenWidth = width;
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
        {"--layers", "LIST", LayerWords(",") + ",\nall or none (default none)",
         [&o](const std::string& v) { return SetLayers(v, o); }},
    };
    // The date and the time share one entry of the help.
    table.Options[2].HelpLabel = "--date YYYY-MM-DD --time HH:MM";
    return table;
}

OptionTable SceneOptionTable(SceneOptions& o) {
    OptionTable table = StateOptionTable(o);
    table.Options.push_back({"--size", "WxH", "client area in pixels, each 1..8192 (640x480)",
                             [&o](const std::string& v) { return SetSize(v, o); }});
    table.Options.push_back({"--screen-width", "N",
                             "display width for the scale, 2..32767 pixels\n(the width of --size)",
                             [&o](const std::string& v) { return SetScreenWidth(v, o); }});
    return table;
}

int SceneScreenWidth(const SceneOptions& options) {
    return options.ScreenWidth.value_or(options.Width);
}
