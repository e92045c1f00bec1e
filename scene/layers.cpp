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

} // namespace

LayerChange ApplyLayerChanges(const MapState& before, MapState& state, OverlayBuffers& buffers) {
    LayerChange change;

    switch (Compare(before.ShowGrid, state.ShowGrid)) {
    case Switch::On:
        if (AllocateGridBuffers(buffers)) {
            change.Added = true;
        } else {
            state.ShowGrid = 0;
        }
        break;
    case Switch::Off:
        FreeGridBuffers(buffers);
        change.Removed = true;
        break;
    case Switch::None:
        break;
    }

    switch (Compare(before.ShowHorizon, state.ShowHorizon)) {
    case Switch::On:
        if (AllocateHorizonBuffers(buffers)) {
            change.Added = true;
        } else {
            state.ShowHorizon = 0;
        }
        break;
    case Switch::Off:
        FreeHorizonBuffers(buffers);
        change.Removed = true;
        break;
    case Switch::None:
        break;
    }

    Note(Compare(before.ShowSigns, state.ShowSigns), change);

    const Switch messier = Compare(before.ShowMessier, state.ShowMessier);
    Note(messier, change);
    change.MessierOn = messier == Switch::On;
    change.MessierOff = messier == Switch::Off;

    Note(Compare(before.ShowSunMoon, state.ShowSunMoon), change);
    Note(Compare(before.ShowPlanets, state.ShowPlanets), change);
    return change;
}
