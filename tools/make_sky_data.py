#!/usr/bin/env python3
# Copyright (C) the Noxtel authors. GPL-3.0-or-later.
"""Generate the built-in sky data of the planetarium from Debian's catalogue packages.

Writes resources/stars.txt, resources/deepsky.txt and resources/starnames.txt, the readable
sources from which the build makes the "STARS" and "MESSIEROBJECTS" resources and the string
table of star names, and resources/star_index.txt, the stars' designations and motions that
noxsky embeds. The packages are downloaded and unpacked into a scratch folder outside the
repository; nothing here runs at build time.

    tools/make_sky_data.py [--source DIR] [--out DIR] [--check]

--source DIR  a folder with the packages already unpacked (dpkg -x); without it the packages are
              fetched with `apt-get download` into a temporary folder.
--check       compare with the committed files instead of writing them (exit 1 on a difference).

Only the Python standard library is used. The same input gives the same files byte for byte.
"""

import argparse
import gzip
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
from collections import Counter

# The exact versions the committed tables were made from; another version may hold other data.
PACKAGES = ["xplanet=1.3.1-3+b1", "kstars-data=5:3.6.2-2", "astronomical-almanac=5.6-7",
            "stellarium-data=0.22.2-1"]
BSC_PATH = "usr/share/xplanet/stars/BSC"
HIP_PATHS = ["usr/share/kstars/namedstars.dat", "usr/share/kstars/unnamedstars.dat"]
FK5_PATH = "usr/share/aa/star.cat"
DSO_PATH = "usr/share/stellarium/nebulae/default/catalog.dat"

STAR_COUNT = 5880
DEEPSKY_COUNT = 169
# Stars per brightness class 0..7.
CLASS_COUNTS = [10, 12, 68, 186, 633, 1598, 3365, 8]
FAINT_LIMIT = 6.5  # the "???" entries are real stars at least this faint

# The star names, under the record number of the star each names. The texts are stored exactly
# as the program has always shown them. The second item is the star in the Bright Star
# Catalogue: (Bayer letter, constellation), or None for a "???" entry.
GREEK = {"a": "Alp", "b": "Bet", "g": "Gam", "d": "Del", "e": "Eps", "z": "Zet", "h": "Eta",
         "q": "The", "i": "Iot", "k": "Kap", "l": "Lam", "s": "Sig"}
CONSTELLATION = {"C Ma": "CMa", "C Mi": "CMi", "U Ma": "UMa", "U Mi": "UMi", "Cr B": "CrB",
                 "Ps A": "PsA", "Tr A": "TrA"}
