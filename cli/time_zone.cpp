#include "cli/time_zone.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The modified Julian date of 1970-01-01.
constexpr double kUnixEpochDayNumber = 40587.0;

// The TZ value in place when the program started (nothing: TZ was not set), taken before any
// zone is put in place.
const std::optional<std::string>& StartingSetting() {
    static const std::optional<std::string> setting = [] {
        const char* value = std::getenv("TZ");
        return value ? std::optional<std::string>(value) : std::nullopt;
    }();
    return setting;
}

std::string ZoneFolder() {
    const char* folder = std::getenv("TZDIR");
    return folder && *folder ? folder : "/usr/share/zoneinfo";
}

// A name of the database: parts of letters, digits, '_', '-', '+' and '.', separated by '/', none
// empty or starting with '.', so that the name cannot lead out of the database's folder.
bool WellFormedZoneName(std::string_view name) {
    if (name.empty() || name.size() > 255)
        return false;
    bool partStart = true;
    for (char c : name) {
        if (c == '/') {
            if (partStart)
                return false;
            partStart = true;
            continue;
        }
        const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                             (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '+' || c == '.';
        if (!allowed || (partStart && c == '.'))
            return false;
        partStart = false;
    }
    return !partStart;
}

// Whether `path` is a regular file in the zone files' format.
bool IsZoneFile(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    std::ifstream file(path, std::ios::binary);
    char magic[4] = {};
    return file.read(magic, 4) && std::string_view(magic, 4) == "TZif";
}

// The system zone's name: TZ's when it was set, else the database name that /etc/localtime
// links to.
std::string LocalZoneName() {
    if (const std::optional<std::string>& setting = StartingSetting()) {
        std::string name = *setting;
        if (!name.empty() && name[0] == ':')
            name.erase(0, 1);
        const std::string folder = ZoneFolder() + "/";
        if (name.rfind(folder, 0) == 0)
            name.erase(0, folder.size());
        return name.empty() ? "UTC" : name;
    }
    char target[4096];
    const ssize_t length = readlink("/etc/localtime", target, sizeof target - 1);
    if (length > 0) {
        const std::string link(target, std::size_t(length));
        const std::size_t at = link.find("zoneinfo/");
        if (at != std::string::npos && at + 9 < link.size())
            return link.substr(at + 9);
    }
    return "local";
}

} // namespace

std::string OffsetText(int seconds) {
    const char sign = seconds < 0 ? '-' : '+';
    const int magnitude = std::abs(seconds);
    char buf[16];
    if (magnitude % 60 != 0)
        std::snprintf(buf, sizeof buf, "%c%02d:%02d:%02d", sign, magnitude / 3600,
                      magnitude / 60 % 60, magnitude % 60);
    else
        std::snprintf(buf, sizeof buf, "%c%02d:%02d", sign, magnitude / 3600, magnitude / 60 % 60);
    return buf;
}

std::string ClockText(double hours) {
    long seconds = std::lround(hours * 3600.0);
    if (seconds >= 86400)
        seconds = 86399;
    if (seconds < 0)
        seconds = 0;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return buf;
}

long long DaysFromCivil(int year, int month, int day) {
    // Counted in eras of 400 years from 0000-03-01, so that the leap day ends its year.
    const long long y = year - (month <= 2 ? 1 : 0);
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yearOfEra = y - era * 400;
    const long long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

CalendarDate CivilFromDays(long long days) {
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long dayOfEra = days - era * 146097;
    const long long yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long shifted = (5 * dayOfYear + 2) / 153;
    const int day = int(dayOfYear - (153 * shifted + 2) / 5 + 1);
    const int month = int(shifted < 10 ? shifted + 3 : shifted - 9);
    const int year = int(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    return CalendarDate{year, month, day};
}

std::optional<TimeZone> TimeZone::Named(std::string_view name, std::string* error) {
    StartingSetting();
    if (name == "local")
        return TimeZone(LocalZoneName(), "");
    const std::string path = ZoneFolder() + "/" + std::string(name);
    if (!WellFormedZoneName(name) || !IsZoneFile(path)) {
        if (error)
            *error = "unknown time zone " + QuoteWord(name) +
                     ": give a name of the time-zone database (such as Europe/Berlin, "
                     "America/New_York or UTC) or local";
        return std::nullopt;
    }
    return TimeZone(std::string(name), ":" + path);
}

void TimeZone::Apply() const {
    // The setting in place: what the program started with until a zone is applied.
    static std::optional<std::string> applied = StartingSetting();
    const std::optional<std::string> wanted =
        setting_.empty() ? StartingSetting() : std::optional<std::string>(setting_);
    if (applied == wanted)
        return;
    if (wanted)
        setenv("TZ", wanted->c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    applied = wanted;
}

int TimeZone::OffsetSecondsAt(long long unixSeconds) const {
    Apply();
    const std::time_t t = std::time_t(unixSeconds);
    std::tm civil{};
    if (!localtime_r(&t, &civil))
        return 0;
    return int(civil.tm_gmtoff);
}

ZoneOffset TimeZone::OffsetAt(double dayNumber) const {
    Apply();
    const std::time_t t =
        std::time_t(std::floor(std::round((dayNumber - kUnixEpochDayNumber) * 864e6) / 1e4));
    std::tm civil{};
    if (!localtime_r(&t, &civil))
        return {};
    return ZoneOffset{int(civil.tm_gmtoff), civil.tm_zone ? civil.tm_zone : ""};
}

double TimeZone::UniversalOf(const CalendarDate& date, double hours) const {
    // The civil time as seconds of a clock that never changes, and the two offsets in force a
    // day before and a day after: each gives a candidate that holds if the zone has that offset
    // at it. Zones change their offset at most once in two days.
    const double civil =
        double(DaysFromCivil(date.Year, date.Month, date.Day)) * 86400.0 + hours * 3600.0;
    const long long whole = (long long)std::floor(civil);
    const int before = OffsetSecondsAt(whole - 86400);
    const int after = OffsetSecondsAt(whole + 86400);
    const double early = civil - before, late = civil - after;
    const bool earlyHolds = OffsetSecondsAt((long long)std::floor(early)) == before;
    const bool lateHolds = OffsetSecondsAt((long long)std::floor(late)) == after;
    double universal = early; // a skipped time: the clock before the change
    if (earlyHolds && lateHolds)
        universal = std::min(early, late);
    else if (lateHolds)
        universal = late;
    return kUnixEpochDayNumber + universal / 86400.0;
}

CivilTime TimeZone::CivilOf(double dayNumber) const {
    // To a tenth of a millisecond: a modified Julian date holds no finer time, and a civil
    // midnight must not come out as 23:59:59.99999 of the day before.
    const double civil =
        std::round(((dayNumber - kUnixEpochDayNumber) * 86400.0 + OffsetAt(dayNumber).Seconds) *
                   1e4) /
        1e4;
    const double days = std::floor(civil / 86400.0);
    double hours = (civil - days * 86400.0) / 3600.0;
    if (hours >= 24.0)
        hours = 24.0 - 1e-9;
    if (hours < 0)
        hours = 0;
    return CivilTime{CivilFromDays((long long)days), hours};
}

Option TimeZoneOption(std::optional<TimeZone>& zone, std::string help) {
    return {"--tz", "ZONE", std::move(help), [&zone](const std::string& value) -> OptionRefusal {
                std::string error;
                std::optional<TimeZone> named = TimeZone::Named(value, &error);
                if (!named)
                    return "--tz: " + error;
                zone = std::move(named);
                return std::nullopt;
            }};
}
