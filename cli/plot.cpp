// `noxsky plot`: the altitudes of objects over a night (noon to noon, or a given span) at a
// place, drawn through the drawing layer into a picture (PNG, or SVG or PDF from the same
// drawing recorded), with the twilights shaded, the horizon, hour ticks on the observer's clock,
// a labelled curve per object and a legend; with --tsv the samples the curves are drawn from.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "astro/calendar.h"
#include "astro/precise_sky.h"
#include "cli/clock_text.h"
#include "cli/command.h"
#include "cli/sky_objects.h"
#include "cli/sky_places.h"
#include "cli/table.h"
#include "cli/time_zone.h"
#include "options/options.h"
#include "platform/ascii_case.h"
#include "platform/gdi/framebuffer.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/recording.h"
#include "platform/kernel/atomic_file.h"

namespace {

constexpr const char* kUsage =
    "usage: noxsky plot --output FILE.png|FILE.svg|FILE.pdf OBJECT... --date YYYY-MM-DD\n"
    "                   --place LON_DEG,LAT_DEG [--tz ZONE | --utc] [--start HH:MM]\n"
    "                   [--hours N] [--size WxH] [--style screen|print] [--format png|svg|pdf]\n"
    "                   [--tsv]\n";

constexpr const char* kHelp =
    "The altitude of each OBJECT (the Sun, the Moon, a planet, a star or a deep-sky object,\n"
    "named as noxsky find takes it: \"Moon\", \"Vega\", \"alpha Lyr\", \"M 31\") at a place from\n"
    "noon on the date to noon on the next day, drawn as a curve per object against the\n"
    "observer's clock: the horizon, the day, the civil, nautical and astronomical twilights\n"
    "and the night shaded by the Sun's altitude, hour ticks, a label on each curve, a legend,\n"
    "and the date and place in the title.\n"
    "  --output FILE              the picture: PNG, SVG or PDF by its extension (or --format)\n"
    "  --date YYYY-MM-DD          the day the span starts on\n"
    "  --place LON_DEG,LAT_DEG    observer, degrees east (-180..180) and north (-90..90)\n"
    "  --tz ZONE                  the clock is a time zone's civil time: a name of the\n"
    "                             system's zone database (\"Europe/Oslo\") or \"local\"\n"
    "  --utc                      the clock is universal time (default: local mean time at\n"
    "                             the place)\n"
    "  --start HH:MM              where the span starts on the date (default 12:00)\n"
    "  --hours N                  how long the span is, 1..48 hours (default 24)\n"
    "  --size WxH                 the picture in pixels, 320..8192 by 240..8192 (1000x600)\n"
    "  --style screen|print       the colours: screen (default, a dark night), or print\n"
    "  --format png|svg|pdf       the picture's format (default: the output's extension)\n"
    "  --tsv                      the samples on standard output, one row per object and\n"
    "                             instant (every 5 minutes): the time, the object, its\n"
    "                             altitude and azimuth (degrees, from north through east),\n"
    "                             and the pixel (x, y) the curve passes through there (\"-\"\n"
    "                             outside the plotted altitudes) and the curve's colour\n"
    "                             (#RRGGBB); --output is then optional\n"
    "The altitude is the apparent one, with the standard refraction, and of the upper limb\n"
    "for the Sun and the Moon (topocentric, from the precise model): a curve meets the\n"
    "horizon when noxsky riseset says the object rises or sets. The plot shows altitudes from\n"
    "-30 to +90 degrees.\n";

constexpr double kSampleMinutes = 5.0;
constexpr double kLowest = -30.0, kHighest = 90.0; // the altitudes plotted, degrees

struct PlotOptions {
    std::vector<std::string> queries;
    std::optional<CalendarDate> date;
    std::optional<ObserverPlace> place;
    std::optional<ClockTime> start;
    double hours = 24;
    std::optional<TimeZone> zone;
    bool utc = false;
    bool tsv = false;
    bool print = false;
    std::string output;
    std::string format;
    int width = 1000, height = 600;
};

int Fail(const std::string& message) {
    return EndCommand("plot", CommandUsageError(kUsage, message));
}

// The colours of one style.
struct Palette {
    COLORREF panel, text, grid, horizon, frame;
    COLORREF shade[5]; // night, astronomical, nautical, civil twilight, day
    COLORREF sun, moon;
    COLORREF curves[10];
};

constexpr Palette kScreen = {
    RGB(24, 26, 34),
    RGB(230, 230, 235),
    RGB(90, 98, 118),
    RGB(255, 255, 255),
    RGB(150, 155, 170),
    {RGB(6, 8, 18), RGB(16, 26, 52), RGB(28, 46, 86), RGB(44, 72, 124), RGB(70, 112, 170)},
    RGB(255, 214, 0),
    RGB(215, 215, 215),
    {RGB(255, 110, 110), RGB(110, 205, 255), RGB(130, 250, 0), RGB(255, 160, 30),
     RGB(200, 125, 255), RGB(0, 230, 190), RGB(255, 100, 195), RGB(190, 160, 110),
     RGB(160, 255, 180), RGB(120, 140, 255)},
};

constexpr Palette kPrint = {
    RGB(255, 255, 255),
    RGB(0, 0, 0),
    RGB(150, 150, 150),
    RGB(0, 0, 0),
    RGB(0, 0, 0),
    {RGB(176, 176, 176), RGB(196, 196, 196), RGB(216, 216, 216), RGB(236, 236, 236),
     RGB(255, 255, 255)},
    RGB(190, 120, 0),
    RGB(80, 80, 80),
    {RGB(210, 0, 0), RGB(0, 80, 200), RGB(0, 130, 0), RGB(200, 90, 0), RGB(115, 45, 160),
     RGB(0, 125, 125), RGB(190, 0, 120), RGB(120, 80, 30), RGB(90, 150, 0), RGB(0, 0, 120)},
};

// A text in the drawing layer's Latin-1 encoding: the degree sign as itself, a Greek letter
// by its name.
std::string Latin1(const std::string& utf8) {
    static const char* const kGreek[] = {
        "alpha", "beta",   "gamma",   "delta", "epsilon", "zeta",    "eta",  "theta", "iota",
        "kappa", "lambda", "mu",      "nu",    "xi",      "omicron", "pi",   "rho",   "sigma",
        "sigma", "tau",    "upsilon", "phi",   "chi",     "psi",     "omega"};
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out += char(c);
            ++i;
            continue;
        }
        unsigned code = 0;
        int length = 1;
        if ((c & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
            code = ((c & 0x1F) << 6) | (utf8[i + 1] & 0x3F);
            length = 2;
        } else if ((c & 0xF0) == 0xE0 && i + 2 < utf8.size()) {
            code = ((c & 0x0F) << 12) | ((utf8[i + 1] & 0x3F) << 6) | (utf8[i + 2] & 0x3F);
            length = 3;
        }
        if (code >= 0x3B1 && code <= 0x3C9)
            out += kGreek[code - 0x3B1];
        else if (code >= 0xA0 && code <= 0xFF)
            out += char(code);
        else if (code == 0x2032)
            out += '\'';
        else
            out += '?';
        i += length;
    }
    return out;
}

