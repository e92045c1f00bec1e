// The grid, ecliptic and horizon overlays. The loops keep the program's own arithmetic: bounds
// are formed in extended precision from the decimals as written, the running angle is rounded to
// single (grid) or double (ecliptic, horizon) after each step, so that the sample counts come out
// exactly as the buffers were sized for.
#include "scene/overlays.h"

#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

#include "astro/angles.h"
#include "astro/calendar.h"
#include "astro/coordinates.h"
#include "platform/kernel/kernel.h"
#include "scene/map_state.h"

namespace {

// Project one sample, its coordinates rounded to single; nothing when out of view.
std::optional<PixelPoint> ProjectSample(const MapState& state, long double ra, long double dec) {
    return state.ProjectToScreen(SkyPosition{float(ra), float(dec)});
}

void Append(PolylineRecord& record, const PixelPoint& p) {
    if (record.count >= kMaxPolylinePoints) {
        return; // the sampling never gets here; a guard against writing past the block
    }
    record.points[record.count] = OverlayPoint{p.X, p.Y};
    ++record.count;
}

// One record of a set, begun at the first visible sample of a line.
class LineTracer {
  public:
    explicit LineTracer(PolylineSet& set) : set_(set) {}
    void Sample(const std::optional<PixelPoint>& p) {
        if (!p) {
            return;
        }
        if (current_ == nullptr) {
            if (set_.count >= kMaxPolylines) {
                return;
            }
            current_ = &set_.lines[set_.count];
            ++set_.count;
            current_->count = 0;
        }
        Append(*current_, *p);
    }

  private:
    PolylineSet& set_;
    PolylineRecord* current_ = nullptr;
};

void TraceParallels(const MapState& state, float g, PolylineSet& set) {
    set.count = 0;
    const float h = float(g / 2.0L);
    const long double ra0 = state.CentreRA();
    for (float dec = float(1.5707963L - g); (g / 4.0L - 1.5707963L) < dec; dec = float(dec - g)) {
        LineTracer line(set);
        for (float ra = float(3.1415927L + ra0); (ra0 - 3.1415927L - h / 2.0L) < ra;
             ra = float(ra - h)) {
            line.Sample(ProjectSample(state, ra, dec));
        }
    }
}

void TraceMeridians(const MapState& state, float g, PolylineSet& set) {
    set.count = 0;
    const long double centreDec = state.CentreDec();
    const long double field = state.Field();
    for (float ra = 0.0f; (6.2831853L + g / 4.0L) > ra; ra = float(ra + g)) {
        LineTracer line(set);
        if (centreDec >= 0) {
            for (float dec = float(centreDec - field - g / 2.0L);
                 (0.7853982L + centreDec + g / 4.0L) > dec; dec = float(dec + g)) {
                line.Sample(ProjectSample(state, ra, dec));
            }
        } else {
            for (float dec = float(centreDec + field + g / 2.0L);
                 (centreDec - 0.7853982L - g / 4.0L) < dec; dec = float(dec - g)) {
                line.Sample(ProjectSample(state, ra, dec));
            }
        }
    }
}

// Writes a label at a projected point, or only clears its visible byte when out of view.
void PlaceLabel(GridLabel& label, const std::optional<PixelPoint>& p, int dx, int dy,
                const char (&text)[5]) {
    if (!p) {
        label.visible = 0;
        return;
    }
    const int x = p->X + dx;
    const int y = p->Y + dy;
    if (x < INT16_MIN || x > INT16_MAX || y < INT16_MIN || y > INT16_MAX) {
        label.visible = 0; // a label beyond the 16-bit plane is out of view, never wrapped
        return;
    }
    label.x = std::int16_t(x);
    label.y = std::int16_t(y);
    label.length = kGridLabelLength;
    for (int i = 0; i < kGridLabelLength; ++i) {
        label.text[i] = text[i];
    }
    label.visible = 1;
}

// The sky positions of a closed curve's samples, kept while the step and what the curve follows
// from (the year for the ecliptic; the place and the instant for the horizon) stay the same: a
// rebuild that only moves or zooms the view projects them again without converting them again.
struct CurveSamples {
    bool valid = false;
    float step = 0.0f;
    double key[2] = {};
    std::vector<std::pair<double, double>> positions; // ra, dec
};

// A closed curve sampled from 0 up to (not including) 6.2831853 in steps of s, the running
// angle stored as a double after each step.
template <typename Convert>
void TraceCurve(const MapState& state, float s, PolylineRecord& record, CurveSamples& samples,
                double key0, double key1, Convert convert) {
    if (!samples.valid || samples.step != s || samples.key[0] != key0 || samples.key[1] != key1) {
        samples.positions.clear();
        for (double angle = 0.0; 6.2831853L > angle; angle = double(angle + (long double)s)) {
            double ra = 0.0;
            double dec = 0.0;
            convert(angle, ra, dec);
            samples.positions.emplace_back(ra, dec);
        }
        samples.valid = true;
        samples.step = s;
        samples.key[0] = key0;
        samples.key[1] = key1;
    }
    record.count = 0;
    for (const auto& [ra, dec] : samples.positions) {
        if (const auto p = ProjectSample(state, ra, dec)) {
            Append(record, *p);
        }
    }
}

// Movable and zero-filled: a label or cardinal point that was never in view reads as an empty,
// invisible record rather than as whatever the memory held.
constexpr UINT kOverlayBlockFlags = GMEM_MOVEABLE | GMEM_ZEROINIT;

} // namespace

