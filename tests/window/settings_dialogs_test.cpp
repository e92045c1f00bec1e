// The settings dialogs of the main window, answered through the dialog seam: what OK stores,
// that Cancel stores nothing, the Show rules, the Direction and Horizontal round trips and
// limits, and Location's repaint on Cancel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "astro/angles.h"
#include "main_window_fixture.h"
#include "platform/kernel/kernel.h"
#include "platform/user/window_host.h"
#include "resources/ids/dialogs.h"
#include "scene/title.h"
#include "tests/support/dialog_controls.h"
#include "window/settings_dialogs.h"

namespace {

constexpr std::uint32_t kPaintedOver = 0x010203; // a colour nothing on the map uses

// One answer: a field typed, a check box clicked, then a button.
struct Answer {
    Answer(std::map<int, std::string> typed = {}, std::vector<int> clicked = {}, int pressed = IDOK)
        : type(std::move(typed)), click(std::move(clicked)), button(pressed) {}
    std::map<int, std::string> type; // edit id -> what is typed over its whole text
    std::vector<int> click;          // check boxes clicked, in order
    int button;
};

class SettingsDialogTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        test_controls::Register();
    }
    void TearDown() override {
        SetDialogAnswerForTesting(nullptr);
        EXPECT_TRUE(TakeUnansweredDialogsForTesting().empty());
        MainWindowTest::TearDown();
    }

    // Runs `command` with its dialog answered by `answer`; `seen` gets each field's text as the
    // dialog showed it.
    void Run(WORD command, const Answer& answer, std::map<int, std::string>* seen = nullptr) {
        opened_.clear();
        SetDialogAnswerForTesting([&, seen](HWND dialog) {
            opened_.push_back(DialogTemplateNameForTesting(dialog));
            ownerEnabled_ = IsWindowEnabled(hwnd_) != FALSE;
            if (seen) // the text of every control that has one, by its id
                for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
                    char text[16] = {};
                    if (GetWindowText(c, text, sizeof text))
                        (*seen)[GetDlgCtrlID(c)] = text;
                }
            for (auto& [id, text] : answer.type)
                TypeIntoDialogItemForTesting(dialog, id, text);
            for (int id : answer.click)
                SendDlgItemMessage(dialog, id, BM_CLICK, 0, 0);
            SendDlgItemMessage(dialog, answer.button, BM_CLICK, 0, 0);
        });
        Send(WM_COMMAND, command, 0);
        SetDialogAnswerForTesting(nullptr);
    }

    void PaintOver() { MutablePixels().fill(kPaintedOver); }
    int PaintedOver() const {
        int n = 0;
        const Framebuffer& p = Pixels();
        for (int y = 0; y < p.height(); ++y)
            for (int x = 0; x < p.width(); ++x)
                n += p.pixel(x, y) == kPaintedOver;
        return n;
    }
    int AllPixels() const { return Pixels().width() * Pixels().height(); }

    MapState& State() { return window_->State(); }
    std::vector<std::string> opened_;
    bool ownerEnabled_ = true;
};

// ---- Location ----

TEST_F(SettingsDialogTest, LocationShowsThePlaceAndStoresWhatWasTyped) {
    std::map<int, std::string> seen;
    Run(CM_LOCATION,
        {{{IDC_LONGITUDE_HOURS, "5"},
          {IDC_LONGITUDE_MINUTES, "30"},
          {IDC_LATITUDE_DEGREES, "-33"},
          {IDC_LATITUDE_MINUTES, "15"}}},
        &seen);
    ASSERT_EQ(opened_, std::vector<std::string>{"LOCATION"});
    EXPECT_FALSE(ownerEnabled_) << "the main window takes no input while a dialog runs";
    EXPECT_TRUE(IsWindowEnabled(hwnd_));
    // The start-up place: 2h 2m east, 59 deg 56 min north.
    EXPECT_EQ(seen[IDC_LONGITUDE_HOURS], " 2");
    EXPECT_EQ(seen[IDC_LONGITUDE_MINUTES], " 2");
    EXPECT_EQ(seen[IDC_LATITUDE_DEGREES], " 59");
    EXPECT_EQ(seen[IDC_LATITUDE_MINUTES], "56");
    EXPECT_FLOAT_EQ(State().Longitude(), float(DegToRad(5.5 * 15.0)));
    EXPECT_FLOAT_EQ(State().Latitude(), float(DegToRad(-33.25)));
}