# Texts whose star is not the one the text spells: the text stands as stored, the record holds
# the star that really is at that place in the sky.
NAMED_STAR_OVERRIDE = {146: ("Bet", "Cet"), 5479: ("Alp", "Gru"), 5608: ("Bet", "Gru")}
STAR_NAMES = [
    (32, "@a And"), (35, "@b Cas"), (87, "@a Phe"), (132, "@a Cas"), (146, "@b Cen"),
    (199, "@g Cas"), (241, "@b And"), (321, "@a Eri, Arhernar"), (415, "@g And"),
    (421, "@a Ari"), (495, "@a U Mi, Polaris"), (623, "@b Per"), (681, "@a Per"),
    (991, "@a Tau, Aldebaran"), (1152, "@b Ori, Rigel"), (1160, "@a Aur, Capella"),
    (1209, "@g Ori, Bellatrix"), (1214, "@b Tau"), (1245, "@d Ori"), (1280, "@e Ori"),
    (1311, "@z Ori"), (1343, "@k Ori"), (1380, "@a Ori, Betelgeize"), (1400, "@b Aur"),
    (1518, "@b C Ma"), (1527, "@a Car"), (1597, "@g Gem"), (1635, "@a C Ma, Sirius"),
    (1715, "@e C Ma"), (1757, "@d C Ma"), (1846, "@h C Ma"), (1916, "@a Gem, Kastor"),
    (1939, "@a C Mi, Procion"), (1974, "@b Gem, Pollux"), (2071, "@z Pup"), (2096, "@g Vel"),
    (2151, "@e Car"), (2256, "@d Vel"), (2354, "@l Vel"), (2379, "@b Car"), (2402, "@i Car"),
    (2422, "???"), (2441, "@a Hya"), (2539, "???"), (2599, "@a Leo, Regul"), (2827, "@b U Ma"),
    (2833, "@a U Ma"), (2986, "@b Leo"), (3001, "@g U Ma"), (3023, "???"), (3122, "@a Cru"),
    (3143, "@g Cru"), (3181, "@g Cen"), (3205, "@b Cru"), (3228, "@e U Ma"), (3334, "@z U Ma"),
    (3339, "@a Vir, Spica"), (3387, "@e Cen"), (3422, "@h U Ma"), (3482, "@b Cen"),
    (3492, "@q Cen"), (3493, "???"), (3520, "@a Boo, Arctur"), (3590, "@h Cen"),
    (3602, "@a Cen"), (3608, "@a Lup"), (3651, "@b U Mi"), (3830, "@a Cr B, Gemma"),
    (3947, "@d Sco"), (4061, "@a Sco, Antares"), (4091, "@z Oph"), (4137, "@a Tr A"),
    (4143, "@e Sco"), (4144, "???"), (4220, "@h Oph"), (4326, "@l Sco"), (4331, "@a Oph"),
    (4340, "@q Sco"), (4360, "@k Sco"), (4417, "@g Dra"), (4537, "@e Sgr"),
    (4604, "@a Lyr, Vega"), (4694, "@s Sgr"), (4701, "???"), (4942, "@a Aql, Altair"),
    (5089, "@g Cyg"), (5098, "@a Pav"), (5166, "@a Cyg, Deneb"), (5185, "@e Cyg"),
    (5306, "@a Cep"), (5323, "???"), (5324, "???"), (5401, "@e Peg"), (5479, "@a Cru"),
    (5608, "@b Cru"), (5662, "@a Ps A, Fomalgaut"), (5684, "@b Peg"), (5689, "@a Peg"),
]
# Left out: T CrB, the recurrent nova, which the catalogue gives at its outburst brightness.
EXCLUDED_HR = {5958}
# The two ends of the catalogue, by Bright Star Catalogue number (HR).
FIRST_STAR_HR = 9077
LAST_STAR_HR = 9076

# Ranking of the fill stars: a star's rank is its magnitude plus the offset of its spectral
# letter, so that the mix of letters follows the sky the program was made with.
LETTER_OFFSET = {"O": 0.0, "B": -0.2, "A": -0.21, "F": -0.06, "G": 0.16, "K": 0.0, "M": 0.35}

# Deep-sky: the common names shown after the designation (short forms).
MESSIER_COMMON = {
    1: "Crab", 8: "Lagoon", 11: "Wild Duck", 13: "Hercules", 16: "Eagle", 17: "Omega",
    20: "Trifid", 27: "Dumbbell", 31: "Andromeda", 33: "Triangulum", 42: "Orion",
    44: "Praesepe", 45: "Pleiades", 51: "Whirlpool", 57: "Ring", 64: "Black Eye", 81: "Bode",
    82: "Cigar", 97: "Owl", 101: "Pinwheel", 104: "Sombrero",
}
# M 1 has always been listed by its common name alone.
MESSIER_WITHOUT_NUMBER = {1}
# Messier's own objects that have no type of their own: a star cloud, a double star, an
# asterism, and two whose identification is disputed.
MESSIER_WITHOUT_TYPE = {24, 40, 73, 91, 102}
NGC_COMMON = {
    104: "47 Tuc", 253: "Sculptor", 292: "SMC", 869: "h Per", 884: "Chi Per",
    1499: "California", 2024: "Flame", 2070: "Tarantula", 2261: "Hubble",
    2264: "Cone", 2392: "Eskimo", 3115: "Spindle", 3132: "Southern Ring", 3242: "Ghost",
    3372: "Eta Car", 4038: "Antennae", 4565: "Needle", 4631: "Whale", 4755: "Jewel Box",
    5128: "Cen A", 5139: "Omega Cen", 6302: "Bug", 6543: "Cat's Eye",
}
# The further objects: notable NGC objects that Messier did not list.
EXTRA_NGC = [
    55, 104, 147, 185, 188, 253, 288, 292, 300, 362, 457, 663, 752, 869, 884, 891, 1023, 1097,
    1261, 1300, 1316, 1365, 1399, 1499, 1502, 1514, 1528, 1535, 1851, 2024, 2070, 2244,
    2261, 2264, 2392, 2403, 2440, 2451, 2477, 2516, 2547, 2808, 2903, 3115, 3132, 3242, 3372,
    3532, 4038, 4565, 4631, 4755, 5128, 5139, 6231, 6302, 6397, 6543, 6723,
]
EXTRA_UNNUMBERED_RECORD = 154  # the Large Magellanic Cloud: no NGC number, no name
LMC_PGC = 17223


