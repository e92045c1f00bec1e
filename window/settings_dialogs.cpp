// The settings dialogs of the main window: place, layers, date, time, direction in equatorial
// and in horizontal coordinates, and the About box. Each builds its dialog object with its
// controls bound to a transfer block, runs it modally and, on OK, reads the fields back with the
// integer reader and applies what converted.
#include "window/settings_dialogs.h"

#include <algorithm>
#include <cstring>

#include "astro/angles.h"
#include "astro/calendar.h"
#include "astro/coordinates.h"
#include "platform/classlib/application.h"
#include "resources/ids/dialogs.h"
#include "window/number_fields.h"
#include "window/star_map_window.h"

#ifndef NOXTEL_VERSION
#define NOXTEL_VERSION "?"
#endif

namespace {

// The initial text of a field into its block entry of `size` bytes.
template <std::size_t N> void Put(char (&entry)[N], const std::string& text) {
    std::memset(entry, 0, N);
    std::memcpy(entry, text.data(), std::min(text.size(), N - 1));
}

template <std::size_t N> std::string_view Text(const char (&entry)[N]) {
    return std::string_view(entry, strnlen(entry, N));
}

#pragma pack(push, 1)
struct LocationTransfer {
    char Hours[5], Minutes[5], Degrees[5], LatMinutes[5];
};
struct DateTransfer {
    char Day[5], Month[5], Year[5];
};
struct TimeTransfer {
    char Hour[3], Minute[3];
};
struct DirectionTransfer {
    char Hours[5], Minutes[5], Degrees[5], DecMinutes[5], FieldDegrees[5], FieldMinutes[5];
};
struct HorizontalTransfer {
    char Azimuth[6], AzMinutes[6], Altitude[6], AltMinutes[6], FieldDegrees[6], FieldMinutes[6];
};
#pragma pack(pop)

class AboutDialog : public Dialog {
  public:
    explicit AboutDialog(Window* parent) : Dialog(parent, "ABOUT") {}
    void SetupWindow() override {
        Dialog::SetupWindow();
        SetDlgItemText(HWindow, IDC_ABOUT_VERSION, "Version " NOXTEL_VERSION);
    }
};

} // namespace

int ShowCheckBox(Layer layer) {
    // In the order of the layers (Layer indexes the table).
    constexpr int kCheckBoxes[kLayerCount] = {IDC_SHOW_SIGNS,   IDC_SHOW_GRID,    IDC_SHOW_HORIZON,
                                              IDC_SHOW_PLANETS, IDC_SHOW_SUNMOON, IDC_SHOW_MESSIER};
    return kCheckBoxes[static_cast<int>(layer)];
}

int RunModal(Window* owner, Dialog* dialog) {
    Application* app = owner ? owner->GetApplication() : nullptr;
    if (app)
        return app->ExecDialog(dialog);
    int result = dialog->Execute();
    delete dialog;
    return result;
}

// ---- Location (CM_LOCATION) ----

void StarMapWindow::CmLocation(Message&) {
    AngleFields lon = SplitForFields(RadToDeg(State().Longitude()) / 15.0);
    AngleFields lat = SplitForFields(RadToDeg(State().Latitude()));
    LocationTransfer t;
    Put(t.Hours, WholeFieldText(lon, 2, 4));
    Put(t.Minutes, FieldText(lon.Minutes, 2, 4));
    Put(t.Degrees, WholeFieldText(lat, 3, 4));
    Put(t.LatMinutes, FieldText(lat.Minutes, 2, 4));
    auto* dialog = new Dialog(this, "LOCATION");
    new EditControl(dialog, IDC_LONGITUDE_HOURS, sizeof t.Hours, 2);
    new EditControl(dialog, IDC_LONGITUDE_MINUTES, sizeof t.Minutes, 2);
    new EditControl(dialog, IDC_LATITUDE_DEGREES, sizeof t.Degrees, 3);
    new EditControl(dialog, IDC_LATITUDE_MINUTES, sizeof t.LatMinutes, 2);
    dialog->SetTransferBuffer(&t);
    if (RunModal(this, dialog) == IDOK) {
        ReadAngleFields(Text(t.Hours), Text(t.Minutes), lon);
        ReadAngleFields(Text(t.Degrees), Text(t.LatMinutes), lat);
        State().SetPlace(float(DegToRad(JoinFields(lon) * 15.0)), float(DegToRad(JoinFields(lat))));
    }
    // Whichever button closed it: the horizon follows the place, and the window is repainted
    // from the stored scene (nothing else depends on the place).
    scene_.Rebuild();
    InvalidateRect(HWindow, nullptr, TRUE);
}

// ---- Show (CM_SHOW) ----