TEST_F(SettingsDialogTest, LocationClosedWithCancelStoresNothingButRepaintsAndRecomputesHorizon) {
    window_->ApplyLayerToggles(LayerToggles{0, 0, 1, 0, 0, 0});
    const float lon = State().Longitude();
    // Move the place behind the dialog's back: Cancel must still recompute the horizon for it.
    State().SetPlace(State().Longitude(), float(DegToRad(-20.0)));
    std::vector<unsigned char> before(GlobalSize(window_->Buffers().HorizonBuffer));
    std::memcpy(before.data(), GlobalLock(window_->Buffers().HorizonBuffer), before.size());
    GlobalUnlock(window_->Buffers().HorizonBuffer);
    PaintOver();
    Run(CM_LOCATION, {{{IDC_LONGITUDE_HOURS, "9"}}, {}, IDCANCEL});
    EXPECT_EQ(State().Longitude(), lon);
    EXPECT_EQ(State().Latitude(), float(DegToRad(-20.0)));
    std::vector<unsigned char> after(before.size());
    std::memcpy(after.data(), GlobalLock(window_->Buffers().HorizonBuffer), after.size());
    GlobalUnlock(window_->Buffers().HorizonBuffer);
    EXPECT_NE(before, after) << "the horizon was not recomputed";
    EXPECT_EQ(PaintedOver(), 0) << "the window was not repainted with erasing";
}

TEST_F(SettingsDialogTest, LocationFieldThatDoesNotConvertKeepsItsPart) {
    State().SetPlace(float(DegToRad(15.0 * JoinAngle(3, 20, 0))), State().Latitude());
    Run(CM_LOCATION, {{{IDC_LONGITUDE_HOURS, "x"},
                       {IDC_LONGITUDE_MINUTES, ""},
                       {IDC_LATITUDE_DEGREES, "10"},
                       {IDC_LATITUDE_MINUTES, "5 "}}});
    EXPECT_NEAR(RadToDeg(State().Longitude()) / 15.0, JoinAngle(3, 20, 0), 1e-5);
    EXPECT_NEAR(RadToDeg(State().Latitude()), JoinAngle(10, 56, 0), 1e-4);
}

TEST_F(SettingsDialogTest, LocationKeepsTheSignOfAnAngleBetweenMinusOneAndZero) {
    State().SetPlace(State().Longitude(), float(DegToRad(-0.5)));
    std::map<int, std::string> seen;
    Run(CM_LOCATION, {}, &seen);
    EXPECT_EQ(seen[IDC_LATITUDE_DEGREES], " -0");
    EXPECT_EQ(seen[IDC_LATITUDE_MINUTES], "30");
    EXPECT_NEAR(RadToDeg(State().Latitude()), -0.5, 1e-5);
}

// ---- Show ----

struct ShowCase {
    const char* name;
    LayerToggles from;
    std::vector<int> clicks;
    int button;
    bool rebuilt;
    bool erased;
};

void PrintTo(const ShowCase& c, std::ostream* os) {
    *os << c.name;
}

class ShowRules : public SettingsDialogTest, public testing::WithParamInterface<ShowCase> {};