// A curve's label: a star's IAU name, a deep-sky object's first name ("M 31" of
// "M 31 NGC 224 Andromeda").
std::string Label(const SkyObject& object) {
    if (object.What != SkyObject::Kind::DeepSky)
        return ShortName(object);
    const std::size_t number = object.Name.find(' ');
    const std::size_t end =
        number == std::string::npos ? number : object.Name.find(' ', number + 1);
    return object.Name.substr(0, end);
}

struct Curve {
    SkyObject object;
    std::string label;
    COLORREF color = 0;
    std::vector<double> altitude, azimuth; // degrees, per sample
};

// Where things stand in the picture.
struct Layout {
    int width = 0, height = 0;
    int left = 0, right = 0, top = 0, bottom = 0; // the plot area, right and bottom excluded
    double start = 0, end = 0;                    // the span, modified Julian dates

    double X(double t) const { return left + (t - start) / (end - start) * (right - 1 - left); }
    double Y(double altitude) const {
        return top + (kHighest - altitude) / (kHighest - kLowest) * (bottom - 1 - top);
    }
    static int Pixel(double v) { return int(std::lround(v)); }
};

class Font {
  public:
    Font(int pixels, bool bold)
        : font_(CreateFont(-pixels, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, 0, 0, 0, ANSI_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0, "Arial")) {}
    ~Font() { DeleteObject(font_); }
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    HFONT Handle() const { return font_; }

  private:
    HFONT font_;
};

