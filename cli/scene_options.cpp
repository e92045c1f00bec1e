#include "cli/scene_options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {

bool ParseNumber(const std::string& text, double& value) {
    if (text.empty())
        return false;
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    value = std::strtod(begin, &end);
    return errno == 0 && *end == '\0' && std::isfinite(value);
}

bool ParseInteger(const std::string& text, int& value) {
    if (text.empty() || text.size() > 9)
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    value = std::atoi(text.c_str());
    return true;
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    if (!text.empty() && text.back() == separator)
        parts.push_back("");
    return parts;
}

bool ParseNumbers(const std::string& text, std::size_t count, std::vector<double>& values) {
    const auto parts = Split(text, ',');
    if (parts.size() != count)
        return false;
    values.assign(count, 0.0);
    for (std::size_t i = 0; i < count; ++i)
        if (!ParseNumber(parts[i], values[i]))
            return false;
    return true;
}

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool SetLayers(const std::string& list, SceneOptions& options, std::string& error) {
    options.Signs = options.Grid = options.Horizon = options.Planets = options.SunMoon =
        options.Messier = false;
    if (list == "none")
        return true;
    if (list.empty()) {
        error = "--layers wants a list of layers, all or none";
        return false;
    }
    for (const std::string& name : Split(list, ',')) {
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
        else {
            error = "--layers: unknown layer '" + name +
                    "' (signs, grid, horizon, planets, sunmoon, messier, all or none)";
            return false;
        }
    }
    return true;
}

} // namespace

bool ParseSceneOptions(const std::vector<std::string>& args, bool allowOutput,
                       SceneOptions& options, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        const bool known = option == "--view" || option == "--place" || option == "--date" ||
                           option == "--time" || option == "--layers" || option == "--size" ||
                           option == "--screen-width" || (allowOutput && option == "--output");
        if (!known) {
            error = "unknown option '" + option + "'";
            return false;
        }
        if (i + 1 >= args.size()) {
            error = option + " needs a value";
            return false;
        }
        const std::string& value = args[++i];
        std::vector<double> numbers;
        if (option == "--view") {
            if (!ParseNumbers(value, 3, numbers)) {
                error = "--view wants RA_DEG,DEC_DEG,FIELD_DEG, got '" + value + "'";
                return false;
            }
            if (numbers[2] <= 0.0 || numbers[2] > 60.0) {
                error = "--view: the field must lie above 0 and at most 60 degrees";
                return false;
            }
            if (numbers[0] < 0.0 || numbers[0] > 360.0) {
                error = "--view: the right ascension must lie within 0..360 degrees";
                return false;
            }
            if (std::fabs(numbers[1]) > 90.0) {
                error = "--view: the declination must lie within -90..90 degrees";
                return false;
            }
            options.RaDegrees = numbers[0];
            options.DecDegrees = numbers[1];
            options.FieldDegrees = numbers[2];
        } else if (option == "--place") {
            if (!ParseNumbers(value, 2, numbers)) {
                error = "--place wants LON_DEG,LAT_DEG, got '" + value + "'";
                return false;
            }
            if (std::fabs(numbers[0]) > 180.0 || std::fabs(numbers[1]) > 90.0) {
                error = "--place: the longitude must lie within -180..180 and the latitude "
                        "within -90..90 degrees";
                return false;
            }
            options.LongitudeDegrees = numbers[0];
            options.LatitudeDegrees = numbers[1];
        } else if (option == "--date") {
            const auto parts = Split(value, '-');
            int y = 0, m = 0, d = 0;
            if (parts.size() != 3 || parts[0].size() != 4 || !ParseInteger(parts[0], y) ||
                !ParseInteger(parts[1], m) || !ParseInteger(parts[2], d) || m < 1 || m > 12 ||
                y < 1 || d < 1 || d > DaysInMonth(y, m)) {
                error = "--date wants a calendar date YYYY-MM-DD, got '" + value + "'";
                return false;
            }
            options.Year = y;
            options.Month = m;
            options.Day = d;
        } else if (option == "--time") {
            const auto parts = Split(value, ':');
            int h = 0, m = 0;
            if (parts.size() != 2 || !ParseInteger(parts[0], h) || !ParseInteger(parts[1], m) ||
                h > 23 || m > 59) {
                error = "--time wants HH:MM (00:00..23:59), got '" + value + "'";
                return false;
            }
            options.Hour = h;
            options.Minute = m;
        } else if (option == "--layers") {
            if (!SetLayers(value, options, error))
                return false;
        } else if (option == "--size") {
            const auto parts = Split(value, 'x');
            int w = 0, h = 0;
            if (parts.size() != 2 || !ParseInteger(parts[0], w) || !ParseInteger(parts[1], h) ||
                w < 1 || h < 1 || w > 8192 || h > 8192) {
                error = "--size wants WxH, each 1..8192, got '" + value + "'";
                return false;
            }
            options.Width = w;
            options.Height = h;
        } else if (option == "--screen-width") {
            int w = 0;
            if (!ParseInteger(value, w) || w < 2 || w > 32767) {
                error =
                    "--screen-width wants a whole number of pixels 2..32767, got '" + value + "'";
                return false;
            }
            options.ScreenWidth = w;
        } else {
            if (value.empty()) {
                error = "--output needs a file name";
                return false;
            }
            options.Output = value;
        }
    }
    if (allowOutput && options.Output.empty()) {
        error = "--output FILE.png is required";
        return false;
    }
    return true;
}

const char* SceneOptionsHelp() {
    return "  --view RA_DEG,DEC_DEG,FIELD_DEG  view centre and half-width field (195,55,30)\n"
           "  --place LON_DEG,LAT_DEG          observer, east and north (30.5,59.933)\n"
           "  --date YYYY-MM-DD --time HH:MM   instant (default: the system clock)\n"
           "  --layers LIST                    signs,grid,horizon,planets,sunmoon,messier,\n"
           "                                   all or none (default none)\n"
           "  --size WxH                       client area (640x480)\n"
           "  --screen-width N                 display width for the scale (the width of "
           "--size)\n";
}
