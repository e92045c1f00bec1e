#include "cli/scene_session.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "astro/angles.h"
#include "platform/user/headless.h"
#include "platform/user/user.h"
#include "window/client_area.h"
#include "window/star_map_app.h"
#include "window/star_map_window.h"

namespace {

// The application whose main window starts with the outer size that gives the client area
// asked for.
class SessionApp : public StarMapApp {
  public:
    SessionApp(int clientWidth, int clientHeight)
        : StarMapApp("DADERO"), clientWidth_(clientWidth), clientHeight_(clientHeight) {}

    void InitMainWindow() override {
        StarMapApp::InitMainWindow();
        WindowAttributes& attr = MainWindow->Attr;
        attr.X = 0;
        attr.Y = 0;
        attr.W = clientWidth_ + 2 * GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CXVSCROLL);
        attr.H = clientHeight_ + 2 * GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) +
                 GetSystemMetrics(SM_CYMENU) + GetSystemMetrics(SM_CYHSCROLL);
    }

  private:
    int clientWidth_;
    int clientHeight_;
};

// Whether a layer is on in one state and off in the other.
bool LayersDiffer(const MapState& a, const MapState& b) {
    return (a.ShowSigns != 0) != (b.ShowSigns != 0) || (a.ShowGrid != 0) != (b.ShowGrid != 0) ||
           (a.ShowHorizon != 0) != (b.ShowHorizon != 0) ||
           (a.ShowPlanets != 0) != (b.ShowPlanets != 0) ||
           (a.ShowSunMoon != 0) != (b.ShowSunMoon != 0) ||
           (a.ShowMessier != 0) != (b.ShowMessier != 0);
}

} // namespace

SceneSession::SceneSession() = default;
SceneSession::~SceneSession() = default;

StarMapWindow& SceneSession::Window() const {
    return *static_cast<StarMapWindow*>(app_->MainWindow);
}

bool SceneSession::Open(const SceneOptions& options, std::string& error) {
    const int screenWidth = options.ScreenWidth.value_or(options.Width);
    SetDisplaySize(screenWidth, std::max(options.Height, 1));

    app_ = std::make_unique<SessionApp>(options.Width, options.Height);
    app_->InitApplication();
    app_->InitInstance();
    if (app_->MainWindow == nullptr || app_->MainWindow->HWindow == nullptr) {
        error = "the main window could not be created";
        return false;
    }
    StarMapWindow& window = Window();
    DispatchPendingMessages();
    if (!FitClientArea(window.HWindow, options.Width, options.Height)) {
        error = "the client area cannot be made " + std::to_string(options.Width) + "x" +
                std::to_string(options.Height);
        return false;
    }

    MapState& state = window.State();
    state.SetView(float(DegToRad(options.RaDegrees)), float(DegToRad(options.DecDegrees)),
                  float(DegToRad(options.FieldDegrees)), window.ScreenWidth());
    if (options.Place) {
        state.Longitude = float(DegToRad(options.Place->LongitudeDegrees));
        state.Latitude = float(DegToRad(options.Place->LatitudeDegrees));
    }
    if (options.Date) {
        state.Year = WORD(options.Date->Year);
        state.Month = WORD(options.Date->Month);
        state.Day = WORD(options.Date->Day);
    }
    if (options.Time) {
        state.Hour = WORD(options.Time->Hour);
        state.Minute = WORD(options.Time->Minute);
    }

    LayerToggles layers;
    layers.Signs = options.Signs;
    layers.Grid = options.Grid;
    layers.Horizon = options.Horizon;
    layers.Planets = options.Planets;
    layers.SunMoon = options.SunMoon;
    layers.Messier = options.Messier;
    // Through the layer switch, so that every layer has its blocks before it is computed. The
    // switch rebuilds the scene itself when a layer comes or goes; then only the background must
    // be erased, since the view and the instant moved too. Otherwise the scene is rebuilt here.
    const MapState before = state;
    window.ApplyLayerToggles(layers);
    if (LayersDiffer(before, state))
        InvalidateRect(window.HWindow, nullptr, TRUE);
    else
        window.RebuildScene(true);
    DispatchPendingMessages();
    return true;
}

std::optional<int> StartSceneCommand(const char* command, const char* usage, int argc, char** argv,
                                     bool allowOutput, SceneOptions& options,
                                     SceneSession& session) {
    const OptionTable table = SceneOptionTable(options, allowOutput);
    const ParseResult parsed = ParseOptions(table, std::vector<std::string>(argv, argv + argc));
    if (parsed.What == ParseResult::Status::Help) {
        std::printf("%s%s", usage, OptionsHelp(table, kSceneHelpLabelWidth).c_str());
        return 0;
    }
    OptionRefusal refusal;
    if (parsed.What == ParseResult::Status::Refused)
        refusal = parsed.Error.Message;
    else
        refusal = CheckSceneOptions(options, allowOutput);
    if (refusal) {
        std::fprintf(stderr, "noxsky %s: %s\n", command, refusal->c_str());
        return 2;
    }
    std::string error;
    if (!session.Open(options, error)) {
        std::fprintf(stderr, "noxsky %s: %s\n", command, error.c_str());
        return 1;
    }
    return std::nullopt;
}