SIZE TextSize(HDC dc, const std::string& text) {
    SIZE size{};
    GetTextExtentPoint(dc, text.c_str(), int(text.size()), &size);
    return size;
}

void Text(HDC dc, int x, int y, const std::string& text, COLORREF color) {
    SetTextColor(dc, color);
    TextOut(dc, x, y, text.c_str(), int(text.size()));
}

void Line(HDC dc, int x0, int y0, int x1, int y1, COLORREF color, int width = 1,
          int style = PS_SOLID) {
    const HPEN pen = CreatePen(style, width, color);
    const HGDIOBJ old = SelectObject(dc, pen);
    MoveTo(dc, x0, y0);
    LineTo(dc, x1, y1);
    SelectObject(dc, old);
    DeleteObject(pen);
}

void Fill(HDC dc, int left, int top, int right, int bottom, COLORREF color) {
    const HBRUSH brush = CreateSolidBrush(color);
    const RECT r{left, top, right, bottom};
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

bool Overlaps(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

class PlotPicture {
  public:
    PlotPicture(const PlotOptions& o, const ObserverClock& clock, const GeoPlace& place,
                const std::vector<Curve>& curves, const std::vector<double>& times,
                const Layout& layout, const std::string& title)
        : clock_(clock), place_(place), curves_(curves), times_(times), layout_(layout),
          title_(title), colors_(o.print ? kPrint : kScreen) {}

    // Records the plot's drawing on `background` (a framebuffer of the picture's size) into
    // `plot`.
    void Record(Framebuffer& background, DisplayList& plot) const {
        const HDC dc = CreateFramebufferDC(&background);
        SetDCRecording(dc, &plot);
        SetBkMode(dc, TRANSPARENT);
        const Font label(12, false), title(15, true);
        SelectObject(dc, label.Handle());
        Shading(dc);
        Grid(dc);
        Hours(dc);
        Labels(dc);
        Curves(dc);
        Legend(dc);
        SelectObject(dc, title.Handle());
        // A title too wide for the picture in the labels' font, and cut short if need be.
        if (TextSize(dc, title_).cx > layout_.width - layout_.left)
            SelectObject(dc, label.Handle());
        std::string shown = title_;
        while (shown.size() > 4 && TextSize(dc, shown).cx > layout_.width - layout_.left - 4)
            shown = shown.substr(0, shown.size() - 4) + "...";
        Text(dc, layout_.left, 8, shown, colors_.text);
        SelectObject(dc, GetStockObject(SYSTEM_FONT));
        SetDCRecording(dc, nullptr);
        DeleteDC(dc);
    }

  private:
    // Each column of the plot in the shade of the Sun's altitude at its instant.
    void Shading(HDC dc) const {
        const Layout& l = layout_;
        SkyObject sun;
        sun.What = SkyObject::Kind::Sun;
        sun.Name = "Sun";
        const SkyModel& model = PreciseSkyModel();
        int runStart = l.left, runShade = -1;
        for (int x = l.left; x <= l.right; ++x) {
            int shade = runShade;
            if (x < l.right) {
                const double t =
                    l.start + (x - l.left) / double(l.right - 1 - l.left) * (l.end - l.start);
                const ApparentPlace p = PlaceOf(model, sun, t, &place_);
                const double centre = p.Altitude * 180 / M_PI;
                const double upperLimb =
                    (p.Altitude - model.HorizonAltitude(SolarBody::Sun, p)) * 180 / M_PI;
                shade = upperLimb >= 0  ? 4
                        : centre >= -6  ? 3
                        : centre >= -12 ? 2
                        : centre >= -18 ? 1
                                        : 0;
            }
            if (shade != runShade || x == l.right) {
                if (runShade >= 0)
                    Fill(dc, runStart, l.top, x, l.bottom, colors_.shade[runShade]);
                runStart = x;
                runShade = shade;
            }
        }
    }

    // The altitude lines every 15 degrees with their labels, the horizon and the frame.
    void Grid(HDC dc) const {
        const Layout& l = layout_;
        // Every 15 degrees, or 30 where the labels would crowd.
        const int step = (l.Y(0) - l.Y(15)) < TextSize(dc, "0").cy + 4 ? 30 : 15;
        for (int a = int(kLowest); a <= int(kHighest); a += step) {
            const int y = Layout::Pixel(l.Y(a));
            if (a != 0 && a != int(kHighest) && a != int(kLowest))
                Line(dc, l.left, y, l.right, y, colors_.grid, 1, PS_DOT);
            const std::string text = std::to_string(a) + "\xB0";
            const SIZE s = TextSize(dc, text);
            Text(dc, l.left - 6 - s.cx, y - s.cy / 2, text, colors_.text);
        }
        const RECT frame{l.left - 1, l.top - 1, l.right + 1, l.bottom + 1};
        const HBRUSH brush = CreateSolidBrush(colors_.frame);
        FrameRect(dc, &frame, brush);
        DeleteObject(brush);
        const int horizon = Layout::Pixel(l.Y(0));
        Line(dc, l.left, horizon, l.right, horizon, colors_.horizon);
    }

    // A tick at each whole hour of the clock, and its label where there is room.
    void Hours(HDC dc) const {
        const Layout& l = layout_;
        const double perHour = (l.right - 1 - l.left) / ((l.end - l.start) * 24);
        const SIZE wide = TextSize(dc, "00:00");
        int every = 1;
        while (every < 24 && every * perHour < wide.cx + 8)
            every = every < 3 ? every + 1 : every < 6 ? 6 : 12;
        // The whole hours of the clock, an hour apart (a change of the zone's offset by whole
        // hours keeps them whole).
        const double civil = clock_.CivilOf(l.start).Hours;
        int lastRight = -1000;
        for (double t = l.start + (std::ceil(civil - 1e-6) - civil) / 24; t <= l.end + 1e-9;
             t += 1.0 / 24) {
            const int x = Layout::Pixel(l.X(t));
            const int hour = int(std::lround(clock_.CivilOf(t).Hours)) % 24;
            Line(dc, x, l.bottom, x, l.bottom + 4, colors_.frame);
            if (hour % every != 0)
                continue;
            if (x > l.left && x < l.right - 1)
                Line(dc, x, l.top, x, l.bottom, colors_.grid, 1, PS_DOT);
            char text[8];
            std::snprintf(text, sizeof text, "%02d:00", hour);
            const SIZE s = TextSize(dc, text);
            // Where the clocks change, two labels can come closer than the others.
            if (x - s.cx / 2 < lastRight + 4)
                continue;
            Text(dc, x - s.cx / 2, l.bottom + 6, text, colors_.text);
            lastRight = x - s.cx / 2 + s.cx;
        }
    }

    // The curves, each cut to the plot area by its own segments: the vector formats keep a
    // line whole beyond a clip rectangle.
    void Curves(HDC dc) const {
        const Layout& l = layout_;
        for (const Curve& c : curves_) {
            const HPEN pen = CreatePen(PS_SOLID, 2, c.color);
            const HGDIOBJ old = SelectObject(dc, pen);
            bool drawing = false;
            for (std::size_t i = 0; i + 1 < times_.size(); ++i) {
                double x0 = l.X(times_[i]), y0 = l.Y(c.altitude[i]);
                double x1 = l.X(times_[i + 1]), y1 = l.Y(c.altitude[i + 1]);
                const bool whole = Clip(x0, y0, x1, y1);
                if (x0 > x1) { // no part inside
                    drawing = false;
                    continue;
                }
                if (!drawing || !whole)
                    MoveTo(dc, Layout::Pixel(x0), Layout::Pixel(y0));
                LineTo(dc, Layout::Pixel(x1), Layout::Pixel(y1));
                drawing = whole;
            }
            // A line leaves its end point out.
            if (drawing)
                LineTo(dc, Layout::Pixel(l.X(times_.back())) + 1,
                       Layout::Pixel(l.Y(c.altitude.back())));
            SelectObject(dc, old);
            DeleteObject(pen);
        }
    }

    // Cuts the segment to the plot area (Liang and Barsky): true when its end stays where it
    // was; a segment wholly outside comes back with x0 > x1.
    bool Clip(double& x0, double& y0, double& x1, double& y1) const {
        const Layout& l = layout_;
        const double dx = x1 - x0, dy = y1 - y0;
        double enter = 0, leave = 1;
        const double p[4] = {-dx, dx, -dy, dy};
        const double q[4] = {x0 - l.left, l.right - 1 - x0, y0 - l.top, l.bottom - 1 - y0};
        for (int k = 0; k < 4; ++k) {
            if (p[k] == 0) {
                if (q[k] < 0) {
                    x0 = 1;
                    x1 = 0;
                    return false;
                }
                continue;
            }
            const double r = q[k] / p[k];
            if (p[k] < 0)
                enter = std::max(enter, r);
            else
                leave = std::min(leave, r);
        }
        if (enter > leave) {
            x0 = 1;
            x1 = 0;
            return false;
        }
        const double sx = x0, sy = y0;
        x0 = sx + enter * dx;
        y0 = sy + enter * dy;
        x1 = sx + leave * dx;
        y1 = sy + leave * dy;
        return leave == 1;
    }

    // Each curve's name near its highest point above the horizon (or its highest at all), in
    // the first place along the curve where it collides with no other label.
    void Labels(HDC dc) const {
        const Layout& l = layout_;
        std::vector<RECT> taken;
        // How many samples of the curves (a few pixels apart) lie in the box.
        const auto crossings = [&](const RECT& box) {
            int count = 0;
            for (const Curve& other : curves_)
                for (std::size_t i = 0; i < times_.size(); ++i) {
                    const double x = l.X(times_[i]), y = l.Y(other.altitude[i]);
                    count +=
                        x >= box.left - 1 && x <= box.right && y >= box.top - 1 && y <= box.bottom;
                }
            return count;
        };
        for (const Curve& c : curves_) {
            const SIZE s = TextSize(dc, c.label);
            std::vector<std::size_t> order(times_.size());
            for (std::size_t i = 0; i < order.size(); ++i)
                order[i] = i;
            std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
                return c.altitude[a] > c.altitude[b];
            });
            // Above or below a sample, over no other label: the highest that no curve passes
            // through, else the one that the fewest curves' samples fall in.
            std::optional<RECT> best;
            int bestCount = 0;
            for (std::size_t i : order) {
                const int x = Layout::Pixel(l.X(times_[i])) - s.cx / 2;
                const int y = Layout::Pixel(l.Y(c.altitude[i]));
                for (const int top : {y - s.cy - 4, y + 5}) {
                    const RECT box{x - 2, top, x + s.cx + 2, top + s.cy};
                    if (box.left < l.left || box.right > l.right || box.top < l.top ||
                        box.bottom > l.bottom)
                        continue;
                    if (std::any_of(taken.begin(), taken.end(),
                                    [&](const RECT& r) { return Overlaps(r, box); }))
                        continue;
                    const int count = crossings(box);
                    if (!best || count < bestCount) {
                        best = box;
                        bestCount = count;
                    }
                    if (count == 0)
                        break;
                }
                if (best && bestCount == 0)
                    break;
            }
            if (!best)
                continue;
            taken.push_back(*best);
            Text(dc, best->left + 2, best->top, c.label, c.color);
        }
    }

    // A short line in each curve's colour and its name, in rows under the hour labels.
    void Legend(HDC dc) const {
        const Layout& l = layout_;
        int x = l.left, y = l.bottom + 26;
        for (const Curve& c : curves_) {
            const SIZE s = TextSize(dc, c.label);
            const int entry = 22 + s.cx + 16;
            if (x > l.left && x + entry > l.right) {
                x = l.left;
                y += 18;
            }
            Line(dc, x, y + s.cy / 2, x + 18, y + s.cy / 2, c.color, 2);
            Text(dc, x + 22, y, c.label, colors_.text);
            x += entry;
        }
    }

    const ObserverClock& clock_;
    GeoPlace place_;
    const std::vector<Curve>& curves_;
    const std::vector<double>& times_;
    Layout layout_;
    std::string title_;
    Palette colors_;
};

