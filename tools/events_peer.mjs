// Records what the Astronomy Engine package finds for noxsky events to be tested against
// (tests/cli/data/events_peer.tsv): the Moon's phases, perigees and apogees, the equinoxes and
// solstices, the planets' oppositions and conjunctions with the Sun, the greatest elongations
// of Mercury and Venus, and the lunar and solar eclipses (on Earth, and as seen from a few
// places), over several years; and the Moon's and the planets' conjunctions of 2027. A developer's check only: the package is never a dependency of
// the programs.
//
//   mkdir /tmp/peer && cd /tmp/peer && npm install astronomy-engine@2
//   NODE_PATH=/tmp/peer/node_modules node tools/events_peer.mjs > tests/cli/data/events_peer.tsv
//
// Each row: the event's word as noxsky events --tsv writes it, the object, the kind, the
// universal time to the second, and a value (km, degrees or magnitude, "-" for none).
import { createRequire } from "module";
const require = createRequire(import.meta.url);
const A = require("astronomy-engine");

const first = 2024, last = 2030; // the years, both included
const start = A.MakeTime(new Date(Date.UTC(first, 0, 1)));
const end = A.MakeTime(new Date(Date.UTC(last + 1, 0, 1)));

const rows = [];
const iso = (t) => t.date.toISOString().slice(0, 19);
function row(event, object, kind, time, value) {
  if (time.ut >= start.ut && time.ut < end.ut)
    rows.push([event, object, kind, iso(time), value]);
}

const phases = ["new_moon", "first_quarter", "full_moon", "last_quarter"];
for (let q = A.SearchMoonQuarter(start); q.time.ut < end.ut; q = A.NextMoonQuarter(q))
  row(phases[q.quarter], "Moon", "-", q.time, "-");

for (let a = A.SearchLunarApsis(start); a.time.ut < end.ut; a = A.NextLunarApsis(a))
  row(a.kind === A.ApsisKind.Pericenter ? "perigee" : "apogee", "Moon", "-", a.time,
      a.dist_km.toFixed(0));

for (let y = first; y <= last; ++y) {
  const s = A.Seasons(y);
  row("march_equinox", "Sun", "-", s.mar_equinox, "-");
  row("june_solstice", "Sun", "-", s.jun_solstice, "-");
  row("september_equinox", "Sun", "-", s.sep_equinox, "-");
  row("december_solstice", "Sun", "-", s.dec_solstice, "-");
}

for (const planet of ["Mercury", "Venus", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune"]) {
  const inner = planet === "Mercury" || planet === "Venus";
  // Relative longitude 0: inferior conjunction of an inner planet, opposition of an outer one;
  // 180: superior conjunction, or conjunction with the Sun.
  for (const angle of [0, 180]) {
    for (let t = start; t.ut < end.ut;) {
      const found = A.SearchRelativeLongitude(planet, angle, t);
      if (found.ut >= end.ut) break;
      if (inner) row("conjunction_with_sun", planet, angle === 0 ? "inferior" : "superior", found,
                     "-");
      else if (angle === 0) row("opposition", planet, "-", found, "-");
      else row("conjunction_with_sun", planet, "-", found, "-");
      t = found.AddDays(10);
    }
  }
  if (inner) {
    for (let t = start; t.ut < end.ut;) {
      const e = A.SearchMaxElongation(planet, t);
      if (e.time.ut >= end.ut) break;
      row("greatest_elongation", planet, e.visibility === "evening" ? "east" : "west", e.time,
          e.elongation.toFixed(2));
      t = e.time.AddDays(10);
    }
  }
}

const lunarKinds = { penumbral: "penumbral", partial: "partial", total: "total" };
for (let e = A.SearchLunarEclipse(start); e.peak.ut < end.ut; e = A.NextLunarEclipse(e.peak))
  row("lunar_eclipse", "Moon", lunarKinds[e.kind], e.peak, e.obscuration.toFixed(3));

for (let e = A.SearchGlobalSolarEclipse(start); e.peak.ut < end.ut;
     e = A.NextGlobalSolarEclipse(e.peak))
  row("solar_eclipse", "Sun", e.kind, e.peak, "-");

// As seen from a few places: the kind there and the time of the greatest eclipse (the object
// names the place, "LON,LAT").
const places = [[-0.13, 51.5], [-104.9, 39.7], [31.2, 30.0], [151.2, -33.9], [-58.4, -34.6],
                [139.7, 35.7]];
for (const [lon, lat] of places) {
  const observer = new A.Observer(lat, lon, 0);
  for (let e = A.SearchLocalSolarEclipse(start, observer); e.peak.time.ut < end.ut;
       e = A.NextLocalSolarEclipse(e.peak.time, observer)) {
    // Only where the Sun is up at the greatest eclipse, as the peer reports the rest too.
    if (e.peak.altitude > 0)
      row("solar_eclipse_here", `${lon},${lat}`, e.kind, e.peak.time, e.obscuration.toFixed(3));
  }
}

// Conjunctions of the Moon and the planets with each other in 2027: the same geocentric
// ecliptic longitude of date, closer than noxsky's limit of 4 degrees (the object names the two,
// "Moon+Venus"; the value is the separation).
const movers = ["Moon", "Mercury", "Venus", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune"];
const ecliptic = (body, t) => A.Ecliptic(A.GeoVector(body, t, true));
const wrapped = (a) => ((a % 360) + 540) % 360 - 180;
for (let i = 0; i < movers.length; ++i) {
  for (let j = i + 1; j < movers.length; ++j) {
    const f = (t) => wrapped(ecliptic(movers[i], t).elon - ecliptic(movers[j], t).elon);
    const step = movers[i] === "Moon" ? 0.25 : 1;
    let t = A.MakeTime(new Date(Date.UTC(2027, 0, 1)));
    const stop = A.MakeTime(new Date(Date.UTC(2028, 0, 1)));
    for (; t.ut < stop.ut; t = t.AddDays(step)) {
      const u = t.AddDays(step);
      const a = f(t), b = f(u);
      if (a < 0 && b >= 0 || a >= 0 && b < 0) {
        if (Math.abs(a) > 90 || Math.abs(b) > 90) continue;
        // The peer's search wants the function ascending.
        const g = a < b ? f : (x) => -f(x);
        const found = A.Search(g, t, u, { dt_tolerance_seconds: 0.1 });
        const separation = A.AngleBetween(A.GeoVector(movers[i], found, true),
                                          A.GeoVector(movers[j], found, true));
        if (separation < 4)
          row("conjunction", `${movers[i]}+${movers[j]}`, "-", found, separation.toFixed(2));
      }
    }
  }
}

rows.sort((a, b) => (a[3] < b[3] ? -1 : a[3] > b[3] ? 1 : 0));
console.log("event\tobject\tkind\ttime_ut\tvalue");
for (const r of rows) console.log(r.join("\t"));
