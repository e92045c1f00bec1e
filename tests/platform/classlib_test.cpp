// The class library: message tables, child windows created with their parent, the creation
// status of an invalid child, the paint step, the exit command, and an application run.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "platform/classlib/application.h"
#include "platform/gdi/gdi.h"
#include "platform/host/host_testing.h"
#include "platform/user/resource_text.h"
#include "platform/user/user_testing.h"

namespace {

std::vector<std::string> events;

class BaseWindow : public Window {
  public:
    using Window::Window;
    const MessageTable& Messages() const override {
        static const MessageTable table(&Window::Messages(),
                                        {
                                            OnMessage(WM_USER + 1, &BaseWindow::One),
                                            OnMessage(WM_USER + 2, &BaseWindow::Two),
                                            OnCommand(200, &BaseWindow::Command200),
                                        });
        return table;
    }
    void One(Message& m) {
        events.push_back("base one");
        m.Result = 1;
    }
    void Two(Message&) { events.push_back("base two"); }
    void Command200(Message&) { events.push_back("base 200"); }
};

class DerivedWindow : public BaseWindow {
  public:
    using BaseWindow::BaseWindow;
    ~DerivedWindow() override { events.push_back("derived destroyed"); }
    LPCSTR GetClassName() override { return "DERIVEDTEST"; }
    void GetWindowClass(WNDCLASS& wc) override {
        BaseWindow::GetWindowClass(wc);
        wc.style |= CS_OWNDC;
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    }
    void SetupWindow() override {
        BaseWindow::SetupWindow();
        events.push_back(std::string("setup, child ") +
                         (child && child->HWindow ? "made" : "none"));
    }
    void Paint(HDC dc, BOOL, PAINTSTRUCT& ps) override {
        events.push_back("paint");
        paintedArea = ps.rcPaint;
        SetPixel(dc, 3, 4, RGB(0, 0, 255));
    }
    const MessageTable& Messages() const override {
        static const MessageTable table(&BaseWindow::Messages(),
                                        {
                                            OnMessage(WM_USER + 1, &DerivedWindow::One),
                                            OnCommand(201, &DerivedWindow::Command201),
                                        });
        return table;
    }
    void One(Message& m) {
        events.push_back("derived one");
        m.Result = 2;
    }
    void Command201(Message&) { events.push_back("derived 201"); }

    Window* child = nullptr;
    RECT paintedArea{};
};

// A child that cannot be created: its class has no usable name.
class BrokenChild : public Window {
  public:
    using Window::Window;
    LPCSTR GetClassName() override { return MAKEINTRESOURCE(7); }
};

// A child whose construction failed, as a toolbar without its layout resource.
class FailedChild : public Window {
  public:
    explicit FailedChild(Window* parent) : Window(parent, "") {
        Status = WindowStatus::InvalidChild;
    }
};

class ClassLibrary : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetWindowManagerForTesting();
        events.clear();
        SetMessageBoxAnswerForTesting([](const MessageBoxRequest&) { return IDOK; });
    }
    void TearDown() override {
        SetMessageBoxAnswerForTesting(nullptr);
        ResetWindowManagerForTesting();
        QCoreApplication::processEvents();
    }
};

TEST_F(ClassLibrary, TheMessageTableOfTheDerivedTypeHidesTheBaseAndTheRestIsDefault) {
    Application app("TEST");
    auto* w = new DerivedWindow(nullptr, "Title");
    w->child = new Window(w, "child");
    app.MainWindow = app.MakeWindow(w);
    ASSERT_EQ(app.MainWindow, w);
    EXPECT_EQ(w->SendMessageTo(WM_USER + 1, 0, 0), 2);
    EXPECT_EQ(w->SendMessageTo(WM_USER + 2, 0, 0), 0);
    w->SendMessageTo(WM_COMMAND, 200, 0);
    w->SendMessageTo(WM_COMMAND, 201, 0);
    char title[32];
    EXPECT_EQ(GetWindowText(w->HWindow, title, sizeof title), 5); // default processing
    EXPECT_STREQ(title, "Title");
    EXPECT_EQ(events, (std::vector<std::string>{"setup, child made", "derived one", "base two",
                                                "base 200", "derived 201"}));
    // The child was created with its parent, inside the parent's set-up step.
    EXPECT_EQ(GetParent(w->child->HWindow), w->HWindow);
}