bool AllocateGridBuffers(OverlayBuffers& buffers) {
    buffers.MeridiansBuffer = GlobalAlloc(kOverlayBlockFlags, kPolylineSetBytes);
    buffers.ParallelsBuffer = GlobalAlloc(kOverlayBlockFlags, kPolylineSetBytes);
    buffers.GridLabelBuffer = GlobalAlloc(kOverlayBlockFlags, kGridLabelBufferBytes);
    buffers.EclipticBuffer = GlobalAlloc(kOverlayBlockFlags, kPolylineRecordBytes);
    if (buffers.MeridiansBuffer == 0 || buffers.ParallelsBuffer == 0 ||
        buffers.GridLabelBuffer == 0 || buffers.EclipticBuffer == 0) {
        FreeGridBuffers(buffers);
        return false;
    }
    return true;
}

void FreeGridBuffers(OverlayBuffers& buffers) {
    for (HGLOBAL* block : {&buffers.MeridiansBuffer, &buffers.ParallelsBuffer,
                           &buffers.GridLabelBuffer, &buffers.EclipticBuffer}) {
        if (*block != 0) {
            GlobalFree(*block);
            *block = 0;
        }
    }
}

bool AllocateHorizonBuffers(OverlayBuffers& buffers) {
    buffers.HorizonBuffer = GlobalAlloc(kOverlayBlockFlags, kPolylineRecordBytes);
    buffers.CardinalBuffer = GlobalAlloc(kOverlayBlockFlags, kCardinalBufferBytes);
    if (buffers.HorizonBuffer == 0 || buffers.CardinalBuffer == 0) {
        FreeHorizonBuffers(buffers);
        return false;
    }
    return true;
}

void FreeHorizonBuffers(OverlayBuffers& buffers) {
    for (HGLOBAL* block : {&buffers.HorizonBuffer, &buffers.CardinalBuffer}) {
        if (*block != 0) {
            GlobalFree(*block);
            *block = 0;
        }
    }
}

GridSteps GridStepsFor(float field) {
    // A field set from exactly 30 degrees is, in single precision, a little above the double
    // DegToRad(30), so the start-up view counts as wide.
    if (DegToRad(30) > double(field)) {
        return {float(DegToRad(10)), float(DegToRad(5))};
    }
    return {float(DegToRad(15)), float(DegToRad(7.5))};
}

void ComputeGrid(const MapState& state, const OverlayBuffers& buffers) {
    ComputeGridLines(state, buffers);
    ComputeGridLabels(state, buffers);
    ComputeEcliptic(state, buffers);
}

