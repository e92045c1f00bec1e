// The control identifiers of the planetarium's dialogs (dialogs/*.dlg), written once: the
// templates name their controls by these words, which the resource embedder reads from this
// header; the window's dialogs and their tests include it. OK and Cancel are the platform's IDOK
// and IDCANCEL; panels that nothing addresses keep the numbers of their templates.
#pragma once

enum : int {
    // "LOCATION": the longitude in hours and minutes, the latitude in degrees and minutes.
    IDC_LONGITUDE_HOURS = 101,
    IDC_LONGITUDE_MINUTES = 102,
    IDC_LATITUDE_DEGREES = 103,
    IDC_LATITUDE_MINUTES = 104,

    // "SHOW": a check box for each layer.
    IDC_SHOW_SIGNS = 102,
    IDC_SHOW_GRID = 103,
    IDC_SHOW_HORIZON = 104,
    IDC_SHOW_SUNMOON = 106,
    IDC_SHOW_PLANETS = 107,
    IDC_SHOW_MESSIER = 108,

    // "DATE" and "TIME".
    IDC_DATE_DAY = 101,
    IDC_DATE_MONTH = 102,
    IDC_DATE_YEAR = 103,
    IDC_TIME_HOUR = 101,
    IDC_TIME_MINUTE = 102,

    // "DIRECTION" and "HORIZONTAL" share their layout: the first angle in two fields (right
    // ascension in hours and minutes, or azimuth in degrees and minutes), the second (declination
    // or altitude, degrees and minutes), then the field in degrees and minutes.
    IDC_FIRST_ANGLE = 101,
    IDC_FIRST_MINUTES = 102,
    IDC_SECOND_ANGLE = 103,
    IDC_SECOND_MINUTES = 104,
    IDC_FIELD_DEGREES = 105,
    IDC_FIELD_MINUTES = 106,

    // "ABOUT": the line that shows the version.
    IDC_ABOUT_VERSION = 103,

    // "INTERVAL": the step of animation in days, months and years, and the timer's period.
    IDC_STEP_DAYS = 101,
    IDC_STEP_MONTHS = 102,
    IDC_STEP_YEARS = 103,
    IDC_PERIOD = 200,
};
