// Records what the Astronomy Engine package computes for noxsky's precise model to be tested
// against (tests/cli/data/precise_places.tsv and precise_riseset.tsv): the apparent places of
// date of the Sun, the Moon, the planets and a few stars and a galaxy at seeded instants from 1900
// to 2100, geocentric and for a place (the Moon's illuminated fraction too), and the rising, transit and setting of the bodies and of stars at places up to
// 60° of latitude. A developer's check only: the package is never a dependency of the programs.
//
//   mkdir /tmp/peer && cd /tmp/peer && npm install astronomy-engine@2
//   NODE_PATH=/tmp/peer/node_modules node tools/precise_peer.mjs places build/cli/noxsky \
//       > tests/cli/data/precise_places.tsv
//   NODE_PATH=/tmp/peer/node_modules node tools/precise_peer.mjs riseset build/cli/noxsky \
//       > tests/cli/data/precise_riseset.tsv
//
// Stars get the J2000 positions of noxsky's own catalogue (noxsky find --tsv), so that both
// sides start from the same star. Astronomy Engine's ΔT is the Espenak-Meeus polynomial, as
// noxsky's is.
import { createRequire } from "module";
import { execFileSync } from "child_process";
import { clock } from "./peer_clock.mjs";
const require = createRequire(import.meta.url);
const A = require("astronomy-engine");

const [mode, noxsky] = process.argv.slice(2);
const bodies = ["Sun", "Moon", "Mercury", "Venus", "Mars", "Jupiter", "Saturn", "Uranus",
                "Neptune"];

// A small seeded generator (mulberry32), so that the table is the same at every run.
let seed = 25;
function random() {
  seed = (seed + 0x6d2b79f5) | 0;
  let t = Math.imul(seed ^ (seed >>> 15), 1 | seed);
  t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
  return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
}

// A whole minute of universal time between 1900 and 2100.
function instant() {
  const start = Date.UTC(1900, 0, 1), end = Date.UTC(2100, 11, 31);
  return new Date(Math.floor((start + random() * (end - start)) / 60000) * 60000);
}

const iso = (d) => d.toISOString();
const fixed = (x, n) => x.toFixed(n);

// Stars and deep-sky objects at the J2000 places of noxsky's catalogue, as Astronomy Engine's
// user-defined stars (far enough for no parallax).
const stars = ["Vega", "Sirius", "Antares", "Capella", "Polaris", "alpha Cru", "M 31"];
function defineStars() {
  const defined = {};
  stars.forEach((name, i) => {
    const row = execFileSync(noxsky, ["find", name, "--tsv"]).toString().trim().split("\n")[1]
        .split("\t");
    defined[name] = A.Body[`Star${i + 1}`];
    A.DefineStar(defined[name], Number(row[3]), Number(row[4]), 1000);
  });
  return defined;
}

function places() {
  const defined = defineStars();
  console.log("instant_ut\tbody\tlon_deg\tlat_deg\tra_h\tdec_deg\taltitude_deg\tazimuth_deg" +
              "\tilluminated");
  for (let i = 0; i < 60; ++i) {
    const date = instant();
    const time = A.MakeTime(date);
    const lon = Math.round((random() * 360 - 180) * 100) / 100;
    const lat = Math.round((random() * 120 - 60) * 100) / 100;
    const observer = new A.Observer(lat, lon, 0);
    const rotation = A.Rotation_EQJ_EQD(time);
    for (const name of bodies.concat(stars)) {
      const body = defined[name] ?? A.Body[name];
      // Geocentric: the aberrated, light-time corrected vector turned to the equator and
      // equinox of date (the Moon's is its geometric place).
      const geo = A.EquatorFromVector(A.RotateVector(rotation, A.GeoVector(body, time, true)));
      const lit = name === "Moon" ? fixed(A.Illumination(body, time).phase_fraction, 5) : "-";
      console.log([iso(date), name, "-", "-", fixed(geo.ra, 9), fixed(geo.dec, 8), "-", "-", lit]
          .join("\t"));
      const topo = A.Equator(body, time, observer, true, true);
      const hor = A.Horizon(time, observer, topo.ra, topo.dec, "normal");
      console.log([iso(date), name, lon, lat, fixed(topo.ra, 9), fixed(topo.dec, 8),
                   fixed(hor.altitude, 6), fixed(hor.azimuth, 6), "-"].join("\t"));
    }
  }
}

function riseset() {
  const defined = defineStars();
  console.log("object\tdate\tlon_deg\tlat_deg\trise_ut\ttransit_ut\tset_ut");
  for (let i = 0; i < 160; ++i) {
    const day = new Date(Math.floor(instant().getTime() / 86400000) * 86400000);
    const lon = Math.round((random() * 360 - 180) * 100) / 100;
    const lat = Math.round((random() * 120 - 60) * 100) / 100;
    const all = bodies.concat(stars);
    const name = all[Math.floor(random() * all.length)];
    const body = defined[name] ?? A.Body[name];
    const observer = new A.Observer(lat, lon, 0);
    const start = A.MakeTime(day);
    const rise = A.SearchRiseSet(body, observer, +1, start, 1);
    const set = A.SearchRiseSet(body, observer, -1, start, 1);
    const transit = A.SearchHourAngle(body, observer, 0, start);
    const transitTime = transit.time.ut < start.ut + 1 ? transit.time : null;
    console.log([name, day.toISOString().slice(0, 10), lon, lat, clock(rise),
                 clock(transitTime), clock(set)].join("\t"));
  }
}

if (mode === "places") places();
else if (mode === "riseset") riseset();
else throw new Error("usage: precise_peer.mjs places|riseset NOXSKY");
