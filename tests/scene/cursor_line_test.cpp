// The line of the cursor position window.
#include "scene/cursor_line.h"

#include <gtest/gtest.h>

#include "astro/angles.h"

namespace {

float FromHours(int h, int m, double s) {
    return float(DegToRad(15.0 * JoinAngle(std::int16_t(h), std::int16_t(m), s)));
}
float FromDegrees(double degrees) {
    return float(DegToRad(degrees));
}

TEST(CursorLine, WritesHoursMinutesDegreesAndArcMinutesSecondsDropped) {
    struct Case {
        const char* name;
        float ra, dec;
        const char* want;
    } cases[] = {
        {"north", FromHours(13, 5, 50), FromDegrees(55 + 30 / 60.0 + 10 / 3600.0),
         "A =13h  5m   D = 55\xB0 30' "},
        {"south", FromHours(0, 0, 30), FromDegrees(-(5.5 + 10 / 3600.0)),
         "A = 0h  0m   D = -5\xB0 30' "},
        {"just south of the equator", FromHours(6, 30, 0), FromDegrees(-(0.5 + 10 / 3600.0)),
         "A = 6h 30m   D = -0\xB0 30' "},
        {"just north of it", FromHours(6, 30, 0), FromDegrees(0.5 + 10 / 3600.0),
         "A = 6h 30m   D =  0\xB0 30' "},
        {"seconds are not rounded up", FromHours(23, 59, 59.9), FromDegrees(-89.9999),
         "A =23h 59m   D =-89\xB0 59' "},
    };
    // The angles lie seconds past their minute: in single-precision radians an exact minute can
    // land a hair below itself, and the seconds are dropped.
    for (const Case& c : cases) {
        const std::string line = BuildCursorLine(c.ra, c.dec);
        EXPECT_EQ(line, c.want) << c.name;
        EXPECT_EQ(line.size(), 25u) << c.name;
    }
}

TEST(CursorLine, IsCutToItsCapacity) {
    // Out of range values write wider fields; the line still ends at 29 characters.
    const std::string line = BuildCursorLine(1e4f, -1e4f);
    EXPECT_EQ(line.size(), kCursorLineCapacity);
    EXPECT_EQ(line.substr(0, 3), "A =");
}

} // namespace
