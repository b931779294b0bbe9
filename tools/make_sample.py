#!/usr/bin/env python3
"""Writes dialmap's sample data: sample/cities.csv, sample/prefixes.csv and
sample/calls.csv (rates.csv and settings.csv are kept by hand).

    tools/make_sample.py [--check] [DIR]   (DIR: the sample/ beside tools/)

Everything follows from the rules below and the seed; a run writes the same
bytes every time, so the files in sample/ are this script's output, and
--check (a test runs it) writes nothing and ends with status 1, naming the
files, when those in DIR are not what it would write.

Cities. Every area code has the place names listed for it in AREAS and the
city numbers that the program gives to it (1-26 818; 27-33, 35-37, 52-64 and
66 310; 34, 38-51 and 65 213; 67-124 714; 125-166 619; 167-191 and 199 805;
192-198 602). The names and as many blank records as the range has numbers
left over are shuffled together by the area's random generator and laid on
the range's numbers in ascending order. The names come in two kinds: the
cities the program rates from VAN NUYS (all of them, VAN NUYS included),
each in the area code it lies in, and places of the same region that rate as
long distance.

Prefixes. In every area code the prefixes 201-999 other than the N11 codes
(211, 311, ... 911: never assigned) are given out in blocks:
  1. the area's share of them is assigned (COVERAGE), the rest is not;
  2. every city of the area draws a weight (WEIGHTS; the area's main city,
     the first listed, weighs as much as the heaviest) and gets that part of
     the assigned prefixes, at least one;
  3. each city's prefixes are cut into blocks of 1 to 12 consecutive
     prefixes, and the blocks of all cities are shuffled;
  4. the unassigned prefixes are spread as gaps between the blocks, each one
     into a gap drawn at random;
  5. the blocks and gaps are laid from 201 upward, the N11 codes skipped;
  6. prefix 555, which the examples dial, is then made assigned in 818, the
     home area code (if a gap holds it, it goes to the city of the nearest
     assigned prefix below it), and not assigned in the six others: a
     seven-digit number of it is found in one area code only.

Calls. An office in VAN NUYS with the extensions 101-118 makes 320 calls in
two working weeks (Monday 2 to Wednesday 11 November 2026, 08:00-18:00). It
calls a set of regular numbers (CONTACTS of them, a few much more often than
the rest); each is drawn by its call class (CLASS_SHARE: a city of that
class, then one of the city's prefixes and a line number). NOT_ASSIGNED_CALLS
more go to prefixes that are not assigned, and a few are dialed that are no
number of the seven area codes (SPECIAL). Every number is written in one of
the notations of NOTATIONS (the seven-digit ones only for numbers of 818, the
home area code). Lengths are in seconds or H:MM:SS; a call nobody answered
is 0 seconds long.
"""

import csv
import datetime
import io
import os
import random
import sys

SEED = 1994

HOME = "VAN NUYS"
HOME_AREA = "818"

# The number ranges the program gives to each area code, in the order of the
# prefix file.
RANGES = {
    "818": [range(1, 27)],
    "213": [range(34, 35), range(38, 52), range(65, 66)],
    "714": [range(67, 125)],
    "619": [range(125, 167)],
    "805": [range(167, 192), range(199, 200)],
    "602": [range(192, 199)],
    "310": [range(27, 34), range(35, 38), range(52, 65), range(66, 67)],
}

