#!/usr/bin/python3
"""A year of the Sun's rising, transit and setting with its three twilights in PyEphem (Debian's
python3-ephem), the same work as `noxsky riseset Sun --date 2025-01-01 --days 365 --place
13.4,52.5 --utc --tsv`, for timing the two side by side:

    farm-bench --vs '/usr/bin/python3 bench/pyephem_sun_year.py' -- \\
        build/cli/noxsky riseset Sun --date 2025-01-01 --days 365 --place 13.4,52.5 --utc --tsv
"""
import ephem

place = ephem.Observer()
place.lon, place.lat, place.elevation = "13.4", "52.5", 0
place.pressure = 0  # no refraction of its own: the horizons hold it
sun = ephem.Sun()
start = ephem.Date("2025/1/1")


def clock(t, midnight):
    return ephem.Date(t).datetime().strftime("%H:%M:%S") if t < midnight + 1 else "-"


for day in range(365):
    midnight = ephem.Date(start + day)
    row = [midnight.datetime().strftime("%Y-%m-%d")]
    # Rise and set of the upper limb at -0° 34′, then the centre at -6, -12 and -18 degrees.
    for horizon, use_center in (("-0:34", False), ("-6", True), ("-12", True), ("-18", True)):
        place.horizon = horizon
        for search, word in ((place.next_rising, "above"), (place.next_setting, "above")):
            place.date = midnight
            try:
                row.append(clock(search(sun, use_center=use_center), midnight))
            except ephem.AlwaysUpError:
                row.append("above")
            except ephem.NeverUpError:
                row.append("below")
        if horizon == "-0:34":
            place.date = midnight
            row.append(clock(place.next_transit(sun), midnight))
    print("\t".join(row))
