// The identification popup: what the right button finds in which order and within which
// tolerance, the popup's window and text, the beep, and the mouse capture that ends it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "scene/catalogue.h"
#include "scene/identify.h"
#include "scene/markers.h"
#include "tests/window/main_window_fixture.h"
#include "window/identify_popup.h"

namespace {

constexpr std::int16_t kDubhe = 2833; // "@a U Ma"

class IdentifyTest : public MainWindowTest {
  protected:
    const StarItem* Star(int number) const {
        const Object* found = window_->Stars().FirstThat([&](const Object* item) {
            return static_cast<const StarItem*>(item)->Number == number;
        });
        return static_cast<const StarItem*>(found);
    }
    // Whether any listed star lies within `reach` pixels of (x, y) on both axes.
    bool StarNear(int x, int y, int reach) const {
        return window_->Stars().FirstThat([&](const Object* item) {
            const auto& s = *static_cast<const StarItem*>(item);
            return std::abs(s.X - x) <= reach && std::abs(s.Y - y) <= reach;
        }) != nullptr;
    }
    // A point of empty sky: no star within 6 pixels.
    std::pair<int, int> EmptySky() const {
        for (int y = -200; y <= 200; y += 7)
            for (int x = -300; x <= 300; x += 7)
                if (!StarNear(x, y, 6))
                    return {x, y};
        ADD_FAILURE() << "no empty sky";
        return {0, 0};
    }
    static LPARAM At(int cx, int cy) {
        return MAKELPARAM(WORD(kClientWidth / 2 + cx), WORD(kClientHeight / 2 - cy));
    }
    // Holds the right button down at logical (cx, cy) and answers the popup's text.
    std::string PressAt(int cx, int cy) {
        Send(WM_RBUTTONDOWN, MK_RBUTTON, At(cx, cy));
        const IdentifyPopup* popup = window_->ActivePopup();
        return popup ? popup->Text() : "(no popup)";
    }
    void Release() { Send(WM_RBUTTONUP, 0, At(0, 0)); }
    std::string Identify(int cx, int cy) {
        const std::string text = PressAt(cx, cy);
        Release();
        return text;
    }
};

TEST_F(IdentifyTest, NamesAStarWithinTwoPixelsOnEachAxis) {
    const StarItem* dubhe = Star(kDubhe);
    ASSERT_NE(dubhe, nullptr);
    struct Case {
        int dx, dy;
        bool hit;
    } cases[] = {{0, 0, true},  {2, 2, true},   {-2, 2, true},  {2, -2, true},
                 {3, 0, false}, {0, -3, false}, {-3, -3, false}};
    for (const Case& c : cases) {
        const std::string text = Identify(dubhe->X + c.dx, dubhe->Y + c.dy);
        EXPECT_EQ(text == "@a U Ma", c.hit) << c.dx << "," << c.dy << ": " << text;
    }
}

TEST_F(IdentifyTest, APopupNextToTheMouseSizedByItsText) {
    const auto [x, y] = EmptySky();
    TakeBeepsForTesting();
    EXPECT_EQ(PressAt(x, y), "No object");
    const IdentifyPopup* popup = window_->ActivePopup();
    ASSERT_NE(popup, nullptr);
    const HWND h = popup->HWindow;
    ASSERT_TRUE(IsWindow(h));
    EXPECT_EQ(GetParent(h), hwnd_);
    EXPECT_EQ(DWORD(GetWindowLong(h, GWL_STYLE)) &
                  (WS_CHILD | WS_VISIBLE | WS_DLGFRAME | WS_CAPTION),
              WS_CHILD | WS_VISIBLE | WS_DLGFRAME);
    RECT r;
    GetWindowRect(h, &r);
    POINT corner{r.left, r.top};
    ScreenToClient(hwnd_, &corner);
    EXPECT_EQ(corner.x, kClientWidth / 2 + x + 5);
    EXPECT_EQ(corner.y, kClientHeight / 2 - y + 5);
    EXPECT_GE(r.right - r.left, 65) << "5 pixels a character and 20 more, or wider";
    EXPECT_EQ(r.bottom - r.top, 28);
    EXPECT_TRUE(TakeBeepsForTesting().empty()) << "no sound for nothing";
    Release();
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(window_->ActivePopup(), nullptr);

    // A named object beeps once, as its popup is painted; the width follows the text.
    const StarItem* dubhe = Star(kDubhe);
    ASSERT_NE(dubhe, nullptr);
    PressAt(dubhe->X, dubhe->Y);
    EXPECT_EQ(TakeBeepsForTesting(), std::vector<UINT>{0});
    GetWindowRect(window_->ActivePopup()->HWindow, &r);
    EXPECT_GE(r.right - r.left, 5 * 7 + 20);
    Release();
}

// The columns of the popup's client area that hold ink, as [first, last], or {-1, -1}.
std::pair<int, int> InkColumns(HWND popup) {
    const Framebuffer& fb = *GetWindowFramebuffer(popup);
    RECT client;
    GetClientRect(popup, &client);
    POINT origin{0, 0};
    ClientToScreen(popup, &origin);
    RECT outer;
    GetWindowRect(popup, &outer);
    const int dx = origin.x - outer.left, dy = origin.y - outer.top;
    int first = -1, last = -1;
    for (int x = 0; x < client.right; ++x)
        for (int y = 0; y < client.bottom; ++y)
            if (fb.pixel(dx + x, dy + y) != 0xFFFFFF) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return {first, last};
}

TEST_F(IdentifyTest, EveryTextStaysInsideItsPopupHoweverWideItsLetters) {
    // The longest deep-sky names, a Greek-lettered star and nothing: the box grows with the
    // text as drawn, in its place, and keeps the text clear of its edges.
    HGLOBAL messier = LoadMessierResource(GetProgramInstance());
    std::vector<std::pair<int, std::string>> names;
    {
        const CatalogueLock lock(messier);
        for (int n = 1; n <= 169; ++n) {
            const std::string name(lock.DeepSky(n).NameText());
            if (name.rfind(" M 51 ", 0) == 0 || name.rfind(" M 101 ", 0) == 0 ||
                name.rfind(" M 4 ", 0) == 0)
                names.emplace_back(n, name);
        }
    }
    FreeResource(messier);
    ASSERT_EQ(names.size(), 3u);
    const StarItem* dubhe = Star(kDubhe);
    ASSERT_NE(dubhe, nullptr);
    window_->ApplyLayerToggles(LayerToggles{0, 0, 0, 0, 0, 1});
    DispatchPendingMessages();
    ASSERT_NE(window_->DeepSky(), nullptr);
    const auto [x, y] = EmptySky();
    auto check = [&](int cx, int cy, const std::string& expected) {
        ASSERT_EQ(PressAt(cx, cy), expected);
        const HWND h = window_->ActivePopup()->HWindow;
        RECT r, client;
        GetWindowRect(h, &r);
        GetClientRect(h, &client);
        POINT corner{r.left, r.top};
        ScreenToClient(hwnd_, &corner);
        EXPECT_EQ(corner.x, kClientWidth / 2 + cx + 5) << expected;
        EXPECT_GE(r.right - r.left, 5 * int(expected.size()) + 20) << expected;
        const auto [first, last] = InkColumns(h);
        EXPECT_GE(first, 2) << expected;
        EXPECT_LE(last, client.right - 1 - 2) << expected;
        Release();
    };
    for (const auto& [number, name] : names) {
        auto* object = new DeepSkyItem;
        object->X = std::int16_t(x - 4);
        object->Y = std::int16_t(y - 4);
        object->Number = std::int16_t(number);
        object->Kind = 'S';
        window_->DeepSky()->FreeAll();
        window_->DeepSky()->Insert(object);
        check(x, y, name + " S");
    }
    window_->DeepSky()->FreeAll();
    check(dubhe->X, dubhe->Y, "@a U Ma");
    check(x, y, "No object");
}

TEST_F(IdentifyTest, TheGreekLetterComesFirstAndTheRestAtTwelve) {
    const StarItem* dubhe = Star(kDubhe);
    ASSERT_NE(dubhe, nullptr);
    PressAt(dubhe->X, dubhe->Y);
    const HWND h = window_->ActivePopup()->HWindow;
    const Framebuffer& fb = *GetWindowFramebuffer(h);
    const int frame = GetSystemMetrics(SM_CXDLGFRAME);
    // Ink in the letter's columns and in the rest's, on the white popup.
    auto inkIn = [&](int from, int to) {
        int ink = 0;
        for (int y = 0; y < 28 - 2 * frame; ++y)
            for (int x = from; x < to; ++x)
                ink += fb.pixel(frame + x, frame + y) != 0xFFFFFF;
        return ink;
    };
    EXPECT_GT(inkIn(2, 10), 5);
    EXPECT_GT(inkIn(12, 50), 20);
    EXPECT_EQ(inkIn(0, 2), 0);
    Release();
}

TEST_F(IdentifyTest, AStarWithoutANameShowsItsNumber) {
    // A star without a name and with no other star near it.
    const StarItem* found = nullptr;
    window_->Stars().FirstThat([&](const Object* item) {
        const auto& s = *static_cast<const StarItem*>(item);
        char name[StarNameBufferSize];
        if (LoadStarName(GetProgramInstance(), s.Number, name) != 0)
            return false;
        int near = 0;
        window_->Stars().ForEach([&](const Object* other) {
            const auto& o = *static_cast<const StarItem*>(other);
            near += std::abs(o.X - s.X) <= 4 && std::abs(o.Y - s.Y) <= 4;
        });
        if (near == 1)
            found = &s;
        return near == 1;
    });
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(Identify(found->X, found->Y), "Star " + std::to_string(found->Number) + " ");
}

TEST_F(IdentifyTest, DeepSkyBeforeStarsAndPlanetsBeforeTheSun) {
    const StarItem* dubhe = Star(kDubhe);
    ASSERT_NE(dubhe, nullptr);
    const int dx = dubhe->X, dy = dubhe->Y;
    window_->ApplyLayerToggles(LayerToggles{0, 0, 0, 0, 0, 1});
    DispatchPendingMessages();
    ASSERT_NE(window_->DeepSky(), nullptr);
    // A deep-sky object put on Dubhe: its icon's corner 4 below and left of the point.
    auto* object = new DeepSkyItem;
    object->X = std::int16_t(dx - 4);
    object->Y = std::int16_t(dy - 4);
    object->Number = 1;
    object->Kind = 'N';
    window_->DeepSky()->FreeAll();
    window_->DeepSky()->Insert(object);
    HGLOBAL messier = LoadMessierResource(GetProgramInstance());
    std::string name;
    {
        const CatalogueLock lock(messier);
        name = std::string(lock.DeepSky(1).NameText());
    }
    FreeResource(messier);
    EXPECT_EQ(Identify(dx + 2, dy - 2), name + " N");
    // Hidden, it is not found.
    window_->State().SetLayer(Layer::Messier, 0);
    EXPECT_EQ(Identify(dx, dy), "@a U Ma");

    // A planet and the Sun on one empty point: the planet is named; an invisible one is not.
    const auto [x, y] = EmptySky();
    MapState& s = window_->State();
    s.SetLayer(Layer::Planets, 1);
    s.SetLayer(Layer::SunMoon, 1);
    BodyMarkers& m = window_->Markers();
    m.SunMarker = BodyMarker{0, 0, std::int16_t(x - 10), std::int16_t(y - 10), 1};
    m.MoonMarker = BodyMarker{0, 0, std::int16_t(x - 10), std::int16_t(y - 10), 1};
    m.PlanetMarkers[2] = BodyMarker{0, 0, std::int16_t(x - 7), std::int16_t(y - 7), 1};
    EXPECT_EQ(Identify(x, y), " Venus ");
    m.PlanetMarkers[2].Visible = 0;
    EXPECT_EQ(Identify(x, y), " Sun ");
    m.SunMarker.Visible = 0;
    EXPECT_EQ(Identify(x + 2, y + 2), " Moon ");
    s.SetLayer(Layer::SunMoon, 0);
    EXPECT_EQ(Identify(x, y), "No object");
}

TEST_F(IdentifyTest, TheCaptureKeepsThePopupUntilTheButtonComesUpAnywhere) {
    const auto [x, y] = EmptySky();
    PressAt(x, y);
    EXPECT_EQ(GetCapture(), hwnd_);
    const IdentifyPopup* popup = window_->ActivePopup();
    // A second press while identifying is ignored.
    PressAt(x + 50, y);
    EXPECT_EQ(window_->ActivePopup(), popup);
    // Released far outside the window.
    Send(WM_RBUTTONUP, 0, MAKELPARAM(WORD(-300), WORD(-200)));
    EXPECT_EQ(window_->ActivePopup(), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
    // A button-up with no popup does nothing.
    Release();
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(IdentifyTest, ALostCaptureRemovesThePopupAtOnce) {
    Window other(nullptr, "other");
    ASSERT_TRUE(other.Create());
    const auto [x, y] = EmptySky();

    // Another window takes the capture.
    PressAt(x, y);
    ASSERT_NE(window_->ActivePopup(), nullptr);
    SetCapture(other.HWindow);
    DispatchPendingMessages();
    EXPECT_EQ(window_->ActivePopup(), nullptr);
    ReleaseCapture();

    // The main window stops being the active window.
    SetActiveWindow(hwnd_);
    PressAt(x, y);
    ASSERT_NE(window_->ActivePopup(), nullptr) << "a new press works after a lost capture";
    SetActiveWindow(other.HWindow);
    DispatchPendingMessages();
    EXPECT_EQ(window_->ActivePopup(), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);

    // A disabled main window loses the capture too (a modal dialog opens).
    SetActiveWindow(hwnd_);
    PressAt(x, y);
    ASSERT_NE(window_->ActivePopup(), nullptr);
    EnableWindow(hwnd_, FALSE);
    EXPECT_EQ(window_->ActivePopup(), nullptr);
    EnableWindow(hwnd_, TRUE);
}

} // namespace
