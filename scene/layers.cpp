#include "scene/layers.h"

#include "scene/map_state.h"

namespace {

enum class Switch { None, On, Off };

Switch Compare(std::uint16_t before, std::uint16_t now) {
    if ((before != 0) == (now != 0)) {
        return Switch::None;
    }
    return now != 0 ? Switch::On : Switch::Off;
}

void Note(Switch s, LayerChange& change) {
    if (s == Switch::On) {
        change.Added = true;
    } else if (s == Switch::Off) {
        change.Removed = true;
    }
}

// A layer with overlay blocks: they are allocated when it comes on (and when they cannot be the
// layer stays off, unchanged) and freed when it goes off.
void SwitchBlockLayer(Switch s, std::uint16_t& toggle, OverlayBuffers& buffers,
                      bool (*allocate)(OverlayBuffers&), void (*release)(OverlayBuffers&),
                      LayerChange& change) {
    if (s == Switch::On && !allocate(buffers)) {
        toggle = 0;
        return;
    }
    if (s == Switch::Off) {
        release(buffers);
    }
    Note(s, change);
}

} // namespace

LayerChange ApplyLayerChanges(const MapState& before, MapState& state, OverlayBuffers& buffers) {
    LayerChange change;

    SwitchBlockLayer(Compare(before.ShowGrid, state.ShowGrid), state.ShowGrid, buffers,
                     AllocateGridBuffers, FreeGridBuffers, change);
    SwitchBlockLayer(Compare(before.ShowHorizon, state.ShowHorizon), state.ShowHorizon, buffers,
                     AllocateHorizonBuffers, FreeHorizonBuffers, change);
    Note(Compare(before.ShowSigns, state.ShowSigns), change);

    const Switch messier = Compare(before.ShowMessier, state.ShowMessier);
    Note(messier, change);
    change.MessierOn = messier == Switch::On;
    change.MessierOff = messier == Switch::Off;

    Note(Compare(before.ShowSunMoon, state.ShowSunMoon), change);
    Note(Compare(before.ShowPlanets, state.ShowPlanets), change);
    return change;
}
