#include "scene/layers.h"

namespace {

enum class Switch { None, On, Off };

Switch Compare(std::uint16_t before, std::uint16_t now) {
    if ((before != 0) == (now != 0)) {
        return Switch::None;
    }
    return now != 0 ? Switch::On : Switch::Off;
}

// The layers with overlay blocks: they are allocated when the layer comes on (and when they
// cannot be, the layer stays off, unchanged) and freed when it goes off.
struct BlockLayer {
    Layer Which;
    bool (*Allocate)(OverlayBuffers&);
    void (*Release)(OverlayBuffers&);
    bool LayerChange::*Refused;
};
constexpr BlockLayer kBlockLayers[] = {
    {Layer::Grid, AllocateGridBuffers, FreeGridBuffers, &LayerChange::GridRefused},
    {Layer::Horizon, AllocateHorizonBuffers, FreeHorizonBuffers, &LayerChange::HorizonRefused},
};

const BlockLayer* BlocksOf(Layer layer) {
    for (const BlockLayer& blocks : kBlockLayers)
        if (blocks.Which == layer)
            return &blocks;
    return nullptr;
}

} // namespace

LayerChange ApplyLayerChanges(const LayerToggles& before, LayerToggles& now,
                              OverlayBuffers& buffers) {
    LayerChange change;
    for (const LayerDescription& layer : kLayers) {
        const Switch s = Compare(before[layer.Which], now[layer.Which]);
        if (const BlockLayer* blocks = BlocksOf(layer.Which)) {
            if (s == Switch::On && !blocks->Allocate(buffers)) {
                now[layer.Which] = 0;
                change.*blocks->Refused = true;
                continue;
            }
            if (s == Switch::Off)
                blocks->Release(buffers);
        }
        if (layer.Which == Layer::Messier) {
            change.MessierOn = s == Switch::On;
            change.MessierOff = s == Switch::Off;
        }
        if (s == Switch::On)
            change.Added = true;
        else if (s == Switch::Off)
            change.Removed = true;
    }
    return change;
}