def f32(x):
    """The nearest 32-bit float, as a Python float."""
    return struct.unpack("<f", struct.pack("<f", x))[0]


def f32_hex(x):
    return "%08x" % struct.unpack("<I", struct.pack("<f", x))[0]


# ---------------------------------------------------------------------------------------------
# Sources


def read_bsc(path):
    """The Bright Star Catalogue rows: Dec (deg), RA (h), V, name, HR, HD, SAO."""
    stars = []
    with open(path, encoding="latin-1") as f:
        for line in f:
            if not line.strip() or line.startswith("#"):
                continue
            q1 = line.index('"')
            q2 = line.index('"', q1 + 1)
            dec, ra, v = (float(x) for x in line[:q1].split())
            name = line[q1 + 1:q2]
            hr, hd, sao = (int(x) for x in line[q2 + 1:].split())
            stars.append({"hr": hr, "hd": hd, "ra_h": ra, "dec_d": dec, "v": v, "name": name})
    return stars


def bayer_of(name):
    """(Greek letter abbreviation, constellation) of a BSC name such as ' 58Alp Ori'."""
    greek = name[3:6].strip()
    con = name[7:10].strip()
    return greek, con


def star_data_records(path):
    """The records of a star-data file as tuples: RA, Dec, dRA, dDec, parallax, HD, mag, B-V,
    spectral type, flags, unused (the file's own units)."""
    d = open(path, "rb").read()
    if d[124:126] != b"SK":
        sys.exit("%s: not a star-data file" % path)
    nfields = struct.unpack_from("<H", d, 127)[0]
    off = 129 + 16 * nfields
    ntrixels = struct.unpack_from("<I", d, off)[0]
    off += 4
    for i in range(ntrixels):
        _, start, count = struct.unpack_from("<III", d, off + 12 * i)
        for k in range(count):
            yield struct.unpack_from("<iiiiiihh2sBB", d, start + 32 * k)


def read_hipparcos(path):
    """Stars of a star-data file: (RA h, Dec deg, HD, mag, spectral type)."""
    return [(ra / 1e6, dec / 1e5, hd, mag / 100.0, sptype.decode("latin-1"))
            for ra, dec, _, _, _, hd, mag, _, sptype, _, _ in star_data_records(path)]


def read_hipparcos_motions(path):
    """Stars of a star-data file with their motions: (RA h, Dec deg at J2000, HD, mag, proper
    motion in right ascension (times the cosine of the declination) and in declination in mas a
    year, parallax in mas, RA h and Dec deg at J1991.25)."""
    stars = [(ra / 1e6, dec / 1e5, hd, mag / 100.0, dra / 10.0, ddec / 10.0, parallax / 10.0)
             for ra, dec, dra, ddec, parallax, hd, mag, _, _, _, _ in star_data_records(path)]
    # The places are the Hipparcos epoch's, J1991.25, on the J2000 equator and equinox: the
    # proper motions take them to J2000.
    moved = []
    for ra, dec, hd, mag, dra, ddec, parallax in stars:
        years = 2000.0 - 1991.25
        cos_dec = max(math.cos(math.radians(dec)), 1e-9)
        ra2000 = (ra + dra * years / 3.6e6 / cos_dec / 15.0) % 24.0
        dec2000 = dec + ddec * years / 3.6e6
        moved.append((ra2000, dec2000, hd, mag, dra, ddec, parallax, ra, dec))
    return moved
    return stars


def read_fk5(path):
    """The bright stars at FK5 J2000 precision, those listed with a proper name:
    (RA h, Dec deg, name). The lines after them are worked examples."""
    stars = []
    with open(path) as f:
        for line in f:
            p = line.split()
            if len(p) < 14 or p[0] != "2000" or "(" not in p[12]:
                continue
            ra = int(p[1]) + int(p[2]) / 60.0 + float(p[3]) / 3600.0
            dsign = -1.0 if p[4].startswith("-") else 1.0
            dec = dsign * (abs(int(p[4])) + int(p[5]) / 60.0 + float(p[6]) / 3600.0)
            stars.append((ra, dec, p[12]))
    return stars