# The calls' classes as the program rates them from VAN NUYS: the cities of
# its rating table with their class; every other name is long distance.
RATED = {
    "LOCAL": [
        "BEVERLY HILLS", "BURBANK", "CANOGA PARK", "CULVER CITY", "GLENDALE",
        "GRANADA HILLS", "LOS ANGELES 2", "LOS ANGELES 11", "LOS ANGELES 13",
        "LOS ANGELES 14", "MAR VISTA", "NORTH HOLLYWOOD", "NORTHRIDGE",
        "PACOIMA", "RESEDA", "SAN FERNANDO", "SANTA MONICA", "SEPULVEDA",
        "SUNLAND-TUJUNGA", "SUN VALLEY", "WEST LOS ANGELES", HOME,
    ],
    "ZONE2": [
        "EL SEGUNDO", "INGLEWOOD", "LA CANADA", "LA CRESCENTA",
        "LOS ANGELES 1", "LOS ANGELES 3", "LOS ANGELES 4", "LOS ANGELES 7",
        "LOS ANGELES 8", "LOS ANGELES 9", "LOS ANGELES 10", "LOS ANGELES 12",
        "MALIBU",
    ],
    "TOLL": [
        "AGOURA", "ALHAMBRA", "ARCADIA", "CONEJO", "DOWNEY", "EL MONTE",
        "LOS ANGELES 5", "LOS ANGELES 6", "MONROVIA", "MONTEBELLO", "MOORPARK",
        "NEWBURY PARK", "NEWHALL", "CASTAIC", "PASADENA", "PICO RIVERA",
        "SAUGUS CANYON", "SIERRA MADRE", "SIMI VALLEY", "THOUSAND OAKS",
    ],
}

# The place names of each area code; a number of its range that no name
# takes is a blank record.
AREAS = {
    "818": [
        HOME, "AGOURA", "ALHAMBRA", "ARCADIA", "BURBANK", "CANOGA PARK", "EL MONTE",
        "GLENDALE", "GRANADA HILLS", "LA CANADA", "LA CRESCENTA", "MONROVIA",
        "NORTH HOLLYWOOD", "NORTHRIDGE", "PACOIMA", "PASADENA", "RESEDA",
        "SAN FERNANDO", "SEPULVEDA", "SIERRA MADRE", "SUNLAND-TUJUNGA",
        "SUN VALLEY", "CHATSWORTH", "ENCINO", "TARZANA",
    ],
    "213": [
        "LOS ANGELES 1", "LOS ANGELES 2", "LOS ANGELES 3", "LOS ANGELES 4",
        "LOS ANGELES 5", "LOS ANGELES 6", "LOS ANGELES 7", "LOS ANGELES 8",
        "LOS ANGELES 9", "LOS ANGELES 10", "LOS ANGELES 11", "LOS ANGELES 12",
        "LOS ANGELES 13", "LOS ANGELES 14", "MONTEBELLO", "EAGLE ROCK",
    ],
    "714": [
        "ANAHEIM", "SANTA ANA", "ORANGE", "IRVINE", "FULLERTON",
        "GARDEN GROVE", "HUNTINGTON BEACH", "COSTA MESA", "NEWPORT BEACH",
        "TUSTIN", "BUENA PARK", "WESTMINSTER", "FOUNTAIN VALLEY", "CYPRESS",
        "LA HABRA", "BREA", "PLACENTIA", "YORBA LINDA", "LAGUNA BEACH",
        "MISSION VIEJO", "SAN CLEMENTE", "CAPISTRANO", "DANA POINT",
        "EL TORO", "LAGUNA NIGUEL", "SEAL BEACH", "LOS ALAMITOS", "STANTON",
        "CORONA DEL MAR", "RIVERSIDE", "SAN BERNARDINO", "ONTARIO", "POMONA",
        "UPLAND", "CHINO", "CORONA", "REDLANDS", "FONTANA", "RIALTO",
        "COLTON", "MORENO VALLEY", "PERRIS", "HEMET", "BANNING", "NORCO",
        "CLAREMONT", "MONTCLAIR", "LOMA LINDA", "YUCAIPA", "BIG BEAR LAKE",
        "LAKE ELSINORE", "TEMECULA",
    ],
    "619": [
        "SAN DIEGO", "CHULA VISTA", "NATIONAL CITY", "EL CAJON", "LA MESA",
        "LEMON GROVE", "SANTEE", "LAKESIDE", "POWAY", "ESCONDIDO",
        "OCEANSIDE", "CARLSBAD", "VISTA", "SAN MARCOS", "ENCINITAS",
        "DEL MAR", "LA JOLLA", "CORONADO", "IMPERIAL BEACH", "SAN YSIDRO",
        "RAMONA", "JULIAN", "ALPINE", "FALLBROOK", "EL CENTRO", "CALEXICO",
        "BRAWLEY", "PALM SPRINGS", "PALM DESERT", "INDIO", "BLYTHE",
        "BARSTOW", "VICTORVILLE", "HESPERIA", "APPLE VALLEY", "RIDGECREST",
        "BISHOP", "TWENTYNINE PALMS",
    ],
    "805": [
        "VENTURA", "CONEJO", "MOORPARK", "NEWBURY PARK", "SIMI VALLEY",
        "THOUSAND OAKS", "NEWHALL", "CASTAIC", "SAUGUS CANYON", "OXNARD",
        "CAMARILLO", "SANTA PAULA", "FILLMORE", "OJAI", "PORT HUENEME",
        "SANTA BARBARA", "GOLETA", "CARPINTERIA", "LANCASTER", "PALMDALE",
        "VALENCIA", "SANTA MARIA", "LOMPOC", "SAN LUIS OBISPO", "BAKERSFIELD",
    ],
    "602": [
        "PHOENIX", "TUCSON", "MESA", "TEMPE", "FLAGSTAFF", "YUMA", "PRESCOTT",
    ],
    "310": [
        "LONG BEACH", "BEVERLY HILLS", "CULVER CITY", "DOWNEY", "EL SEGUNDO",
        "INGLEWOOD", "MALIBU", "MAR VISTA", "PICO RIVERA", "SANTA MONICA",
        "WEST LOS ANGELES", "TORRANCE", "COMPTON", "GARDENA",
        "HAWTHORNE", "SAN PEDRO", "REDONDO BEACH", "WHITTIER", "NORWALK",
        "LAKEWOOD", "BELLFLOWER", "CARSON", "VENICE",
    ],
}

