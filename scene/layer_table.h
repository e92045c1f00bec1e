// The six layers of the map and the one table that describes them: its word on the command
// line's --layers, the keys of the scene JSON it writes and whether it moves with the date. A
// header on the standard library alone, so that the option layer reads the words without reaching
// the scene.
#pragma once

#include <array>
#include <cstdint>

// The layers, in the order of the toggles (LayerToggles, MapState::Layers) and of the table.
enum class Layer : std::uint8_t { Signs, Grid, Horizon, Planets, SunMoon, Messier };
inline constexpr int kLayerCount = 6;

struct LayerDescription {
    Layer Which;
    // The layer's word in noxsky's --layers list.
    const char* Word;
    // The keys that the scene JSON writes while the layer is on, in their order; the rest null.
    std::array<const char*, 4> JsonKeys;
    // Whether the layer moves as the date steps (the bodies and the horizon): animation
    // recomputes and repaints it alone.
    bool MovesWithDate;
};

inline constexpr LayerDescription kLayers[kLayerCount] = {
    {Layer::Signs, "signs", {}, false}, // names and labels
    {Layer::Grid, "grid", {"parallels", "meridians", "ecliptic", "labels"}, false},
    {Layer::Horizon, "horizon", {"horizon", "cardinals"}, true},
    {Layer::Planets, "planets", {"planets"}, true},
    {Layer::SunMoon, "sunmoon", {"sun", "moon", "moonPhase"}, true},
    {Layer::Messier, "messier", {"deepsky"}, false}, // deep-sky objects
};

constexpr const LayerDescription& Describe(Layer layer) {
    return kLayers[static_cast<int>(layer)];
}

constexpr bool TableFollowsTheEnum() {
    for (int i = 0; i < kLayerCount; ++i)
        if (static_cast<int>(kLayers[i].Which) != i)
            return false;
    return true;
}
static_assert(TableFollowsTheEnum(), "kLayers is indexed by Layer");

// The six layer toggles, one word each (0 off, any nonzero value on), indexed by Layer. The
// Show dialog's check boxes, made in the order of the table, exchange them as their transfer
// block.
struct LayerToggles {
    std::uint16_t On[kLayerCount] = {};
    std::uint16_t& operator[](Layer layer) { return On[static_cast<int>(layer)]; }
    std::uint16_t operator[](Layer layer) const { return On[static_cast<int>(layer)]; }
};
static_assert(sizeof(LayerToggles) == kLayerCount * sizeof(std::uint16_t));