void ComputeGridLines(const MapState& state, const OverlayBuffers& buffers) {
    const float g = GridStepsFor(state.Field()).spacing;
    if (LockedBlock<PolylineSet> parallels(buffers.ParallelsBuffer); parallels) {
        TraceParallels(state, g, *parallels);
    }
    if (LockedBlock<PolylineSet> meridians(buffers.MeridiansBuffer); meridians) {
        TraceMeridians(state, g, *meridians);
    }
}

void ComputeGridLabels(const MapState& state, const OverlayBuffers& buffers) {
    LockedBlock<GridLabel> labels(buffers.GridLabelBuffer);
    if (!labels) {
        return;
    }
    char text[kGridLabelLength + 1];
    for (int column = 0; column < kGridColumns; ++column) {
        std::snprintf(text, sizeof text, "%3dh", 3 * column);
        const float ra = float(DegToRad(45 * column));
        for (int row = -kGridRowReach; row <= kGridRowReach; ++row) {
            const float dec = float(DegToRad(30 * row));
            PlaceLabel(labels[HourLabelIndex(row, column)], ProjectSample(state, ra, dec), 0, 15,
                       text);
        }
    }
    for (int row = -kGridRowReach; row <= kGridRowReach; ++row) {
        std::snprintf(text, sizeof text, "%3d", 30 * row);
        text[3] = char(0xB0); // the degree sign of the Windows character set
        const float dec = float(DegToRad(30 * row));
        for (int column = 0; column < kGridColumns; ++column) {
            const float ra = float(DegToRad(45 * column));
            PlaceLabel(labels[DegreeLabelIndex(column, row)], ProjectSample(state, ra, dec), -15, 0,
                       text);
        }
    }
}

void ComputeEcliptic(const MapState& state, const OverlayBuffers& buffers) {
    LockedBlock<PolylineRecord> ecliptic(buffers.EclipticBuffer);
    if (!ecliptic) {
        return;
    }
    const float epochYear = float(state.Year() + state.Month() / 12.0L);
    static CurveSamples samples;
    TraceCurve(state, GridStepsFor(state.Field()).sampling, *ecliptic, samples, epochYear, 0.0,
               [&](double longitude, double& ra, double& dec) {
                   EclipticToEquatorial(longitude, 0.0, epochYear, ra, dec);
               });
}

double HorizonSiderealTime(const MapState& state) {
    const double clock = double(state.Hour() + state.Minute() / 60.0L);
    const double longitudeHours = double(RadToDeg(state.Longitude()) / 15.0L);
    return LocalSiderealTime(clock, longitudeHours, state.Year(), std::uint8_t(state.Month()),
                             float(state.Day()));
}

void ComputeHorizon(const MapState& state, const OverlayBuffers& buffers) {
    const double lst = HorizonSiderealTime(state);
    const double latitude = state.Latitude();
    if (LockedBlock<PolylineRecord> horizon(buffers.HorizonBuffer); horizon) {
        static CurveSamples samples;
        TraceCurve(state, GridStepsFor(state.Field()).sampling, *horizon, samples, latitude, lst,
                   [&](double azimuth, double& ra, double& dec) {
                       HorizontalToEquatorial(azimuth, 0.0, latitude, lst, ra, dec);
                   });
    }
    LockedBlock<CardinalBuffer> cardinals(buffers.CardinalBuffer);
    if (!cardinals) {
        return;
    }
    static constexpr char kLetters[] = "SWNO"; // south, west, north, east ("Ost")
    for (int i = 0; i < kCardinalCount; ++i) {
        const double azimuth = double(i * 1.57079635L);
        double ra = 0.0;
        double dec = 0.0;
        HorizontalToEquatorial(azimuth, 0.0, latitude, lst, ra, dec);
        if (const auto p = ProjectSample(state, ra, dec)) {
            cardinals->letters[i] = kLetters[i];
            cardinals->points[i] = OverlayPoint{p->X, p->Y};
            cardinals->visible[i] = 1;
        } else {
            cardinals->visible[i] = 0;
        }
    }
}
