#include "cli/render_session.h"

#include <algorithm>
#include <utility>

#include "cli/command.h"
#include "cli/output.h"
#include "options/start_options.h"
#include "platform/user/headless.h"
#include "platform/user/user.h"
#include "window/client_area.h"
#include "window/star_map_app.h"
#include "window/star_map_window.h"

namespace {

// The application whose main window starts in the state of the command's options (set before
// the window computes anything, so that it rebuilds and paints once), in the chart style asked
// for, created with the outer size that gives the client area asked for; its first paint kept in
// `firstPaint` when there is one.
class SessionApp : public StarMapApp {
  public:
    SessionApp(const SceneOptions& options, DisplayList* firstPaint)
        : StarMapApp(kStarMapAppName), options_(options), firstPaint_(firstPaint) {
        SetStartState(StartStateOf(options));
        // The bar only where it shows, over --window's area or in the whole window.
        SetButtonBar(options.WholeWindow || options.Outer || options.Frame);
    }

    void InitMainWindow() override {
        StarMapApp::InitMainWindow();
        auto* window = static_cast<StarMapWindow*>(MainWindow);
        window->SetChartStyle(options_.PrintStyle ? ChartStyle::Print : ChartStyle::Screen);
        window->RecordNextPaint(firstPaint_);
        WindowAttributes& attr = MainWindow->Attr;
        attr.X = 0;
        attr.Y = 0;
        attr.W = options_.Width + 2 * GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CXVSCROLL);
        attr.H = options_.Height + 2 * GetSystemMetrics(SM_CYFRAME) +
                 GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYMENU) +
                 GetSystemMetrics(SM_CYHSCROLL);
    }

  private:
    const SceneOptions options_;
    DisplayList* const firstPaint_;
};

} // namespace

RenderSession::RenderSession() = default;
// A session lasts as long as noxsky's process, which ends without taking it apart (cli/main.cpp):
// the window, its application and their catalogues are left to the operating system.
RenderSession::~RenderSession() {
    if (!kTearDownAtExit)
        (void)app_.release();
}

StarMapWindow& RenderSession::Window() const {
    return *static_cast<StarMapWindow*>(app_->MainWindow);
}

bool RenderSession::Open(const SceneOptions& options, std::string& error) {
    SetDisplaySize(SceneScreenWidth(options), std::max(options.Height, 1));

    // The map alone is never shown: the window paints once, in its first rebuild, and that paint
    // is recorded, the chart that render plays as pixels or vectors; showing the window would only
    // paint it again. The whole client area (--window) is shown, so that its child windows (the
    // button bar) paint too, and it keeps its pixels.
    const bool mapAlone = !(options.WholeWindow || options.Outer || options.Frame);
    app_ = std::make_unique<SessionApp>(options, mapAlone ? &firstPaint_ : nullptr);
    app_->CmdShow = mapAlone ? SW_HIDE : SW_SHOWNORMAL;
    app_->InitApplication();
    app_->InitInstance();
    if (app_->MainWindow == nullptr || app_->MainWindow->HWindow == nullptr) {
        error = "the main window could not be created";
        return false;
    }
    DispatchPendingMessages();
    // A window that had to be fitted painted its first paint on another client area.
    RECT client;
    GetClientRect(Window().HWindow, &client);
    firstPaintKept_ = mapAlone && client.right == options.Width &&
                      client.bottom == options.Height && firstPaint_.Width() == options.Width &&
                      firstPaint_.Height() == options.Height;
    if (!FitClientArea(Window().HWindow, options.Width, options.Height)) {
        error = "the client area cannot be made " + std::to_string(options.Width) + "x" +
                std::to_string(options.Height);
        return false;
    }
    return true;
}

std::optional<DisplayList> RenderSession::TakeFirstPaint() {
    if (!std::exchange(firstPaintKept_, false))
        return std::nullopt;
    return std::move(firstPaint_);
}

CommandCheck StartRenderCommand(const char* usage, int argc, char** argv, const OptionTable& table,
                                const std::function<OptionRefusal()>& check,
                                const SceneOptions& options, RenderSession& session) {
    if (CommandCheck end = ReadSceneCommand(usage, argc, argv, table, check))
        return end;
    std::string error;
    if (!session.Open(options, error))
        return Failure(error);
    return std::nullopt;
}
