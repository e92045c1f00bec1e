#include "scene/scene.h"

#include <ctime>

#include "astro/angles.h"
#include "platform/kernel/kernel.h"
#include "scene/catalogue.h"
#include "scene/rebuild.h"

Scene::Scene(HINSTANCE catalogues) : instance_(catalogues) {
    if (instance_) {
        starsResource_ = LoadStarsResource(instance_);
        messierResource_ = LoadMessierResource(instance_);
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    state_.SetDate(WORD(local.tm_year + 1900), WORD(local.tm_mon + 1), WORD(local.tm_mday));
    state_.SetTime(WORD(local.tm_hour), WORD(local.tm_min));
}

Scene::~Scene() {
    FreeResource(starsResource_);
    FreeResource(messierResource_);
    stars_.FreeAll();
    deepSky_.reset();
    FreeGridBuffers(buffers_);
    FreeHorizonBuffers(buffers_);
}

void Scene::SetStartView(int screenWidth) {
    state_.SetView(float(DegToRad(kStartRaDegrees)), float(DegToRad(kStartDecDegrees)),
                   float(DegToRad(kStartFieldDegrees)), screenWidth);
    state_.SetPlace(float(DegToRad(kHomeLongitudeDegrees)), float(DegToRad(kHomeLatitudeDegrees)));
}

LayerChange Scene::ApplyStart(const StartState& start, int screenWidth) {
    if (start.Centre)
        state_.SetView(float(DegToRad(start.Centre->RaDegrees)),
                       float(DegToRad(start.Centre->DecDegrees)),
                       float(DegToRad(start.Centre->FieldDegrees)), screenWidth);
    if (start.Observer)
        state_.SetPlace(float(DegToRad(start.Observer->LongitudeDegrees)),
                        float(DegToRad(start.Observer->LatitudeDegrees)));
    if (start.Day)
        state_.SetDate(WORD(start.Day->Year), WORD(start.Day->Month), WORD(start.Day->Day));
    if (start.Clock)
        state_.SetTime(WORD(start.Clock->Hour), WORD(start.Clock->Minute));
    return start.Layers ? SwitchLayers(*start.Layers) : LayerChange{};
}

LayerChange Scene::SwitchLayers(const LayerToggles& wanted) {
    LayerToggles now = wanted;
    const LayerChange change = ApplyLayerChanges(state_.Layers(), now, buffers_);
    state_.SetLayers(now);
    if (change.MessierOn)
        deepSky_ = std::make_unique<Collection>(kDeepSkyCapacity, kDeepSkyDelta);
    if (change.MessierOff)
        deepSky_.reset();
    return change;
}

LayerToggles Scene::Layers() const {
    return state_.Layers();
}

LayerToggles Scene::MovingLayers() const {
    LayerToggles moving;
    for (const LayerDescription& layer : kLayers)
        if (layer.MovesWithDate)
            moving[layer.Which] = state_.Layers()[layer.Which];
    return moving;
}

bool Scene::AnyMovingLayer() const {
    const LayerToggles moving = MovingLayers();
    for (const std::uint16_t on : moving.On)
        if (on)
            return true;
    return false;
}

void Scene::Rebuild() {
    const unsigned what = state_.TakeChanges();
    if (what & (kViewChanged | kLayersChanged)) {
        RebuildStars(state_, starsResource_, stars_);
        if (state_.Shows(Layer::Grid))
            ComputeGrid(state_, buffers_);
        if (state_.Shows(Layer::Horizon))
            ComputeHorizon(state_, buffers_);
        if (state_.Shows(Layer::SunMoon))
            ComputeSunMoonMarkers(state_, markers_);
        if (state_.Shows(Layer::Planets))
            ComputePlanetMarkers(state_, markers_);
        if (state_.Shows(Layer::Messier) && deepSky_)
            RebuildDeepSky(state_, messierResource_, *deepSky_);
        return;
    }
    const LayerToggles moving = MovingLayers();
    if (what & kTimeStepped) {
        if (moving[Layer::SunMoon])
            ComputeSunMoonMarkers(state_, markers_);
        if (moving[Layer::Planets])
            ComputePlanetMarkers(state_, markers_);
    }
    if ((what & (kTimeStepped | kPlaceChanged)) && moving[Layer::Horizon])
        ComputeHorizon(state_, buffers_);
}