TEST_P(ShowRules, RebuildEraseAndBeep) {
    const ShowCase& c = GetParam();
    window_->ApplyLayerToggles(c.from);
    DispatchPendingMessages();
    TakeBeepsForTesting();
    PaintOver();
    const int all = PaintedOver();
    Run(CM_SHOW, {{}, c.clicks, c.button});
    const int left = PaintedOver();
    const std::vector<UINT> beeps = TakeBeepsForTesting();
    if (!c.rebuilt) {
        EXPECT_EQ(left, all);
        EXPECT_TRUE(beeps.empty());
    } else {
        EXPECT_EQ(beeps, std::vector<UINT>{MB_ICONQUESTION});
        if (c.erased)
            EXPECT_EQ(left, 0);
        else
            EXPECT_GT(left, all / 2);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Show, ShowRules,
    testing::Values(
        ShowCase{"SignsOffErases", {1, 0, 0, 0, 0, 0}, {IDC_SHOW_SIGNS}, IDOK, true, true},
        ShowCase{"SunAndMoonOnDoesNotErase", {}, {IDC_SHOW_SUNMOON}, IDOK, true, false},
        ShowCase{"SunAndMoonOffWithPlanetsOnErases",
                 {0, 0, 0, 1, 1, 0},
                 {IDC_SHOW_SUNMOON},
                 IDOK,
                 true,
                 true},
        ShowCase{"NoChangeNeitherRebuildsNorBeeps", {0, 1, 0, 0, 0, 0}, {}, IDOK, false, false},
        ShowCase{"ClickedTwiceIsNoChange", {}, {IDC_SHOW_GRID, IDC_SHOW_GRID}, IDOK, false, false},
        ShowCase{
            "CancelChangesNothing", {}, {IDC_SHOW_GRID, IDC_SHOW_SUNMOON}, IDCANCEL, false, false}),
    [](const testing::TestParamInfo<ShowCase>& info) { return std::string(info.param.name); });

TEST_F(SettingsDialogTest, ShowCreatesAndReleasesTheGridBuffersAndTheDeepSkyList) {
    Run(CM_SHOW, {{}, {IDC_SHOW_GRID, IDC_SHOW_MESSIER}, IDOK});
    EXPECT_EQ(State().Layers()[Layer::Grid], 1);
    EXPECT_EQ(State().Layers()[Layer::Messier], 1);
    const OverlayBuffers& b = window_->Buffers();
    EXPECT_NE(b.MeridiansBuffer, HGLOBAL(0));
    EXPECT_EQ(GlobalSize(b.MeridiansBuffer), 21464u);
    EXPECT_EQ(GlobalSize(b.ParallelsBuffer), 21464u);
    EXPECT_EQ(GlobalSize(b.GridLabelBuffer), 800u);
    EXPECT_EQ(GlobalSize(b.EclipticBuffer), 294u);
    ASSERT_NE(window_->DeepSky(), nullptr);
    EXPECT_GT(window_->DeepSky()->Count(), 0);

    Run(CM_SHOW, {{}, {IDC_SHOW_GRID, IDC_SHOW_MESSIER}, IDOK});
    EXPECT_EQ(State().Layers()[Layer::Grid], 0);
    EXPECT_EQ(b.MeridiansBuffer, HGLOBAL(0));
    EXPECT_EQ(b.ParallelsBuffer, HGLOBAL(0));
    EXPECT_EQ(b.GridLabelBuffer, HGLOBAL(0));
    EXPECT_EQ(b.EclipticBuffer, HGLOBAL(0));
    EXPECT_EQ(window_->DeepSky(), nullptr) << "the deep-sky list goes with its layer";
}

TEST_F(SettingsDialogTest, ALayerWhoseBuffersCannotBeAllocatedStaysOffAndSaysSo) {
    std::vector<HGLOBAL> taken;
    SetMessageBoxAnswerForTesting([](const MessageBoxRequest&) { return IDOK; });
    TakeMessageBoxRequestsForTesting();
    SetDialogAnswerForTesting([&](HWND dialog) {
        SendDlgItemMessage(dialog, IDC_SHOW_GRID, BM_CLICK, 0, 0);
        SendDlgItemMessage(dialog, IDC_SHOW_HORIZON, BM_CLICK, 0, 0);
        // The dialog is open; now every memory handle there is goes.
        while (HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 1))
            taken.push_back(h);
        SendDlgItemMessage(dialog, IDOK, BM_CLICK, 0, 0);
    });
    Send(WM_COMMAND, CM_SHOW, 0);
    SetDialogAnswerForTesting(nullptr);
    for (HGLOBAL h : taken)
        GlobalFree(h);
    const std::vector<MessageBoxRequest> boxes = TakeMessageBoxRequestsForTesting();
    SetMessageBoxAnswerForTesting(nullptr);
    EXPECT_EQ(State().Layers()[Layer::Grid], 0);
    EXPECT_EQ(State().Layers()[Layer::Horizon], 0);
    EXPECT_EQ(window_->Buffers().MeridiansBuffer, HGLOBAL(0));
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[0].text.find("coordinate grid"), std::string::npos) << boxes[0].text;
    EXPECT_NE(boxes[1].text.find("horizon"), std::string::npos) << boxes[1].text;
    // With memory back, the same switch works.
    Run(CM_SHOW, {{}, {IDC_SHOW_GRID}, IDOK});
    EXPECT_EQ(State().Layers()[Layer::Grid], 1);
}