# The share of an area code's prefixes (N11 codes left out) that are assigned.
COVERAGE = {"818": 0.80, "213": 0.86, "714": 0.70, "619": 0.62, "805": 0.55,
            "602": 0.45, "310": 0.78}

# A city's weight, ten times one of these plus 0-9 drawn at random: its part
# of its area's assigned prefixes. The first name listed for an area code is
# its main city and weighs as much as the heaviest of the others.
WEIGHTS = [1, 1, 2, 2, 3, 3, 4, 6, 9]

LONGEST_BLOCK = 12
DEMO_PREFIX = 555

CALLS = 320
LONGEST_CALL = 30 * 60  # seconds
CONTACTS = 90
EXTENSIONS = range(101, 119)
DAYS = [datetime.date(2026, 11, d) for d in (2, 3, 4, 5, 6, 9, 10, 11)]
# The share of the regular numbers in each class.
CLASS_SHARE = [("LOCAL", 48), ("ZONE2", 24), ("TOLL", 16), ("LD", 12)]
# Calls to a number whose prefix no city has (misdialed or out of service).
NOT_ASSIGNED_CALLS = 12
# How the number is written, with its weight; "7" forms only for area 818.
NOTATIONS = [("1AAAPPPLLLL", 17), ("+1 AAA PPP LLLL", 16), ("AAAPPPLLLL", 16),
             ("(AAA) PPP-LLLL", 17), ("AAA.PPP.LLLL", 14), ("AAA-PPP-LLLL", 13),
             ("1-AAA-PPP-LLLL", 1), ("7PPPLLLL", 4), ("7PPP-LLLL", 2)]
# Dialed strings that are no number of the seven area codes, and how often.
SPECIAL = [("911", 1), ("011 44 20 7946 0958", 3), ("1-800-555-0142", 2),
           ("555-12", 2)]


def is_n11(prefix):
    return prefix % 100 == 11


