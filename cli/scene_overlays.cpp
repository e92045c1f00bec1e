#include "cli/scene_overlays.h"

#include <cstdio>

#include "cli/scene_json.h"
#include "scene/markers.h"
#include "scene/overlays.h"
#include "window/star_map_window.h"

namespace {

std::string Real(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

std::string Point(const OverlayPoint& p) {
    return "[" + std::to_string(p.x) + ", " + std::to_string(p.y) + "]";
}

std::string Polyline(const PolylineRecord& record) {
    std::string out = "[";
    for (int i = 0; i < record.count && i < kMaxPolylinePoints; ++i) {
        out += (i == 0 ? "" : ", ") + Point(record.points[i]);
    }
    return out + "]";
}

std::string PolylineSetJson(HGLOBAL block) {
    const LockedBlock<const PolylineSet> set(block);
    std::string out = "[";
    for (int i = 0; set && i < set->count && i < kMaxPolylines; ++i) {
        out += (i == 0 ? "" : ", ") + Polyline(set->lines[i]);
    }
    return out + "]";
}

std::string PolylineJson(HGLOBAL block) {
    const LockedBlock<const PolylineRecord> record(block);
    return record ? Polyline(*record) : "[]";
}

std::string Text(const char* chars, int length) {
    return JsonString(WindowsTextToUtf8(std::string(chars, length)));
}

std::string LabelsJson(HGLOBAL block) {
    const LockedBlock<const GridLabel> labels(block);
    if (!labels) {
        return "[]";
    }
    std::string out = "[";
    for (int i = 0; i < kGridLabelCount; ++i) {
        const GridLabel& label = labels[i];
        const int length = label.length > 4 ? 4 : label.length;
        out += (i == 0 ? "[" : ", [") + std::to_string(label.x) + ", " + std::to_string(label.y) +
               ", " + Text(label.text, length) + ", " + std::to_string(label.visible) + "]";
    }
    return out + "]";
}

std::string CardinalsJson(HGLOBAL block) {
    const LockedBlock<const CardinalBuffer> cardinals(block);
    if (!cardinals) {
        return "[]";
    }
    std::string out = "[";
    for (int i = 0; i < 4; ++i) {
        const char letter = cardinals->letters[i];
        out += (i == 0 ? "[" : ", [") + std::to_string(cardinals->points[i].x) + ", " +
               std::to_string(cardinals->points[i].y) + ", " +
               Text(&cardinals->letters[i], letter == 0 ? 0 : 1) + ", " +
               std::to_string(cardinals->visible[i]) + "]";
    }
    return out + "]";
}

std::string MarkerJson(const BodyMarker& m) {
    return "[" + Real(m.RA) + ", " + Real(m.Dec) + ", " + std::to_string(m.X) + ", " +
           std::to_string(m.Y) + ", " + std::to_string(m.Visible) + "]";
}

} // namespace

std::string OverlaySceneJson(const StarMapWindow& window) {
    const MapState& state = window.State();
    std::string json;
    if (state.ShowGrid != 0) {
        json += ", \"parallels\": " + PolylineSetJson(window.Buffers().ParallelsBuffer);
        json += ", \"meridians\": " + PolylineSetJson(window.Buffers().MeridiansBuffer);
        json += ", \"ecliptic\": " + PolylineJson(window.Buffers().EclipticBuffer);
        json += ", \"labels\": " + LabelsJson(window.Buffers().GridLabelBuffer);
    }
    if (state.ShowHorizon != 0) {
        json += ", \"horizon\": " + PolylineJson(window.Buffers().HorizonBuffer);
        json += ", \"cardinals\": " + CardinalsJson(window.Buffers().CardinalBuffer);
    }
    const BodyMarkers& markers = window.Markers();
    if (state.ShowSunMoon != 0) {
        json += ", \"sun\": " + MarkerJson(markers.SunMarker);
        json += ", \"moon\": " + MarkerJson(markers.MoonMarker);
        json += ", \"moonPhase\": " + Real(markers.MoonPhase);
    }
    if (state.ShowPlanets != 0) {
        json += ", \"planets\": [";
        for (int p = 1; p <= kPlanetCount; ++p) {
            json += (p == 1 ? "" : ", ") + MarkerJson(markers.PlanetMarkers[p]);
        }
        json += "]";
    }
    return json;
}
