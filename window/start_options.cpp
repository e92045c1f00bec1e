#include "window/start_options.h"

StartState StartStateOf(const SceneOptions& options) {
    StartState start;
    if (options.ViewGiven)
        start.Centre =
            StartState::View{options.RaDegrees, options.DecDegrees, options.FieldDegrees};
    if (options.Place)
        start.Observer =
            StartState::Place{options.Place->LongitudeDegrees, options.Place->LatitudeDegrees};
    if (options.Date)
        start.Day = StartState::Date{options.Date->Year, options.Date->Month, options.Date->Day};
    if (options.Time)
        start.Clock = StartState::Time{options.Time->Hour, options.Time->Minute};
    if (options.LayersGiven) {
        LayerToggles layers;
        layers.Signs = options.Signs;
        layers.Grid = options.Grid;
        layers.Horizon = options.Horizon;
        layers.Planets = options.Planets;
        layers.SunMoon = options.SunMoon;
        layers.Messier = options.Messier;
        start.Layers = layers;
    }
    return start;
}
