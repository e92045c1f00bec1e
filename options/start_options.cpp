#include "options/start_options.h"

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
    if (options.LayersGiven)
        start.Layers = options.Layers;
    return start;
}
