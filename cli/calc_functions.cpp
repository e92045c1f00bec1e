// The table of engine functions that `noxsky calc` evaluates.
#include <array>
#include <optional>

#include "astro/astro.h"
#include "cli/calc_function.h"
#include "scene/projection.h"

namespace {

// The five float arguments of Project and Unproject, read in order so that the first bad word is
// the one reported.
std::array<float, 5> FiveFloats(const CalcArgs& a) {
    std::array<float, 5> v{};
    for (std::size_t i = 0; i < v.size(); ++i) {
        v[i] = a.Get<float>(i);
    }
    return v;
}

// An integer index argument that must name a row of a table; `low` (a row there is) when it
// does not, the call's error made.
int IndexArg(const CalcArgs& a, std::size_t i, int low, int high, const char* name) {
    const int v = a.Get<int>(i);
    if (a.Failed())
        return low;
    if (v < low || v > high) {
        a.Fail(std::string(name) + ": " + std::to_string(v) + " is outside " + std::to_string(low) +
               ".." + std::to_string(high));
        return low;
    }
    return v;
}

void EvaluateHeliocentricPosition(const CalcArgs& a, CalcResults& out) {
    const int row = IndexArg(a, 0, 0, PlanetElementRows - 1, "row");
    const double d = a.Get<double>(1);
    if (a.Failed())
        return;
    double l = 0, r = 0, psi = 0;
    HeliocentricPosition(row, d, l, r, psi);
    out.Add(l);
    out.Add(r);
    out.Add(psi);
}

void EvaluatePlanetPosition(const CalcArgs& a, CalcResults& out) {
    const int planet = IndexArg(a, 0, 1, 7, "planet");
    const auto year = a.Get<std::uint16_t>(1);
    const auto month = a.Get<std::uint16_t>(2);
    const float day = a.Get<float>(3);
    if (a.Failed())
        return;
    double ra = 0, dec = 0;
    PlanetPosition(planet, year, month, day, ra, dec);
    out.Add(ra);
    out.Add(dec);
}

// The flag of a call that may fail, then its two reals, or two missing fields when it failed.
template <class T>
void AddFlagged(CalcResults& out, const std::optional<T>& result, float T::*first,
                float T::*second) {
    out.Add(result.has_value());
    if (result) {
        out.Add((*result).*first);
        out.Add((*result).*second);
    } else {
        out.AddMissing();
        out.AddMissing();
    }
}

void EvaluateProject(const CalcArgs& a, CalcResults& out) {
    const auto v = FiveFloats(a);
    if (a.Failed())
        return;
    AddFlagged(out, Project(v[0], v[1], v[2], SkyPosition{v[3], v[4]}), &PlanePoint::X,
               &PlanePoint::Y);
}

void EvaluateUnproject(const CalcArgs& a, CalcResults& out) {
    const auto v = FiveFloats(a);
    if (a.Failed())
        return;
    AddFlagged(out, Unproject(v[0], v[1], v[2], PlanePoint{v[3], v[4]}), &SkyPosition::RA,
               &SkyPosition::Dec);
}

std::vector<CalcFunction> MakeTable() {
    using SplitOut = void (*)(double, std::int16_t&, std::int16_t&, double&);
    std::vector<CalcFunction> t;
    for (auto f :
         {Plain<&DegToRad>("DegToRad", "x", "r"),
          Plain<&RadToDeg>("RadToDeg", "x", "r"),
          Plain<&TanRad>("TanRad", "x", "r"),
          Plain<&ArcSin>("ArcSin", "x", "r"),
          Plain<&ArcCos>("ArcCos", "x", "r"),
          Plain<&SinDeg>("SinDeg", "x", "r"),
          Plain<&CosDeg>("CosDeg", "x", "r"),
          Plain<&NormalizeRadians>("NormalizeRadians", "x", "r"),
          Plain<&NormalizeDegrees>("NormalizeDegrees", "x", "r"),
          Plain<&QuadrantArcTan>("QuadrantArcTan", "Y X", "r"),
          Plain<static_cast<SplitOut>(&SplitAngle)>("SplitAngle", "x", "whole minutes seconds"),
          Plain<&JoinAngle>("JoinAngle", "whole minutes seconds", "r"),
          Plain<&DayNumber>("DayNumber", "year month day", "r"),
          Plain<&DayOfYear>("DayOfYear", "year month day", "n"),
          Plain<&SiderealTime>("SiderealTime", "ut year month day", "r"),
          Plain<&LocalSiderealTime>("LocalSiderealTime", "clock lonHours year month day", "r"),
          Plain<&EclipticToEquatorial>("EclipticToEquatorial", "eclLon eclLat epochYear", "ra dec"),
          Plain<&EquatorialToHorizontal>("EquatorialToHorizontal", "ra dec lat lst", "az alt"),
          Plain<&HorizontalToEquatorial>("HorizontalToEquatorial", "az alt lat lst", "ra dec"),
          Plain<&SunMeanAnomaly>("SunMeanAnomaly", "year month day", "r"),
          Plain<&SunLongitude>("SunLongitude", "year month day", "r"),
          Plain<&SunPosition>("SunPosition", "year month day", "ra dec"),
          Plain<&MoonPosition>("MoonPosition", "year month day", "ra dec phase")}) {
        t.push_back(std::move(f));
    }
    t.push_back({"HeliocentricPosition", SplitWords("row d"), SplitWords("l r psi"),
                 &EvaluateHeliocentricPosition});
    t.push_back({"PlanetPosition", SplitWords("planet year month day"), SplitWords("ra dec"),
                 &EvaluatePlanetPosition});
    t.push_back({"Project", SplitWords("sinDec0 cosDec0 ra0 ra dec"), SplitWords("visible x y"),
                 &EvaluateProject});
    t.push_back({"Unproject", SplitWords("sinDec0 cosDec0 ra0 x y"), SplitWords("ok ra dec"),
                 &EvaluateUnproject});
    return t;
}

} // namespace

const std::vector<CalcFunction>& CalcFunctions() {
    static const std::vector<CalcFunction> table = MakeTable();
    return table;
}
