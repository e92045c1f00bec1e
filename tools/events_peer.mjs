// Records what the Astronomy Engine package finds for noxsky events to be tested against
// (tests/cli/data/events_peer.tsv): the Moon's phases, perigees and apogees, the equinoxes and
// solstices, the planets' oppositions and conjunctions with the Sun, the greatest elongations
// of Mercury and Venus, and the lunar and solar eclipses (on Earth, and as seen from a few
// places), over several years. A developer's check only: the package is never a dependency of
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

rows.sort((a, b) => (a[3] < b[3] ? -1 : a[3] > b[3] ? 1 : 0));
console.log("event\tobject\tkind\ttime_ut\tvalue");
for (const r of rows) console.log(r.join("\t"));
