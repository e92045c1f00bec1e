// The scene of the sky map: the view state, the loaded catalogues, the star and deep-sky lists,
// the overlay blocks and the body markers, and the one rebuild that brings them up to date after
// a change. The main window owns one and paints it; noxsky's commands use one with no window.
#pragma once

#include <memory>
#include <optional>

#include "platform/classlib/collection.h"
#include "platform/windef.h"
#include "scene/layers.h"
#include "scene/map_state.h"
#include "scene/markers.h"
#include "scene/overlays.h"
#include "scene/rebuild.h"

// The state a program asks a scene to start in instead of the planetarium's own start (the view
// and place of scene/view_rules.h, the system clock, every layer off): each part that is set
// replaces that part of the start.
struct StartState {
    struct View {
        double RaDegrees = 0, DecDegrees = 0, FieldDegrees = 0;
    };
    struct Place {
        double LongitudeDegrees = 0, LatitudeDegrees = 0; // east, north
    };
    struct Date {
        int Year = 0, Month = 0, Day = 0;
    };
    struct Time {
        int Hour = 0, Minute = 0;
    };
    std::optional<View> Centre;
    std::optional<Place> Observer;
    std::optional<Date> Day;
    std::optional<Time> Clock;
    std::optional<LayerToggles> Layers;
};

class Scene {
  public:
    // Loads the star and deep-sky catalogues of `catalogues` (the program's module); without one
    // (null) the lists stay empty and the scene holds the bodies and overlays only. The state is
    // the planetarium's start: the date and time of the system clock (seconds dropped), a step of
    // one day, a timer period of one second, animation stopped, every layer off; the view is set
    // by SetStartView.
    explicit Scene(HINSTANCE catalogues);
    // Frees the catalogues, the lists and the overlay blocks.
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The start's view and place (scene/view_rules.h: centre 13h 0m, +55 degrees, a field of 30
    // degrees; longitude 2h 2m east, latitude 59 degrees 56' north), for a display
    // `screenWidth` pixels wide.
    void SetStartView(int screenWidth);
    // Sets the parts of the state that `start` gives, the view for a display `screenWidth` pixels
    // wide; the layers through SwitchLayers, whose change it answers (none when `start` has no
    // layers). Rebuilds nothing.
    LayerChange ApplyStart(const StartState& start, int screenWidth);

    // Switches the layers to `wanted`, allocating what a layer switched on needs and releasing
    // what a layer switched off held. A layer whose blocks cannot be allocated stays off (the
    // change says which was refused). Rebuilds nothing.
    LayerChange SwitchLayers(const LayerToggles& wanted);
    // The layers that are on, as toggles.
    LayerToggles Layers() const;
    // Of the layers that are on, those that move with the date (the Sun and Moon, the planets,
    // the horizon): what a kTimeStepped rebuild recomputes and animation paints over.
    LayerToggles MovingLayers() const;
    bool AnyMovingLayer() const;

    // Recomputes what the state's record says changed since the last rebuild (SceneChange
    // flags: a new scene has everything to compute), and clears the record.
    void Rebuild();

    MapState& State() { return state_; }
    const MapState& State() const { return state_; }
    // The stars of the last rebuild, in catalogue order.
    Collection& Stars() { return stars_; }
    const Collection& Stars() const { return stars_; }
    // The deep-sky objects of the last rebuild; nullptr while the deep-sky layer is off.
    Collection* DeepSky() { return deepSky_.get(); }
    const Collection* DeepSky() const { return deepSky_.get(); }
    // The overlay blocks; each exists only while its layer is on.
    const OverlayBuffers& Buffers() const { return buffers_; }
    // The Sun, Moon and planet markers of the last rebuild that computed them.
    BodyMarkers& Markers() { return markers_; }
    const BodyMarkers& Markers() const { return markers_; }
    // The loaded deep-sky catalogue (its names), and the module of the star names.
    HGLOBAL MessierCatalogue() const { return messierResource_; }
    HINSTANCE Catalogues() const { return instance_; }

  private:
    HINSTANCE instance_ = nullptr;
    HGLOBAL starsResource_ = 0;
    Collection stars_{kStarsCapacity, kStarsDelta};
    MapState state_;         // view, place, layer toggles, date, time and animation
    OverlayBuffers buffers_; // each block exists only while its layer is on
    HGLOBAL messierResource_ = 0;
    std::unique_ptr<Collection> deepSky_; // exists only while the deep-sky layer is on
    BodyMarkers markers_; // Sun, Moon, MoonPhase and the planets; all invisible at first
};