bool EndsWith(const std::string& text, std::string_view ending) {
    if (text.size() < ending.size())
        return false;
    for (std::size_t i = 0; i < ending.size(); ++i)
        if (AsciiLower(text[text.size() - ending.size() + i]) != ending[i])
            return false;
    return true;
}

int RunPlot(int argc, char** argv) {
    PlotOptions o;
    OptionTable table;
    table.Options = {
        {"--output", "FILE", "",
         [&o](const std::string& v) -> OptionRefusal {
             if (v.empty())
                 return "--output needs a file name";
             o.output = v;
             return std::nullopt;
         }},
        DateOption(o.date),
        PlaceOption(o.place),
        FlagOption("--utc", o.utc),
        TimeZoneOption(o.zone),
        FlagOption("--tsv", o.tsv),
        {"--start", "HH:MM", "",
         [&o](const std::string& v) -> OptionRefusal {
             o.start = ParseTime(v);
             if (!o.start)
                 return "--start wants HH:MM (00:00..23:59), got " + QuoteWord(v);
             return std::nullopt;
         }},
        {"--hours", "N", "",
         [&o](const std::string& v) -> OptionRefusal {
             const std::optional<double> hours = ParseNumber(v);
             if (!hours || *hours < 1 || *hours > 48)
                 return "--hours wants a number of hours 1..48, got " + QuoteWord(v);
             o.hours = *hours;
             return std::nullopt;
         }},
        {"--size", "WxH", "",
         [&o](const std::string& v) -> OptionRefusal {
             const std::optional<PixelSize> s = ParseSize(v);
             if (!s || s->Width < 320 || s->Width > 8192 || s->Height < 240 || s->Height > 8192)
                 return "--size wants WxH, 320..8192 by 240..8192, got " + QuoteWord(v);
             o.width = s->Width;
             o.height = s->Height;
             return std::nullopt;
         }},
        {"--style", "screen|print", "",
         [&o](const std::string& v) -> OptionRefusal {
             if (v != "screen" && v != "print")
                 return "--style wants screen or print, got " + QuoteWord(v);
             o.print = v == "print";
             return std::nullopt;
         }},
        {"--format", "png|svg|pdf", "",
         [&o](const std::string& v) -> OptionRefusal {
             if (v != "png" && v != "svg" && v != "pdf")
                 return "--format wants png, svg or pdf, got " + QuoteWord(v);
             o.format = v;
             return std::nullopt;
         }},
    };
    table.TakeOperand = [&o](const std::string& word) -> OptionRefusal {
        o.queries.push_back(word);
        return std::nullopt;
    };
    const ParseResult parsed = ParseOptions(table, std::vector<std::string>(argv, argv + argc));
    if (parsed.What == ParseResult::Status::Help) {
        std::fputs(kUsage, stdout);
        std::fputs(kHelp, stdout);
        return 0;
    }
    if (parsed.What == ParseResult::Status::Refused)
        return Fail(parsed.Error.Message);
    if (o.queries.empty())
        return Fail("say which objects to plot (OBJECT...)");
    if (o.queries.size() > 12)
        return Fail("at most 12 objects fit in one plot");
    if (!o.date)
        return Fail("--date is required");
    if (o.zone && o.utc)
        return Fail("--tz and --utc exclude each other");
    if (!o.place)
        return Fail("--place is required");
    if (o.output.empty() && !o.tsv)
        return Fail("--output FILE is required (or --tsv for the samples)");
    const std::string format = !o.format.empty()            ? o.format
                               : EndsWith(o.output, ".svg") ? "svg"
                               : EndsWith(o.output, ".pdf") ? "pdf"
                                                            : "png";

    const Palette& colors = o.print ? kPrint : kScreen;
    std::vector<Curve> curves;
    int nextColor = 0;
    for (const std::string& query : o.queries) {
        const CommandResult<SkyObject> object = FindSkyObjectOrSuggest(query);
        if (!object)
            return EndCommand("plot", object.Error());
        Curve c;
        c.object = *object;
        c.label = Latin1(Label(*object));
        c.color = object->What == SkyObject::Kind::Sun ? colors.sun
                  : object->What == SkyObject::Kind::Moon
                      ? colors.moon
                      : colors.curves[nextColor++ % std::size(colors.curves)];
        curves.push_back(std::move(c));
    }

    const GeoPlace place{o.place->LongitudeDegrees, o.place->LatitudeDegrees};
    const double startHours = o.start ? o.start->Hour + o.start->Minute / 60.0 : 12.0;
    Layout layout;
    layout.width = o.width;
    layout.height = o.height;
    const ObserverClock clock = o.zone  ? ObserverClock::InZone(*o.zone)
                                : o.utc ? ObserverClock::Universal()
                                        : ObserverClock::LocalMean(place.LongitudeDegrees);
    layout.start = clock.InstantOf(*o.date, startHours);
    layout.end = layout.start + o.hours / 24;
    std::vector<double> times;
    const int samples = int(std::lround(o.hours * 60 / kSampleMinutes));
    for (int i = 0; i <= samples; ++i)
        times.push_back(layout.start + (layout.end - layout.start) * i / samples);

    WarnOutsideKnownDeltaT("plot", layout.start, layout.end);
    const SkyModel& model = PreciseSkyModel();
    for (Curve& c : curves) {
        const bool disc =
            c.object.What == SkyObject::Kind::Sun || c.object.What == SkyObject::Kind::Moon;
        for (double t : times) {
            const ApparentPlace p = PlaceOf(model, c.object, t, &place);
            // The refraction of the upper limb itself, so that the curve meets the horizon
            // where the rising and setting are timed.
            const double limb = p.Altitude + (disc ? p.SemiDiameter : 0);
            c.altitude.push_back((limb + StandardRefraction(limb)) * 180 / M_PI);
            c.azimuth.push_back(p.Azimuth * 180 / M_PI);
        }
    }

    // The legend's rows under the hour labels.
    int legendRows = 1;
    {
        Framebuffer scratch(1, 1);
        const HDC dc = CreateFramebufferDC(&scratch);
        const Font label(12, false);
        SelectObject(dc, label.Handle());
        int x = 56;
        for (const Curve& c : curves) {
            const int entry = 22 + int(TextSize(dc, c.label).cx) + 16;
            if (x > 56 && x + entry > o.width - 16) {
                x = 56;
                ++legendRows;
            }
            x += entry;
        }
        SelectObject(dc, GetStockObject(SYSTEM_FONT));
        DeleteDC(dc);
    }
    layout.left = 56;
    layout.right = o.width - 16;
    layout.top = 34;
    layout.bottom = o.height - 30 - 18 * legendRows;

    const std::string title = Latin1(
        Format("Altitudes on %04d-%02d-%02d from %02d:%02d at %.2f\u00B0 %c, %.2f\u00B0 %c (%s)",
               o.date->Year, o.date->Month, o.date->Day, int(startHours),
               int(std::lround(startHours * 60)) % 60, std::fabs(place.LatitudeDegrees),
               place.LatitudeDegrees < 0 ? 'S' : 'N', std::fabs(place.LongitudeDegrees),
               place.LongitudeDegrees < 0 ? 'W' : 'E', clock.Name().c_str()));

    if (!o.output.empty()) {
        const PlotPicture picture(o, clock, place, curves, times, layout, title);
        // A framebuffer's pixels are 0x00RRGGBB, a COLORREF 0x00BBGGRR.
        const COLORREF panel = colors.panel;
        Framebuffer pixels(o.width, o.height,
                           (panel & 0xFF) << 16 | (panel & 0xFF00) | (panel >> 16 & 0xFF));
        DisplayList plot;
        picture.Record(pixels, plot);
        std::string bytes, error;
        if (format == "png") {
            std::vector<std::uint8_t> png;
            if (!EncodePng(DisplayListPicture(plot), png, &error)) {
                return EndCommand("plot", Failure(error));
            }
            bytes.assign(png.begin(), png.end());
        } else {
            bytes = format == "svg" ? DisplayListToSvg(plot) : DisplayListToPdf(plot);
        }
        if (!WriteFileAtomically(o.output, bytes, &error, FileSync::Deferred)) {
            return EndCommand("plot", Failure(error));
        }
    }

    if (o.tsv) {
        Table out({TableColumn(ClockColumn(clock)), TableColumn("object"),
                   TableColumn("altitude_deg"), TableColumn("azimuth_deg"), TableColumn("x"),
                   TableColumn("y"), TableColumn("colour")});
        for (std::size_t i = 0; i < times.size(); ++i)
            for (const Curve& c : curves) {
                const bool shown = c.altitude[i] >= kLowest && c.altitude[i] <= kHighest;
                out.AddRow({InstantText(clock, times[i], false), Label(c.object),
                            Format("%.3f", c.altitude[i]), Format("%.3f", c.azimuth[i]),
                            std::to_string(Layout::Pixel(layout.X(times[i]))),
                            shown ? std::to_string(Layout::Pixel(layout.Y(c.altitude[i]))) : "-",
                            Format("#%02X%02X%02X", unsigned(c.color & 0xFF),
                                   unsigned(c.color >> 8 & 0xFF), unsigned(c.color >> 16 & 0xFF))});
            }
        out.Write(true);
    }
    return 0;
}

const CommandRegistration
    kPlotCommand("plot", "the altitudes of objects over a night, as a picture", RunPlot);

} // namespace