def read_dso(path):
    """The deep-sky catalogue: a gzipped big-endian data stream of object records."""
    d = gzip.open(path).read()
    pos = 0

    def string():
        nonlocal pos
        n = struct.unpack_from(">I", d, pos)[0]
        pos += 4
        if n == 0xFFFFFFFF:
            return ""
        s = d[pos:pos + n].decode("utf-16-be")
        pos += n
        return s

    def take(fmt):
        nonlocal pos
        v = struct.unpack_from(">" + fmt, d, pos)
        pos += struct.calcsize(">" + fmt)
        return v

    string(), string()
    objs = []
    numbers = "NGC IC M C B Sh2 VdB RCW LDN LBN Cr Mel PGC UGC".split()
    while pos < len(d):
        o = {}
        (o["id"],) = take("I")
        o["ra"], o["dec"], o["bmag"], o["vmag"] = take("dddd")
        (o["type"],) = take("i")
        o["morph"] = string()
        take("ddi")
        take("dddddd")
        o.update(zip(numbers, take("i" * 14)))
        string()
        take("ii")
        for _ in range(7):
            string()
        take("iiiii")
        objs.append(o)
    return objs


# ---------------------------------------------------------------------------------------------
# Stars


def spectral_letter(sptype):
    """The letter that the program colours a star by, from a two-character spectral type."""
    s = sptype.replace("\0", " ").strip()
    if not s:
        return " "
    c = s[0]
    if c in "OBAFGKMCNW":
        return c
    return "?"


class HipparcosIndex:
    def __init__(self, stars):
        self.by_hd = {}
        self.cells = {}
        for s in stars:
            if s[2]:
                self.by_hd.setdefault(s[2], []).append(s)
            self.cells.setdefault(self.cell(s[0], s[1]), []).append(s)

    @staticmethod
    def cell(ra_h, dec_d):
        return (int(ra_h * 15) % 360, int(math.floor(dec_d)))

    def nearest(self, ra_h, dec_d, limit_arcsec, accept=lambda s: True):
        best, best_d = None, limit_arcsec
        c0 = self.cell(ra_h, dec_d)
        cosd = max(math.cos(math.radians(dec_d)), 1e-6)
        span = min(int(1 / cosd) + 1, 180)
        for dr in range(-span, span + 1):
            for dd in (-1, 0, 1):
                for s in self.cells.get(((c0[0] + dr) % 360, c0[1] + dd), []):
                    d = angular_arcsec(ra_h, dec_d, s[0], s[1])
                    if d < best_d and accept(s):
                        best, best_d = s, d
        return best

    def faint_stars(self, known):
        """Stars at least FAINT_LIMIT faint with no catalogue star within a minute of arc, as
        catalogue-like entries, in order of right ascension."""
        near = {}
        for k in known:
            near.setdefault(self.cell(k["ra_h"], k["dec_d"]), []).append(k)
        out = []
        for cell in sorted(self.cells):
            for ra_h, dec_d, hd, mag, sptype in self.cells[cell]:
                if mag < FAINT_LIMIT:
                    continue
                c = self.cell(ra_h, dec_d)
                if any(angular_arcsec(ra_h, dec_d, k["ra_h"], k["dec_d"]) < 60
                       for dr in (-1, 0, 1) for dd in (-1, 0, 1)
                       for k in near.get(((c[0] + dr) % 360, c[1] + dd), [])):
                    continue
                out.append({"hr": 0, "hd": hd, "ra_h": ra_h, "dec_d": dec_d, "v": mag,
                            "name": "", "ra": f32(ra_h * math.pi / 12.0),
                            "dec": f32(dec_d * math.pi / 180.0),
                            "letter": spectral_letter(sptype)})
        out.sort(key=lambda s: (s["ra"], s["dec"], s["hd"]))
        return out

    def motion(self, star):
        """The proper motion and parallax of a catalogue star, from an index of
        read_hipparcos_motions: by HD number, else the nearest star within 60″."""
        cands = self.by_hd.get(star["hd"], []) if star["hd"] else []
        if cands:
            s = min(cands, key=lambda s: abs(s[3] - star["v"]))
        else:
            s = self.nearest(star["ra_h"], star["dec_d"], 60.0,
                             lambda s: abs(s[3] - star["v"]) < 1.0)
        return None if s is None else s[4:7] + s[0:2]

    def spectral(self, star):
        """The spectral type of a BSC star: by HD number, else the nearest star within 60″."""
        cands = self.by_hd.get(star["hd"], [])
        if cands:
            return min(cands, key=lambda s: abs(s[3] - star["v"]))[4]
        s = self.nearest(star["ra_h"], star["dec_d"], 60.0,
                         lambda s: abs(s[3] - star["v"]) < 1.0)
        if s is not None:
            return s[4]
        return "  "


