// Naming the object under a point of the map.
#include "scene/identify.h"

#include <cstdlib>

#include "scene/catalogue.h"
#include "scene/map_state.h"
#include "scene/markers.h"
#include "scene/rebuild.h"

namespace {

bool Near(int storedX, int storedY, int offset, int cx, int cy) {
    return std::abs(storedX + offset - cx) <= kHitTolerance &&
           std::abs(storedY + offset - cy) <= kHitTolerance;
}

// The first item of `list` found at the point, or null.
template <class Item> const Item* FirstAt(const Collection& list, int offset, int cx, int cy) {
    const Object* found = list.FirstThat([&](const Object* object) {
        const auto& item = *static_cast<const Item*>(object);
        return Near(item.X, item.Y, offset, cx, cy);
    });
    return static_cast<const Item*>(found);
}

std::string Identify(const IdentifyScene& scene, int cx, int cy) {
    const MapState& state = scene.State;
    if (state.Layers()[Layer::Messier] && scene.DeepSky) {
        if (const auto* item = FirstAt<DeepSkyItem>(*scene.DeepSky, kMessierHitOffset, cx, cy)) {
            const CatalogueLock lock(scene.MessierResource);
            if (lock.Records()) {
                const DeepSkyRecord record = lock.DeepSky(item->Number);
                return std::string(record.NameText()) + " " + item->Kind;
            }
        }
    }
    if (state.Layers()[Layer::Planets]) {
        for (int i = 1; i <= kPlanetCount; ++i) {
            const BodyMarker& planet = scene.Markers.PlanetMarkers[i];
            if (planet.Visible && Near(planet.X, planet.Y, kPlanetHitOffset, cx, cy))
                return std::string(" ") + PlanetNames[i] + " ";
        }
    }
    if (state.Layers()[Layer::SunMoon]) {
        const BodyMarker& sun = scene.Markers.SunMarker;
        const BodyMarker& moon = scene.Markers.MoonMarker;
        if (sun.Visible && Near(sun.X, sun.Y, kSunMoonHitOffset, cx, cy))
            return " Sun ";
        if (moon.Visible && Near(moon.X, moon.Y, kSunMoonHitOffset, cx, cy))
            return " Moon ";
    }
    if (const auto* star = FirstAt<StarItem>(scene.Stars, 0, cx, cy)) {
        char name[StarNameBufferSize];
        const int length = LoadStarName(scene.Instance, star->Number, name);
        if (length > 0)
            return std::string(name, std::size_t(length));
        return "Star " + std::to_string(star->Number) + " ";
    }
    return kNoObjectText;
}

} // namespace

std::string IdentifyAt(const IdentifyScene& scene, int cx, int cy) {
    std::string text = Identify(scene, cx, cy);
    if (text.size() > kIdentifyTextCapacity)
        text.resize(kIdentifyTextCapacity);
    return text;
}
