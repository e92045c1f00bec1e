// The line of the cursor position window.
#include "scene/cursor_line.h"

#include <cstdio>

#include "astro/angles.h"

namespace {

// Appends `piece`, keeping the line within its capacity.
void Append(std::string& line, const char* piece) {
    line += piece;
    if (line.size() > kCursorLineCapacity)
        line.resize(kCursorLineCapacity);
}

} // namespace

std::string BuildCursorLine(float ra, float dec) {
    const AngleParts hours = SplitAngle(RadToDeg(ra) / 15.0);
    const double degrees = RadToDeg(dec);
    const AngleParts arc = SplitAngle(degrees);

    char piece[16];
    std::string line;
    Append(line, "A =");
    std::snprintf(piece, sizeof piece, "%2d", hours.Whole);
    Append(line, piece);
    Append(line, "h ");
    std::snprintf(piece, sizeof piece, "%2d", hours.Minutes);
    Append(line, piece);
    Append(line, "m   D =");
    // The whole part alone carries the sign, so a declination just south of the equator would
    // read as northern; its degrees are written "-0".
    if (arc.Whole == 0 && degrees < 0.0)
        std::snprintf(piece, sizeof piece, "%3s", "-0");
    else
        std::snprintf(piece, sizeof piece, "%3d", arc.Whole);
    Append(line, piece);
    Append(line, "\xB0 ");
    std::snprintf(piece, sizeof piece, "%2d", arc.Minutes);
    Append(line, piece);
    Append(line, "' ");
    return line;
}