def angular_arcsec(ra1_h, dec1_d, ra2_h, dec2_d):
    a1, d1 = math.radians(ra1_h * 15), math.radians(dec1_d)
    a2, d2 = math.radians(ra2_h * 15), math.radians(dec2_d)
    c = math.sin(d1) * math.sin(d2) + math.cos(d1) * math.cos(d2) * math.cos(a1 - a2)
    return math.degrees(math.acos(max(-1.0, min(1.0, c)))) * 3600


def build_stars(src):
    bsc = read_bsc(os.path.join(src, BSC_PATH))
    hip = HipparcosIndex([s for p in HIP_PATHS for s in read_hipparcos(os.path.join(src, p))])
    motions = HipparcosIndex([s for p in HIP_PATHS
                              for s in read_hipparcos_motions(os.path.join(src, p))])
    fk5 = read_fk5(os.path.join(src, FK5_PATH))

    # One entry per place: the catalogue lists a few stars twice under two numbers.
    seen, stars = set(), []
    for s in bsc:
        key = (s["ra_h"], s["dec_d"])
        if key in seen or s["hr"] in EXCLUDED_HR:
            continue
        seen.add(key)
        stars.append(s)

    # The precise positions of the bright stars replace the catalogue's rounded ones.
    for ra, dec, name in fk5:
        best = min(stars, key=lambda s: angular_arcsec(ra, dec, s["ra_h"], s["dec_d"]))
        if angular_arcsec(ra, dec, best["ra_h"], best["dec_d"]) > 30:
            sys.exit("no catalogue star for %s" % name)
        best["ra_h"], best["dec_d"], best["fk5"] = ra, dec, True

    for s in stars:
        s["ra"] = f32(s["ra_h"] * math.pi / 12.0)
        s["dec"] = f32(s["dec_d"] * math.pi / 180.0)
        s["letter"] = spectral_letter(hip.spectral(s))

    by_hr = {s["hr"]: s for s in stars}
    by_bayer = {}
    for s in stars:
        by_bayer.setdefault(bayer_of(s["name"]), []).append(s)

    # Anchors: the named stars and the two ends, at their record numbers.
    anchors = {1: by_hr[FIRST_STAR_HR], STAR_COUNT: by_hr[LAST_STAR_HR]}
    unknown_slots = []
    for rec, text in STAR_NAMES:
        if text == "???":
            unknown_slots.append(rec)
            continue
        if rec in NAMED_STAR_OVERRIDE:
            key = NAMED_STAR_OVERRIDE[rec]
        else:
            letter, con = text[1], text[3:].split(",")[0]
            key = (GREEK[letter], CONSTELLATION.get(con, con))
        cands = by_bayer.get(key)
        if not cands:
            sys.exit("no catalogue star for %s" % text)
        anchors[rec] = min(cands, key=lambda s: s["v"])  # the brightest component
    used = {id(s) for s in anchors.values()}
    # The companions of a named double star are part of its record.
    for s in stars:
        for a in anchors.values():
            if s is not a and abs(s["dec_d"] - a["dec_d"]) < 0.02 and \
                    angular_arcsec(s["ra_h"], s["dec_d"], a["ra_h"], a["dec_d"]) < 60:
                used.add(id(s))

    def brightest(a, b, count):
        lo, hi = anchors[a]["ra"], anchors[b]["ra"]
        if not lo <= hi:
            sys.exit("records %d and %d are out of order" % (a, b))
        pool = [s for s in stars
                if lo <= s["ra"] <= hi and id(s) not in used and s["v"] < FAINT_LIMIT]
        pool.sort(key=lambda s: (s["v"] + LETTER_OFFSET.get(s["letter"], 0.0), s["hr"]))
        if len(pool) < count:
            sys.exit("records %d..%d: only %d stars" % (a, b, len(pool)))
        return sorted(pool[:count], key=lambda s: (s["ra"], s["hr"]))

    hip_faint = hip.faint_stars(stars)

    # Each "???" entry is a faint star in the gap that the brightest stars of its stretch leave
    # at its record number: the one nearest to the record before it. Where that gap holds no
    # faint star, the faint star nearest to the gap is taken. The entry then anchors the rest.
    for r in unknown_slots:
        a = max(k for k in anchors if k < r)
        b = min(k for k in anchors if k > r)
        pending = [u for u in unknown_slots if a < u < b]  # r and any later one
        fill = brightest(a, b, b - a - 1 - len(pending))
        j = r - a - 1
        before = anchors[a] if j == 0 else fill[j - 1]
        after = fill[j] if j < len(fill) else anchors[b]
        faint = [s for s in stars + hip_faint if id(s) not in used and s["v"] >= FAINT_LIMIT]
        inside = [s for s in faint if before["ra"] <= s["ra"] <= after["ra"]]
        if inside:
            pick = min(inside, key=lambda s: (angular_arcsec(
                before["ra_h"], before["dec_d"], s["ra_h"], s["dec_d"]), s["hr"], s["hd"]))
        else:
            mid = (before["ra"] + after["ra"]) / 2
            pick = min((s for s in faint if anchors[a]["ra"] <= s["ra"] <= anchors[b]["ra"]),
                       key=lambda s: (abs(s["ra"] - mid), s["hr"], s["hd"]))
        pick["unknown"] = True
        anchors[r] = pick
        used.add(id(pick))

    records = [None] * (STAR_COUNT + 1)
    for rec, s in anchors.items():
        records[rec] = s
    order = sorted(anchors)
    for a, b in zip(order, order[1:]):
        fill = brightest(a, b, b - a - 1)
        for s in fill:
            used.add(id(s))
        for k, s in enumerate(fill):
            records[a + 1 + k] = s

    # Classes: named stars take classes 0..2 by rank of magnitude, the "???" entries class 7,
    # every other star classes 3..6 by rank; ties go by catalogue number.
    named = sorted((records[r] for r, t in STAR_NAMES if t != "???"),
                   key=lambda s: (s["v"], s["hr"]))
    others = sorted((s for s in records[1:] if s not in named and not s.get("unknown")),
                    key=lambda s: (s["v"], s["hr"]))
    for s in records[1:]:
        if s.get("unknown"):
            s["class"] = 7
    for group, first in ((named, 0), (others, 3)):
        k = 0
        for c in range(first, first + (3 if first == 0 else 4)):
            for s in group[k:k + CLASS_COUNTS[c]]:
                s["class"] = c
            k += CLASS_COUNTS[c]
        if k != len(group):
            sys.exit("class counts do not add up: %d of %d" % (k, len(group)))
    for s in records[1:]:
        s["motion"] = motions.motion(s)
    return records


