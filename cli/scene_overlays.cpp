#include "cli/scene_overlays.h"

#include <cstdio>
#include <vector>

#include "cli/scene_json.h"
#include "scene/markers.h"
#include "scene/overlays.h"
#include "scene/scene.h"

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

// The values of a layer's keys, in the order of its keys in the layer table.
std::vector<std::string> GridValues(const Scene& scene) {
    const OverlayBuffers& buffers = scene.Buffers();
    return {PolylineSetJson(buffers.ParallelsBuffer), PolylineSetJson(buffers.MeridiansBuffer),
            PolylineJson(buffers.EclipticBuffer), LabelsJson(buffers.GridLabelBuffer)};
}

std::vector<std::string> HorizonValues(const Scene& scene) {
    return {PolylineJson(scene.Buffers().HorizonBuffer),
            CardinalsJson(scene.Buffers().CardinalBuffer)};
}

std::vector<std::string> SunMoonValues(const Scene& scene) {
    const BodyMarkers& markers = scene.Markers();
    return {MarkerJson(markers.SunMarker), MarkerJson(markers.MoonMarker), Real(markers.MoonPhase)};
}

std::vector<std::string> PlanetValues(const Scene& scene) {
    std::string planets = "[";
    for (int p = 1; p <= kPlanetCount; ++p)
        planets += (p == 1 ? "" : ", ") + MarkerJson(scene.Markers().PlanetMarkers[p]);
    return {planets + "]"};
}

// The layers written here, in the order the scene JSON has them.
struct OverlayLayer {
    Layer Which;
    std::vector<std::string> (*Values)(const Scene&);
};
constexpr OverlayLayer kOverlayLayers[] = {{Layer::Grid, GridValues},
                                           {Layer::Horizon, HorizonValues},
                                           {Layer::SunMoon, SunMoonValues},
                                           {Layer::Planets, PlanetValues}};

} // namespace

std::string OverlaySceneJson(const Scene& scene) {
    std::string json;
    for (const OverlayLayer& layer : kOverlayLayers) {
        if (!scene.State().Shows(layer.Which))
            continue;
        const std::vector<std::string> values = layer.Values(scene);
        const auto& keys = Describe(layer.Which).JsonKeys;
        for (std::size_t i = 0; i < values.size() && i < keys.size() && keys[i]; ++i)
            json += ", \"" + std::string(keys[i]) + "\": " + values[i];
    }
    return json;
}