// ---- Date and Time ----

TEST_F(SettingsDialogTest, DateStoresTheDayMonthAndYearTyped) {
    State().SetDate(State().Year(), State().Month(), 3),
        State().SetDate(State().Year(), 4, State().Day()),
        State().SetDate(1999, State().Month(), State().Day());
    std::map<int, std::string> seen;
    Run(CM_DATE, {{{IDC_DATE_DAY, "21"}, {IDC_DATE_MONTH, "6"}, {IDC_DATE_YEAR, "2001"}}}, &seen);
    EXPECT_EQ(seen[IDC_DATE_DAY], " 3");
    EXPECT_EQ(seen[IDC_DATE_MONTH], " 4");
    EXPECT_EQ(seen[IDC_DATE_YEAR], "1999");
    EXPECT_EQ(State().Day(), 21);
    EXPECT_EQ(State().Month(), 6);
    EXPECT_EQ(State().Year(), 2001);
}

struct RefusalCase {
    const char* name;
    WORD command;
    int id;
    const char* typed;
    std::uint16_t (MapState::*field)() const;
    std::uint16_t expected;
};

class DateTimeFields : public SettingsDialogTest,
                       public testing::WithParamInterface<RefusalCase> {};

TEST_P(DateTimeFields, StoreOrKeep) {
    const RefusalCase& c = GetParam();
    State().SetDate(State().Year(), State().Month(), 10),
        State().SetDate(State().Year(), 5, State().Day()),
        State().SetDate(2000, State().Month(), State().Day()),
        State().SetTime(12, State().Minute());
    State().SetTime(State().Hour(), 30);
    Run(c.command, {{{c.id, c.typed}}});
    EXPECT_EQ((State().*c.field)(), c.expected) << "typed \"" << c.typed << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    DateTime, DateTimeFields,
    testing::Values(
        RefusalCase{"MonthThirteenIsRefused", CM_DATE, IDC_DATE_MONTH, "13", &MapState::Month, 5},
        RefusalCase{"MonthZeroIsRefused", CM_DATE, IDC_DATE_MONTH, "0", &MapState::Month, 5},
        RefusalCase{"MonthTwelveIsTaken", CM_DATE, IDC_DATE_MONTH, "12", &MapState::Month, 12},
        RefusalCase{"DayZeroIsRefused", CM_DATE, IDC_DATE_DAY, "0", &MapState::Day, 10},
        RefusalCase{"DayThirtyTwoIsRefused", CM_DATE, IDC_DATE_DAY, "32", &MapState::Day, 10},
        RefusalCase{"DayMinusOneIsRefused", CM_DATE, IDC_DATE_DAY, "-1", &MapState::Day, 10},
        RefusalCase{"NegativeYearIsRefused", CM_DATE, IDC_DATE_YEAR, "-1", &MapState::Year, 2000},
        RefusalCase{"SignedYearIsRefused", CM_DATE, IDC_DATE_YEAR, "+1999", &MapState::Year, 2000},
        RefusalCase{"NegativeHourIsRefused", CM_TIME, IDC_TIME_HOUR, "-0", &MapState::Hour, 12},
        RefusalCase{"HexYear", CM_DATE, IDC_DATE_YEAR, "$7D0", &MapState::Year, 2000},
        RefusalCase{"HourTwentyFourIsRefused", CM_TIME, IDC_TIME_HOUR, "24", &MapState::Hour, 12},
        RefusalCase{"HourAfterABlankIsTaken", CM_TIME, IDC_TIME_HOUR, " 7", &MapState::Hour, 7},
        RefusalCase{"HourBeforeABlankIsKept", CM_TIME, IDC_TIME_HOUR, "7 ", &MapState::Hour, 12},
        RefusalCase{"MinuteSixtyIsRefused", CM_TIME, IDC_TIME_MINUTE, "60", &MapState::Minute, 30},
        RefusalCase{"MinuteTyped", CM_TIME, IDC_TIME_MINUTE, "59", &MapState::Minute, 59},
        RefusalCase{"EmptyMinuteIsKept", CM_TIME, IDC_TIME_MINUTE, "", &MapState::Minute, 30}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST_F(SettingsDialogTest, FieldsTakeNoMoreCharactersThanTheirCapacity) {
    Run(CM_DATE, {{{IDC_DATE_DAY, "123"}, {IDC_DATE_YEAR, "20015"}}});
    EXPECT_EQ(State().Day(), 12);
    EXPECT_EQ(State().Year(), 2001);
}

TEST_F(SettingsDialogTest, DateWithTheTimeLayersHiddenChangesValuesWithoutRepainting) {
    PaintOver();
    const int all = PaintedOver();
    Run(CM_DATE, {{{IDC_DATE_DAY, "1"}}});
    Run(CM_TIME, {{{IDC_TIME_HOUR, "1"}}});
    EXPECT_EQ(State().Day(), 1);
    EXPECT_EQ(State().Hour(), 1);
    EXPECT_EQ(PaintedOver(), all);
}

TEST_F(SettingsDialogTest, DateAndTimeRebuildWithErasingWhenATimeLayerShows) {
    for (LayerToggles shown : {LayerToggles{0, 0, 0, 0, 1, 0}, LayerToggles{0, 0, 0, 1, 0, 0},
                               LayerToggles{0, 0, 1, 0, 0, 0}}) {
        window_->ApplyLayerToggles(shown);
        DispatchPendingMessages();
        for (WORD command : {CM_DATE, CM_TIME}) {
            PaintOver();
            Run(command, {});
            EXPECT_EQ(PaintedOver(), 0) << "command " << command;
        }
        window_->ApplyLayerToggles(LayerToggles{});
    }
}

TEST_F(SettingsDialogTest, CancelStoresNothing) {
    const MapState before = State();
    const Answer viewTyped{{{IDC_FIRST_ANGLE, "1"},
                            {IDC_FIRST_MINUTES, "2"},
                            {IDC_SECOND_ANGLE, "3"},
                            {IDC_FIELD_DEGREES, "9"}},
                           {},
                           IDCANCEL};
    Run(CM_DATE,
        {{{IDC_DATE_DAY, "1"}, {IDC_DATE_MONTH, "2"}, {IDC_DATE_YEAR, "3"}}, {}, IDCANCEL});
    Run(CM_TIME, {{{IDC_TIME_HOUR, "1"}, {IDC_TIME_MINUTE, "2"}}, {}, IDCANCEL});
    Run(CM_DIRECTION, viewTyped);
    Run(CM_HORIZONTAL, viewTyped);
    EXPECT_EQ(std::memcmp(&before, &State(), sizeof before), 0);
}

// ---- Direction ----

TEST_F(SettingsDialogTest, DirectionTypedGivesTheTitle) {
    Run(CM_DIRECTION, {{{IDC_FIRST_ANGLE, "5"},
                        {IDC_FIRST_MINUTES, "30"},
                        {IDC_SECOND_ANGLE, "-5"},
                        {IDC_SECOND_MINUTES, "0"},
                        {IDC_FIELD_DEGREES, "20"},
                        {IDC_FIELD_MINUTES, "0"}}});
    EXPECT_EQ(Title(), "Nox  A = 5h 30m  D = -5\xB0  0'");
    EXPECT_NEAR(RadToDeg(State().Field()), 20.0, 1e-4);
}

TEST_F(SettingsDialogTest, DirectionOkWithoutEditingDropsTheSeconds) {
    State().SetView(float(DegToRad(15.0 * JoinAngle(13, 0, 40))), float(DegToRad(20.0)),
                    float(DegToRad(JoinAngle(30, 10, 30))), window_->ScreenWidth());
    std::map<int, std::string> seen;
    Run(CM_DIRECTION, {}, &seen);
    EXPECT_EQ(seen[IDC_FIRST_ANGLE], "13");
    EXPECT_EQ(seen[IDC_FIRST_MINUTES], " 0");
    EXPECT_EQ(seen[IDC_FIELD_DEGREES], "30");
    EXPECT_EQ(seen[IDC_FIELD_MINUTES], "10");
    EXPECT_NEAR(RadToDeg(State().CentreRA()) / 15.0, 13.0, 1e-5);
    EXPECT_NEAR(RadToDeg(State().Field()), JoinAngle(30, 10, 0), 1e-4);
}

TEST_F(SettingsDialogTest, DirectionKeepsADeclinationBetweenMinusOneAndZero) {
    State().SetView(float(DegToRad(90.0)), float(DegToRad(-0.75)), float(DegToRad(30.0)),
                    window_->ScreenWidth());
    std::map<int, std::string> seen;
    Run(CM_DIRECTION, {}, &seen);
    EXPECT_EQ(seen[IDC_SECOND_ANGLE], " -0");
    EXPECT_NEAR(RadToDeg(State().CentreDec()), -0.75, 1e-4);
}

struct FieldLimit {
    const char* name;
    const char* degrees;
    const char* minutes;
    double expected;
};

class DirectionFieldLimits : public SettingsDialogTest,
                             public testing::WithParamInterface<FieldLimit> {};

TEST_P(DirectionFieldLimits, InBothDialogs) {
    const FieldLimit& c = GetParam();
    for (WORD command : {CM_DIRECTION, CM_HORIZONTAL}) {
        Run(command, {{{IDC_FIELD_DEGREES, c.degrees}, {IDC_FIELD_MINUTES, c.minutes}}});
        EXPECT_NEAR(RadToDeg(State().Field()), c.expected, 1e-4) << "command " << command;
        State().SetView(State().CentreRA(), State().CentreDec(), float(DegToRad(30.0)),
                        window_->ScreenWidth());
    }
}

INSTANTIATE_TEST_SUITE_P(Field, DirectionFieldLimits,
                         testing::Values(FieldLimit{"NoneBecomesFive", "0", "0", 5.0},
                                         FieldLimit{"NegativeBecomesFive", "-3", "0", 5.0},
                                         FieldLimit{"SeventyFiveBecomesSixty", "75", "0", 60.0},
                                         FieldLimit{"SixtyStays", "60", "0", 60.0},
                                         FieldLimit{"HalfADegreeIsTaken", "0", "30", 0.5}),
                         [](const testing::TestParamInfo<FieldLimit>& info) {
                             return std::string(info.param.name);
                         });

// ---- Horizontal ----

double Separation(double ra1, double dec1, double ra2, double dec2) {
    double c =
        std::sin(dec1) * std::sin(dec2) + std::cos(dec1) * std::cos(dec2) * std::cos(ra1 - ra2);
    return RadToDeg(std::acos(std::min(1.0, c)));
}

TEST_F(SettingsDialogTest, HorizontalOkWithoutEditingLeavesTheCentreToTheMinute) {
    struct View {
        double ra, dec;
    };
    for (View v : {View{195, 55}, View{10, -20}, View{300, 70}, View{120, 5}}) {
        State().SetView(float(DegToRad(v.ra)), float(DegToRad(v.dec)), float(DegToRad(30.0)),
                        window_->ScreenWidth());
        const double ra = State().CentreRA(), dec = State().CentreDec();
        Run(CM_HORIZONTAL, {});
        // Azimuth and altitude each lose less than a minute.
        EXPECT_LT(Separation(ra, dec, State().CentreRA(), State().CentreDec()), 1.5 / 60.0)
            << v.ra << ", " << v.dec;
        EXPECT_NEAR(RadToDeg(State().Field()), 30.0, 1e-4);
    }
}

TEST_F(SettingsDialogTest, HorizontalZenithIsTheLatitude) {
    Run(CM_HORIZONTAL, {{{IDC_FIRST_ANGLE, "0"},
                         {IDC_FIRST_MINUTES, "0"},
                         {IDC_SECOND_ANGLE, "90"},
                         {IDC_SECOND_MINUTES, "0"}}});
    EXPECT_NEAR(RadToDeg(State().CentreDec()), RadToDeg(State().Latitude()), 1e-3);
}

TEST_F(SettingsDialogTest, HorizontalSouthPointLiesOnTheMeridian) {
    // Due south (azimuth 0) at altitude 90 - latitude: on the equator, at the sidereal time.
    std::map<int, std::string> seen;
    Run(CM_HORIZONTAL,
        {{{IDC_FIRST_ANGLE, "0"},
          {IDC_FIRST_MINUTES, "0"},
          {IDC_SECOND_ANGLE, "30"},
          {IDC_SECOND_MINUTES, "4"}}},
        &seen);
    EXPECT_EQ(seen[IDC_FIRST_ANGLE].size(), 4u) << "the azimuth is right-aligned to four";
    EXPECT_NEAR(RadToDeg(State().CentreDec()), JoinAngle(30, 4, 0) - (90.0 - JoinAngle(59, 56, 0)),
                1e-3);
}

// ---- About and Interval ----

TEST_F(SettingsDialogTest, AboutChangesNothing) {
    const MapState before = State();
    SetDialogAnswerForTesting([&](HWND dialog) {
        opened_.push_back(DialogTemplateNameForTesting(dialog));
        char text[32] = {};
        GetDlgItemText(dialog, IDC_ABOUT_VERSION, text, sizeof text);
        EXPECT_STREQ(text, "Version " NOXTEL_VERSION_TEXT);
        SendDlgItemMessage(dialog, IDOK, BM_CLICK, 0, 0);
    });
    Send(WM_COMMAND, CM_ABOUT, 0);
    SetDialogAnswerForTesting(nullptr);
    EXPECT_EQ(opened_, std::vector<std::string>{"ABOUT"});
    EXPECT_EQ(std::memcmp(&before, &State(), sizeof before), 0);
}

TEST_F(SettingsDialogTest, IntervalExchangesStepsAndPeriod) {
    State().SetStep(1, State().StepMonths(), State().StepYears()),
        State().SetStep(State().StepDays(), 0, State().StepYears()),
        State().SetStep(State().StepDays(), State().StepMonths(), 0);
    State().SetTimerSeconds(3);
    IntervalTransfer t;
    FillIntervalTransfer(State(), t);
    EXPECT_STREQ(t.StepDays, " 1");
    std::vector<int> positions;
    SetDialogAnswerForTesting([&](HWND dialog) {
        HWND bar = GetDlgItem(dialog, IDC_PERIOD);
        positions.push_back(GetScrollPos(bar, SB_CTL));
        HostScroll(bar, SB_CTL, SB_LINEDOWN, 0); // 4
        positions.push_back(GetScrollPos(bar, SB_CTL));
        HostScroll(bar, SB_CTL, SB_PAGEDOWN, 0); // 14, kept at 10
        positions.push_back(GetScrollPos(bar, SB_CTL));
        HostScroll(bar, SB_CTL, SB_LINEUP, 0); // 9
        TypeIntoDialogItemForTesting(dialog, IDC_STEP_MONTHS, "2");
        TypeIntoDialogItemForTesting(dialog, IDC_STEP_YEARS, "1000");
        TypeIntoDialogItemForTesting(dialog, IDC_STEP_DAYS, "x");
        SendDlgItemMessage(dialog, IDOK, BM_CLICK, 0, 0);
    });
    ASSERT_EQ(RunModal(window_, MakeIntervalDialog(window_, t)), IDOK);
    SetDialogAnswerForTesting(nullptr);
    EXPECT_EQ(positions, (std::vector<int>{3, 4, 10}));
    ReadIntervalTransfer(t, State());
    EXPECT_EQ(State().StepDays(), 1);
    EXPECT_EQ(State().StepMonths(), 2);
    EXPECT_EQ(State().StepYears(), 1000);
    EXPECT_EQ(State().TimerSeconds(), 9);
}

} // namespace