def write_stars(records, out):
    lines = ["# The star catalogue: record, right ascension and declination as the bits of",
             "# 32-bit floats (radians), class, spectral letter; after '#' the same in hours",
             "# and degrees, the visual magnitude and the Bright Star Catalogue number.",
             "# Generated by tools/make_sky_data.py; do not edit."]
    for i, s in enumerate(records[1:], 1):
        source = "HR %d" % s["hr"] if s["hr"] else "HD %d (Hipparcos)" % s["hd"]
        lines.append("%4d %s %s %d %s  # %8.5f %+9.5f %5.2f %s" % (
            i, f32_hex(s["ra"]), f32_hex(s["dec"]), s["class"], "'" + s["letter"] + "'",
            s["ra"] * 12 / math.pi, math.degrees(s["dec"]), s["v"], source))
    return "\n".join(lines) + "\n"


def write_star_index(records):
    lines = ["# The designations and motions of the catalogue's stars, for noxsky's look-up by",
             "# designation and its precise places: record, Bright Star Catalogue number (HR, 0",
             "# for none), Flamsteed number, Bayer letter as the catalogue abbreviates it (with",
             "# the component's digit), constellation ('-' for none), proper motion in right",
             "# ascension (times the cosine of the declination) and in declination in",
             "# milliarcseconds a year, parallax in milliarcseconds, and the Hipparcos place at",
             "# J2000 (right ascension in hours, declination in degrees), more precise than the",
             "# catalogue's ('-' where the Hipparcos list has no star for it, or for the place,",
             "# none within 30\" of the catalogue's). Generated by tools/make_sky_data.py; do not",
             "# edit."]
    for i, s in enumerate(records[1:], 1):
        name = s["name"]
        flamsteed = name[0:3].strip() or "-"
        bayer = name[3:7].replace(" ", "") or "-"
        con = name[7:10].strip() or "-"
        m = s.get("motion")
        # The Hipparcos place only where it is the catalogue star's (within 30″ of it).
        if m and angular_arcsec(m[3], m[4], s["ra"] * 12 / math.pi, math.degrees(s["dec"])) < 30:
            motion = "%.1f\t%.1f\t%.1f\t%.7f\t%+.6f" % m
        elif m:
            motion = "%.1f\t%.1f\t%.1f\t-\t-" % m[:3]
        else:
            motion = "-\t-\t-\t-\t-"
        lines.append("%d\t%d\t%s\t%s\t%s\t%s" % (i, s["hr"], flamsteed, bayer, con, motion))
    return "\n".join(lines) + "\n"