TEST_F(ClassLibrary, AChildThatCannotBeCreatedFailsItsParentWithStatusMinusFour) {
    Application app("TEST");
    auto* w = new DerivedWindow(nullptr, "Title");
    new BrokenChild(w, "broken");
    app.MainWindow = w;
    EXPECT_EQ(app.MakeWindow(w), nullptr);
    EXPECT_EQ(app.Status, WindowStatus::InvalidChild);
    EXPECT_EQ(app.MainWindow, nullptr); // the object is gone
    auto boxes = TakeMessageBoxRequestsForTesting();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("-4"), std::string::npos);
    EXPECT_NE(events.back().find("derived destroyed"), std::string::npos);
}

TEST_F(ClassLibrary, AChildWhoseConstructionFailedGetsNoWindowAndFailsItsParent) {
    Application app("TEST");
    auto* w = new DerivedWindow(nullptr, "Title");
    auto* bar = new FailedChild(w);
    w->child = bar;
    app.MainWindow = w;
    EXPECT_EQ(app.MakeWindow(w), nullptr);
    EXPECT_EQ(app.Status, WindowStatus::InvalidChild);
    // The set-up step ran, but no child window was made for it.
    EXPECT_EQ(events.at(0), "setup, child none");
}

TEST_F(ClassLibrary, ThePaintStepRunsBetweenBeginAndEndPaintWithThePaintContext) {
    Application app("TEST");
    auto* w = new DerivedWindow(nullptr, "Title");
    w->Attr.Style |= WS_VISIBLE;
    app.MainWindow = app.MakeWindow(w);
    DispatchPendingMessages(); // the first paint
    RECT part{0, 0, 20, 20};
    InvalidateRect(w->HWindow, &part, TRUE);
    events.clear();
    UpdateWindow(w->HWindow);
    EXPECT_EQ(events, (std::vector<std::string>{"paint"}));
    EXPECT_EQ(w->paintedArea.right, 20);
    EXPECT_EQ(GetWindowFramebuffer(w->HWindow)->pixel(3, 4), 0x0000FFu);
    RECT left;
    EXPECT_FALSE(GetUpdateRect(w->HWindow, &left, FALSE));
}

TEST_F(ClassLibrary, TheCreationSizeFollowsTheWindowsOuterSize) {
    Application app("TEST");
    auto* w = new DerivedWindow(nullptr, "Title");
    auto* bar = new Window(w, "");
    bar->Attr.Style = WS_CHILD | WS_VISIBLE | WS_BORDER;
    bar->Attr.X = bar->Attr.Y = -1;
    bar->Attr.W = bar->Attr.H = 5;
    app.MainWindow = app.MakeWindow(w);
    ASSERT_TRUE(IsWindow(bar->HWindow));
    MoveWindow(bar->HWindow, -1, -1, 120, 32, FALSE);
    EXPECT_EQ(bar->Attr.W, 120);
    EXPECT_EQ(bar->Attr.H, 32);
    EXPECT_EQ(bar->Attr.X, -1);
}

TEST_F(ClassLibrary, TheExitCommandClosesTheMainWindowAndEndsTheLoop) {
    Application app("TEST");
    auto* w = new DerivedWindow(nullptr, "Title");
    app.MainWindow = app.MakeWindow(w);
    HWND h = w->HWindow;
    SendMessage(h, WM_COMMAND, CM_EXIT, 0);
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(app.MainWindow, nullptr);
    EXPECT_EQ(events.back(), "derived destroyed");
    MSG m;
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, UINT(WM_QUIT));
}

class ExitOnAltX : public Application {
  public:
    using Application::Application;
    void InitInstance() override {
        Application::InitInstance();
        ACCEL a;
        a.key = 'x';
        a.fVirt = FALT;
        a.cmd = CM_EXIT;
        HAccTable = CreateAcceleratorTable(&a, 1);
    }
    void InitMainWindow() override { MainWindow = new DerivedWindow(nullptr, "Run"); }
};

TEST_F(ClassLibrary, AnApplicationRunsUntilItsMainWindowClosesByAnAccelerator) {
    ExitOnAltX app("RUN");
    QTimer::singleShot(100, [&] {
        ASSERT_NE(app.MainWindow, nullptr);
        EXPECT_TRUE(IsWindowVisible(app.MainWindow->HWindow));
        QTest::keyClick(HostSurfaceWidget(app.MainWindow->HWindow)->windowHandle(), Qt::Key_X,
                        Qt::AltModifier);
    });
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.MainWindow, nullptr);
    EXPECT_EQ(events.back(), "derived destroyed");
}

} // namespace