void StarMapWindow::CmShow(Message&) {
    LayerToggles t = scene_.Layers();
    // A check box for each layer, made in the order of the toggles (and so of the block).
    auto* dialog = new Dialog(this, "SHOW");
    for (const LayerDescription& layer : kLayers)
        new CheckBox(dialog, ShowCheckBox(layer.Which));
    dialog->SetTransferBuffer(&t);
    if (RunModal(this, dialog) == IDOK)
        ApplyLayerToggles(t);
}

// ---- Date (CM_DATE) and Time (CM_TIME) ----

void StarMapWindow::RebuildForTime() {
    if (scene_.AnyMovingLayer())
        RebuildScene(true);
}

void StarMapWindow::CmDate(Message&) {
    DateTransfer t;
    Put(t.Day, FieldText(State().Day(), 2, 4));
    Put(t.Month, FieldText(State().Month(), 2, 4));
    Put(t.Year, FieldText(State().Year(), 4, 4));
    auto* dialog = new Dialog(this, "DATE");
    new EditControl(dialog, IDC_DATE_DAY, sizeof t.Day, 2);
    new EditControl(dialog, IDC_DATE_MONTH, sizeof t.Month, 2);
    new EditControl(dialog, IDC_DATE_YEAR, sizeof t.Year, 4);
    dialog->SetTransferBuffer(&t);
    if (RunModal(this, dialog) != IDOK)
        return;
    // A day or month the calendar cannot use is refused like a field that does not convert.
    std::uint16_t day = State().Day(), month = State().Month(), year = State().Year();
    ReadUnsignedField(Text(t.Day), 1, 31, day);
    ReadUnsignedField(Text(t.Month), 1, 12, month);
    ReadUnsignedField(Text(t.Year), 0, 0xFFFF, year);
    State().SetDate(year, month, day);
    RebuildForTime();
}

void StarMapWindow::CmTime(Message&) {
    TimeTransfer t;
    Put(t.Hour, FieldText(State().Hour(), 2, 2));
    Put(t.Minute, FieldText(State().Minute(), 2, 2));
    auto* dialog = new Dialog(this, "TIME");
    new EditControl(dialog, IDC_TIME_HOUR, sizeof t.Hour, 2);
    new EditControl(dialog, IDC_TIME_MINUTE, sizeof t.Minute, 2);
    dialog->SetTransferBuffer(&t);
    if (RunModal(this, dialog) != IDOK)
        return;
    std::uint16_t hour = State().Hour(), minute = State().Minute();
    ReadUnsignedField(Text(t.Hour), 0, 23, hour);
    ReadUnsignedField(Text(t.Minute), 0, 59, minute);
    State().SetTime(hour, minute);
    RebuildForTime();
}

// ---- Direction (CM_DIRECTION) ----

void StarMapWindow::CmDirection(Message&) {
    AngleFields ra = SplitForFields(RadToDeg(State().CentreRA()) / 15.0);
    AngleFields dec = SplitForFields(RadToDeg(State().CentreDec()));
    AngleFields field = SplitForFields(RadToDeg(State().Field()));
    DirectionTransfer t;
    Put(t.Hours, WholeFieldText(ra, 2, 4));
    Put(t.Minutes, FieldText(ra.Minutes, 2, 4));
    Put(t.Degrees, WholeFieldText(dec, 3, 4));
    Put(t.DecMinutes, FieldText(dec.Minutes, 2, 4));
    Put(t.FieldDegrees, WholeFieldText(field, 2, 4));
    Put(t.FieldMinutes, FieldText(field.Minutes, 2, 4));
    auto* dialog = new Dialog(this, "DIRECTION");
    new EditControl(dialog, IDC_FIRST_ANGLE, sizeof t.Hours, 2);
    new EditControl(dialog, IDC_FIRST_MINUTES, sizeof t.Minutes, 2);
    new EditControl(dialog, IDC_SECOND_ANGLE, sizeof t.Degrees, 3);
    new EditControl(dialog, IDC_SECOND_MINUTES, sizeof t.DecMinutes, 2);
    new EditControl(dialog, IDC_FIELD_DEGREES, sizeof t.FieldDegrees, 2);
    new EditControl(dialog, IDC_FIELD_MINUTES, sizeof t.FieldMinutes, 2);
    dialog->SetTransferBuffer(&t);
    if (RunModal(this, dialog) != IDOK)
        return;
    ReadAngleFields(Text(t.Hours), Text(t.Minutes), ra);
    ReadAngleFields(Text(t.Degrees), Text(t.DecMinutes), dec);
    ReadAngleFields(Text(t.FieldDegrees), Text(t.FieldMinutes), field);
    const float raDeg = float(JoinFields(ra) * 15.0);
    const float decDeg = float(JoinFields(dec));
    const float fieldDeg = field_rule::FromDialog(float(JoinFields(field)));
    State().SetView(float(DegToRad(raDeg)), float(DegToRad(decDeg)), float(DegToRad(fieldDeg)),
                    ScreenWidth());
    RebuildScene(true);
}