def write_names():
    lines = ["# The star names, a string table: the record number of the star, a tab, the text",
             "# as stored. Generated by tools/make_sky_data.py; do not edit."]
    for rec, text in STAR_NAMES:
        if len(text) > 31 or not all(" " <= c <= "~" and c != "\\" for c in text):
            sys.exit("name not storable: %r" % text)
        lines.append("%d\t%s" % (rec, text))
    return "\n".join(lines) + "\n"


# ---------------------------------------------------------------------------------------------
# Deep sky


def kind_letter(o):
    t, morph = o["type"], o["morph"].strip()
    if t in (0, 1, 2, 3):  # galaxies: by the Hubble type
        if morph.startswith("(R"):
            return "S"  # an outer ring: a disc galaxy
        if morph.startswith(("E", "cE", "dE", "dSph")):
            return "E"
        if morph.startswith(("I", "dI")) or morph.split(",")[0].rstrip().endswith(")m"):
            return "I"  # irregular and Magellanic types
        if morph.startswith("S"):
            return "S"  # lenticulars count as spiral
        return "*"
    if t == 11:
        return "P"
    if t == 7:
        return "R"
    if t in (5, 6):
        return "T"
    if t == 16:  # a cluster with nebulosity: a cluster unless the nebula is classed too
        trumpler = morph.split("+")[0].rstrip("0123456789pmrn ").rstrip()
        is_cluster = trumpler in ("I", "II", "III", "IV") and ";" not in morph
        return "T" if is_cluster else "D"
    if t in (10, 12, 13, 15, 17):
        return "D"
    if t == 18:
        return "N"
    return "*"


def magnitude(o):
    for m in (o["vmag"], o["bmag"]):
        if m < 90:
            return m
    return 0.0


def deepsky_name(designation, number_text, common):
    name = " " + designation
    if number_text:
        name += " " + number_text
    if common:
        name += " " + common
    if len(name) > 31:
        sys.exit("name too long: %r" % name)
    return name


def separation_arcsec(a, b):
    """Angle between two deep-sky entries (positions in radians)."""
    return angular_arcsec(math.degrees(a["ra"]) / 15, math.degrees(a["dec"]),
                          math.degrees(b["ra"]) / 15, math.degrees(b["dec"]))


def build_deepsky(src):
    objs = read_dso(os.path.join(src, DSO_PATH))
    recs = []
    messier = {o["M"]: o for o in objs if o["M"]}
    ngc_entries = [o for o in objs if o["NGC"]]
    for m in range(1, 110):
        o = messier[m]
        ngc = o["NGC"]
        if not ngc:  # an entry of its own may carry the NGC number, within 10' of it
            near = [(separation_arcsec(o, n), n["NGC"]) for n in ngc_entries]
            near = [x for x in near if x[0] < 600]
            if near:
                ngc = min(near)[1]
        if m in MESSIER_WITHOUT_NUMBER:
            number = ""
        elif ngc:
            number = "NGC %d" % ngc
        elif o["IC"]:
            number = "IC %d" % o["IC"]
        else:
            number = ""
        kind = "*" if m in MESSIER_WITHOUT_TYPE else kind_letter(o)
        recs.append((o, kind, deepsky_name("M %d" % m, number, MESSIER_COMMON.get(m))))

    # The further objects, in order of their NGC numbers, with the Large Magellanic Cloud.
    by_ngc = {}
    for o in objs:
        if o["NGC"] in EXTRA_NGC and not o["M"]:
            by_ngc.setdefault(o["NGC"], []).append(o)
    missing = [n for n in EXTRA_NGC if n not in by_ngc]
    if missing:
        sys.exit("not in the deep-sky catalogue: NGC %s" % missing)
    # Where an NGC number has several entries (parts of one object), the brightest one.
    extra = [min(by_ngc[n], key=lambda o: (magnitude(o) or 99.0, o["id"]))
             for n in sorted(EXTRA_NGC)]
    extra_recs = [(o, kind_letter(o), deepsky_name("NGC %d" % o["NGC"], "",
                                                   NGC_COMMON.get(o["NGC"]))) for o in extra]
    lmc = [o for o in objs if o["PGC"] == LMC_PGC][0]
    extra_recs.insert(EXTRA_UNNUMBERED_RECORD - 110, (lmc, kind_letter(lmc), ""))
    recs += extra_recs
    assert len(recs) == DEEPSKY_COUNT
    return recs