def numbers_of(area):
    return [n for r in RANGES[area] for n in r]


def make_cities():
    """City number -> name ('' for a blank record), all 199 numbers."""
    for names in RATED.values():
        for name in names:
            if not any(name in listed for listed in AREAS.values()):
                raise SystemExit("%s, a rated city, has no area code" % name)
    cities = {}
    for area, names in AREAS.items():
        rng = random.Random(SEED * 1000 + int(area))
        numbers = numbers_of(area)
        if len(names) > len(numbers):
            raise SystemExit("area %s has %d names for %d numbers" % (area, len(names), len(numbers)))
        slots = list(names) + [""] * (len(numbers) - len(names))
        rng.shuffle(slots)
        for number, name in zip(numbers, slots):
            if len(name.encode()) > 16 or name != name.upper():
                raise SystemExit("bad city name %r" % name)
            cities[number] = name
    return dict(sorted(cities.items()))


def make_prefixes(cities):
    """(area, prefix) -> city number, for the assigned prefixes only."""
    assigned = {}
    for area in AREAS:
        rng = random.Random(SEED * 7919 + int(area))
        own = [n for n in numbers_of(area) if cities[n]]
        usable = [p for p in range(201, 1000) if not is_n11(p)]
        total = round(COVERAGE[area] * len(usable))
        weights = {n: 10 * rng.choice(WEIGHTS) + rng.randint(0, 9) for n in own}
        main = [n for n in own if cities[n] == AREAS[area][0]][0]
        weights[main] = max(weights.values())
        whole = sum(weights.values())
        share = {n: max(1, total * weights[n] // whole) for n in own}
        # What the rounding left over goes to the heaviest cities first.
        heaviest = sorted(own, key=lambda n: (-weights[n], n))
        i = 0
        while sum(share.values()) < total:
            share[heaviest[i % len(heaviest)]] += 1
            i += 1
        blocks = []
        for n in own:
            left = share[n]
            while left > 0:
                size = min(left, rng.randint(1, LONGEST_BLOCK))
                blocks.append((n, size))
                left -= size
        rng.shuffle(blocks)
        gaps = [0] * (len(blocks) + 1)
        for _ in range(len(usable) - sum(size for _, size in blocks)):
            gaps[rng.randrange(len(gaps))] += 1
        laid = []
        for gap, block in zip(gaps, blocks + [(0, 0)]):
            laid += [0] * gap
            laid += [block[0]] * block[1]
        for prefix, city in zip(usable, laid):
            if city:
                assigned[(area, prefix)] = city
        if area != HOME_AREA:
            assigned.pop((area, DEMO_PREFIX), None)
        elif (area, DEMO_PREFIX) not in assigned:
            below = max(p for (a, p) in assigned if a == area and p < DEMO_PREFIX)
            assigned[(area, DEMO_PREFIX)] = assigned[(area, below)]
    for n, name in cities.items():
        if name and n not in assigned.values():
            raise SystemExit("%s has no prefix" % name)
    return assigned


def call_class(name):
    for cls, names in RATED.items():
        if name in names:
            return cls
    return "LD"


def written(notation, area, prefix, line):
    digits = {"AAA": area, "PPP": "%03d" % prefix, "LLLL": "%04d" % line}
    text = notation[1:] if notation.startswith("7") else notation
    for field, value in digits.items():
        text = text.replace(field, value)
    return text


def numbered(rng, area, prefix, line):
    """The number written in a notation drawn for it, and where it goes."""
    forms = [(n, w) for n, w in NOTATIONS if area == "818" or not n.startswith("7")]
    notation = rng.choices([n for n, _ in forms], [w for _, w in forms])[0]
    return written(notation, area, prefix, line), (area, prefix)


def make_calls(cities, assigned):
    rng = random.Random(SEED * 31 + 5)
    by_class = {}
    for (area, prefix), city in sorted(assigned.items()):
        by_class.setdefault(call_class(cities[city]), []).append((area, prefix))
    unassigned = [(area, p) for area in AREAS for p in range(201, 1000)
                  if not is_n11(p) and (area, p) not in assigned]
    # Cities of the class first, then one of the city's prefixes: a city with
    # few prefixes is called as often as one with many.
    cities_of = {}
    for cls, prefixes in by_class.items():
        for area, prefix in prefixes:
            cities_of.setdefault(cls, {}).setdefault(assigned[(area, prefix)], []).append((area, prefix))
    classes = [c for c, _ in CLASS_SHARE]
    shares = [w for _, w in CLASS_SHARE]
    contacts = []
    while len(contacts) < CONTACTS:
        cls = rng.choices(classes, shares)[0]
        city = rng.choice(sorted(cities_of[cls]))
        area, prefix = rng.choice(cities_of[cls][city])
        contacts.append((area, prefix, rng.randrange(10000)))
    # A few regular numbers are called far more often than the rest.
    weights = [1.0 + 8.0 / (1 + i // 4) for i in range(len(contacts))]
    dialed = []
    for special, times in SPECIAL:
        dialed += [(special, None)] * times
    for _ in range(NOT_ASSIGNED_CALLS):
        area, prefix = rng.choice(unassigned)
        dialed.append(numbered(rng, area, prefix, rng.randrange(10000)))
    while len(dialed) < CALLS:
        dialed.append(numbered(rng, *rng.choices(contacts, weights)[0]))
    rng.shuffle(dialed)

    per_day = [CALLS // len(DAYS)] * len(DAYS)
    for i in range(CALLS - sum(per_day)):
        per_day[rng.randrange(len(DAYS))] += 1
    starts = []
    for day, count in zip(DAYS, per_day):
        seconds = sorted(rng.sample(range(8 * 3600, 18 * 3600), count))
        starts += [datetime.datetime.combine(day, datetime.time()) + datetime.timedelta(seconds=s)
                   for s in seconds]
    rows = []
    for (text, where), start in zip(dialed, starts):
        if rng.random() < 0.04:
            length = 0
        elif where is None or where not in assigned:
            length = rng.randint(2, 40)
        else:
            length = min(LONGEST_CALL, int(rng.expovariate(1 / 190.0)) + 5)
        if length and rng.random() < 0.16:
            duration = "%d:%02d:%02d" % (length // 3600, length // 60 % 60, length % 60)
        else:
            duration = str(length)
        rows.append([str(rng.choice(EXTENSIONS)), text, start.strftime("%Y-%m-%dT%H:%M:%S"), duration])
    return rows


def text(header, rows):
    out = io.StringIO()
    writer = csv.writer(out, lineterminator="\n")
    writer.writerow(header)
    writer.writerows(rows)
    return out.getvalue()


def main(argv):
    check = "--check" in argv[1:]
    args = [a for a in argv[1:] if a != "--check"]
    here = os.path.dirname(os.path.abspath(__file__))
    directory = args[0] if args else os.path.normpath(os.path.join(here, "..", "sample"))
    cities = make_cities()
    assigned = make_prefixes(cities)
    order = list(AREAS)
    files = {
        "cities.csv": text(["number", "name"], [[n, name] for n, name in cities.items()]),
        "prefixes.csv": text(["area", "prefix", "city"], [
            [area, prefix, city] for (area, prefix), city in
            sorted(assigned.items(), key=lambda k: (order.index(k[0][0]), k[0][1]))]),
        "calls.csv": text(["extension", "dialed", "start", "duration"], make_calls(cities, assigned)),
    }
    stale = []
    for name, content in files.items():
        path = os.path.join(directory, name)
        if check:
            try:
                with open(path, newline="") as f:
                    if f.read() == content:
                        continue
            except OSError:
                pass
            stale.append(path)
        else:
            with open(path, "w", newline="") as f:
                f.write(content)
    for path in stale:
        print("%s is not what tools/make_sample.py writes" % path, file=sys.stderr)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
