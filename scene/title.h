// The texts and positions that follow the view centre: the window title ("Nox  A =13h  0m
// D = 55°  0'") and the thumbs of the two scroll bars.
//
// The title is in the Windows character set: the degree sign is the byte 0xB0.
#pragma once

#include <string>

class MapState;

// The capacity of the title text; BuildTitle's result is at most 28 characters long.
inline constexpr int kTitleCapacity = 32;

// Rounds (whole, minutes, seconds) to the nearest minute in place: seconds of 30 or more add a
// minute, 60 minutes carry into the whole part, and a whole part that reaches `turn` (24 for
// hours) starts again at 0. A `turn` of 0 never wraps (degrees of declination).
void RoundToMinute(int& whole, int& minutes, double seconds, int turn);

// The window title for the view centre of `state`: "Nox  ", the right ascension in hours and
// minutes, two spaces, and the declination in degrees and minutes, both rounded to the minute.
// A southern declination carries its minus sign next to the degrees, also for -0 degrees.
std::string BuildTitle(const MapState& state);

// The scroll-bar thumbs for the view centre: the horizontal one (range 0..360) runs to the left as
// the right ascension grows, the vertical one (range -89..89) has the north at its top.
inline constexpr int kHorizontalThumbLow = 0;
inline constexpr int kHorizontalThumbHigh = 360;
inline constexpr int kVerticalThumbLow = -89;
inline constexpr int kVerticalThumbHigh = 89;
struct ScrollThumbs {
    int Horizontal = 0;
    int Vertical = 0;
};
ScrollThumbs ThumbsFor(const MapState& state);
// The thumbs as the scroll bars hold them: ThumbsFor kept within the two ranges.
ScrollThumbs ShownThumbsFor(const MapState& state);