def write_deepsky(recs):
    lines = ["# The deep-sky catalogue: record, right ascension, declination (radians) and",
             "# visual magnitude as the bits of 32-bit floats, kind letter, name; after '#'",
             "# the same in hours and degrees. Positions are J2000.",
             "# Generated by tools/make_sky_data.py; do not edit."]
    for i, (o, kind, name) in enumerate(recs, 1):
        ra, dec, mag = f32(o["ra"]), f32(o["dec"]), f32(magnitude(o))
        lines.append('%3d %s %s %s %s "%s"  # %8.5f %+9.5f %5.2f' % (
            i, f32_hex(ra), f32_hex(dec), f32_hex(mag), "'" + kind + "'", name,
            ra * 12 / math.pi, math.degrees(dec), mag))
    return "\n".join(lines) + "\n"


# ---------------------------------------------------------------------------------------------


def fetch(tmp):
    try:
        subprocess.run(["apt-get", "download"] + PACKAGES, cwd=tmp, check=True)
        root = os.path.join(tmp, "root")
        for f in sorted(os.listdir(tmp)):
            if f.endswith(".deb"):
                subprocess.run(["dpkg", "-x", f, root], cwd=tmp, check=True)
    except (OSError, subprocess.CalledProcessError) as e:
        sys.exit("cannot fetch the packages (%s); unpack them yourself and use --source DIR" % e)
    return root


def check_source(src):
    for path in [BSC_PATH, FK5_PATH, DSO_PATH] + HIP_PATHS:
        if not os.path.isfile(os.path.join(src, path)):
            sys.exit("%s: no %s (the packages %s unpacked with dpkg -x)" %
                     (src, path, " ".join(PACKAGES)))


def report(records, deepsky):
    classes = Counter(s["class"] for s in records[1:])
    letters = Counter(s["letter"] for s in records[1:])
    kinds = Counter(k for _, k, _ in deepsky)
    print("classes:", " ".join("%d:%d" % (c, classes[c]) for c in range(8)), file=sys.stderr)
    print("letters:", " ".join("%r:%d" % (l, n) for l, n in sorted(letters.items())),
          file=sys.stderr)
    for c in range(8):
        v = [s["v"] for s in records[1:] if s["class"] == c]
        print("class %d: V %.2f .. %.2f" % (c, min(v), max(v)), file=sys.stderr)
    print("kinds:", " ".join("%s:%d" % kv for kv in sorted(kinds.items())), file=sys.stderr)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--source")
    ap.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "resources"))
    ap.add_argument("--check", action="store_true")
    args = ap.parse_args()

    tmp = None
    try:
        if args.source:
            src = args.source
        else:
            tmp = tempfile.mkdtemp(prefix="skysrc")
            src = fetch(tmp)
        check_source(src)
        records = build_stars(src)
        deepsky = build_deepsky(src)
    finally:
        if tmp:
            shutil.rmtree(tmp)
    report(records, deepsky)

    files = {"stars.txt": write_stars(records, args.out), "deepsky.txt": write_deepsky(deepsky),
             "starnames.txt": write_names(), "star_index.txt": write_star_index(records)}
    differ = False
    for name, text in files.items():
        path = os.path.join(args.out, name)
        if args.check:
            old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
            if old != text:
                print("%s differs from what the generator makes" % path, file=sys.stderr)
                differ = True
        else:
            with open(path, "w", encoding="utf-8", newline="\n") as f:
                f.write(text)
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