// ---- Horizontal (CM_HORIZONTAL) ----

void StarMapWindow::CmHorizontal(Message&) {
    const double clock = State().Hour() + State().Minute() / 60.0;
    const double longitudeHours = RadToDeg(State().Longitude() / 15.0);
    const double lst = LocalSiderealTime(clock, longitudeHours, State().Year(),
                                         std::uint8_t(State().Month()), float(State().Day()));
    double az = 0, alt = 0;
    EquatorialToHorizontal(State().CentreRA(), State().CentreDec(), State().Latitude(), lst, az,
                           alt);
    AngleFields azimuth = SplitForFields(RadToDeg(az));
    AngleFields altitude = SplitForFields(RadToDeg(alt));
    AngleFields field = SplitForFields(RadToDeg(State().Field()));
    HorizontalTransfer t;
    Put(t.Azimuth, WholeFieldText(azimuth, 4, 5));
    Put(t.AzMinutes, FieldText(azimuth.Minutes, 2, 5));
    Put(t.Altitude, WholeFieldText(altitude, 3, 5));
    Put(t.AltMinutes, FieldText(altitude.Minutes, 2, 5));
    Put(t.FieldDegrees, WholeFieldText(field, 2, 5));
    Put(t.FieldMinutes, FieldText(field.Minutes, 2, 5));
    auto* dialog = new Dialog(this, "HORIZONTAL");
    new EditControl(dialog, IDC_FIRST_ANGLE, sizeof t.Azimuth, 4);
    new EditControl(dialog, IDC_FIRST_MINUTES, sizeof t.AzMinutes, 2);
    new EditControl(dialog, IDC_SECOND_ANGLE, sizeof t.Altitude, 3);
    new EditControl(dialog, IDC_SECOND_MINUTES, sizeof t.AltMinutes, 2);
    new EditControl(dialog, IDC_FIELD_DEGREES, sizeof t.FieldDegrees, 2);
    new EditControl(dialog, IDC_FIELD_MINUTES, sizeof t.FieldMinutes, 2);
    dialog->SetTransferBuffer(&t);
    if (RunModal(this, dialog) != IDOK)
        return;
    ReadAngleFields(Text(t.Azimuth), Text(t.AzMinutes), azimuth);
    ReadAngleFields(Text(t.Altitude), Text(t.AltMinutes), altitude);
    ReadAngleFields(Text(t.FieldDegrees), Text(t.FieldMinutes), field);
    double ra = 0, dec = 0;
    HorizontalToEquatorial(DegToRad(JoinFields(azimuth)), DegToRad(JoinFields(altitude)),
                           State().Latitude(), lst, ra, dec);
    const float fieldDeg = field_rule::FromDialog(float(JoinFields(field)));
    State().SetView(float(ra), float(dec), float(DegToRad(fieldDeg)), ScreenWidth());
    RebuildScene(true);
}

// ---- About (CM_ABOUT) ----

void StarMapWindow::CmAbout(Message&) {
    RunModal(this, new AboutDialog(this));
}

// ---- Interval (CM_INTERVAL): the template's exchange ----

Dialog* MakeIntervalDialog(Window* parent, IntervalTransfer& transfer) {
    auto* dialog = new Dialog(parent, "INTERVAL");
    new EditControl(dialog, IDC_STEP_DAYS, sizeof transfer.StepDays, 2);
    new EditControl(dialog, IDC_STEP_MONTHS, sizeof transfer.StepMonths, 2);
    new EditControl(dialog, IDC_STEP_YEARS, sizeof transfer.StepYears, 4);
    new ScrollBarControl(dialog, IDC_PERIOD);
    dialog->SetTransferBuffer(&transfer);
    return dialog;
}

void FillIntervalTransfer(const MapState& state, IntervalTransfer& transfer) {
    Put(transfer.StepDays, FieldText(state.StepDays(), 2, 4));
    Put(transfer.StepMonths, FieldText(state.StepMonths(), 2, 4));
    Put(transfer.StepYears, FieldText(state.StepYears(), 2, 4));
    transfer.Period.LowValue = 1;
    transfer.Period.HighValue = 10;
    transfer.Period.Position = std::int16_t(std::clamp<int>(state.TimerSeconds(), 1, 10));
}

void ReadIntervalTransfer(const IntervalTransfer& transfer, MapState& state) {
    std::uint16_t days = state.StepDays(), months = state.StepMonths(), years = state.StepYears();
    ReadUnsignedField(Text(transfer.StepDays), 0, 0xFFFF, days);
    ReadUnsignedField(Text(transfer.StepMonths), 0, 0xFFFF, months);
    ReadUnsignedField(Text(transfer.StepYears), 0, 0xFFFF, years);
    state.SetStep(days, months, years);
    state.SetTimerSeconds(std::uint16_t(std::clamp<int>(transfer.Period.Position, 1, 10)));
}
