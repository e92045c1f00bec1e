// Records the rising, transit and setting times that the Astronomy Engine package computes for a
// table of objects, dates and places, as the reference that noxsky riseset is tested against
// (tests/cli/data/riseset_peer.tsv). A developer's check only: the package is never a dependency
// of the programs.
//
//   mkdir /tmp/peer && cd /tmp/peer && npm install astronomy-engine@2
//   NODE_PATH=/tmp/peer/node_modules node tools/riseset_peer.mjs build/cli/noxsky \
//       > tests/cli/data/riseset_peer.tsv
//
// Stars get the J2000 positions of noxsky's own catalogue (noxsky find --tsv), so that both
// sides start from the same star; the peer precesses them to the date, as the sky does.
import { createRequire } from "module";
import { execFileSync } from "child_process";
import { clock } from "./peer_clock.mjs";
const require = createRequire(import.meta.url);
const A = require("astronomy-engine");

const noxsky = process.argv[2];
const objects = ["Sun", "Moon", "Vega", "Sirius", "Antares", "Capella"];
const dates = ["2000-01-01", "1995-07-15", "2024-03-20", "2024-06-21", "2024-09-22",
               "2024-12-21", "2030-11-05"];
const places = [[30.5, 59.93], [-70.4, -24.6], [139.7, 35.7], [0, 0], [-122.4, 37.8],
                [18.4, -33.9], [-3.7, 40.4], [10.75, 59.9]];

function body(name) {
  if (name === "Sun") return A.Body.Sun;
  if (name === "Moon") return A.Body.Moon;
  const row = execFileSync(noxsky, ["find", name, "--tsv"]).toString().trim().split("\n")[1]
      .split("\t");
  A.DefineStar(A.Body.Star1, Number(row[3]), Number(row[4]), 1000);
  return A.Body.Star1;
}

console.log("object\tdate\tlon_deg\tlat_deg\trise_ut\ttransit_ut\tset_ut");
for (const name of objects) {
  for (const date of dates) {
    for (const [lon, lat] of places) {
      const b = body(name);
      const observer = new A.Observer(lat, lon, 0);
      const start = A.MakeTime(new Date(`${date}T00:00:00Z`));
      const rise = A.SearchRiseSet(b, observer, +1, start, 1);
      const set = A.SearchRiseSet(b, observer, -1, start, 1);
      const transit = A.SearchHourAngle(b, observer, 0, start);
      const transitTime = transit.time.ut < start.ut + 1 ? transit.time : null;
      console.log([name, date, lon, lat, clock(rise), clock(transitTime), clock(set)].join("\t"));
    }
  }
}
