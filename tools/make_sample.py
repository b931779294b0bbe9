#!/usr/bin/python3
"""Writes the sample data of dialmap as text: sample/cities.csv,
sample/prefixes.csv and sample/settings.csv.

The city numbers follow the number ranges of the area codes. The prefixes
come from the public geocoding facts of the python3-phonenumbers package
(which place a +1 NPA-NXX number is in), mapped onto the sample's cities;
a place that has no geocoded prefix gets a few unassigned ones, and generic
"Los Angeles" prefixes are shared among the districts in runs of ten. Service
codes (N11, 555, 950, 976) stay unassigned, except 818-555 for demonstrations.

Run once from the repository's top: /usr/bin/python3 tools/make_sample.py
The build itself never runs it.
"""
import os
import sys

import phonenumbers
from phonenumbers import geocoder

# City number -> name; a number not listed is a blank record.
CITIES = {}


def place(first, names):
    for i, name in enumerate(names):
        if name:
            assert len(name) <= 16, name
            CITIES[first + i] = name


place(1, ["BURBANK", "GLENDALE", "VAN NUYS", "NORTH HOLLYWOOD", "SUN VALLEY",
          "SAN FERNANDO", "PACOIMA", "NORTHRIDGE", "CANOGA PARK", "RESEDA",
          "GRANADA HILLS", "SEPULVEDA", "SUNLAND-TUJUNGA", "LA CANADA",
          "LA CRESCENTA", "PASADENA", "ALHAMBRA", "ARCADIA", "MONROVIA",
          "SIERRA MADRE", "EL MONTE", "AGOURA", "SYLMAR", "WOODLAND HILLS",
          "CALABASAS", None])                                        # 1-26, 818
place(27, ["SANTA MONICA", "BEVERLY HILLS", "CULVER CITY", "INGLEWOOD",
           "EL SEGUNDO", "MALIBU", "MAR VISTA"])                     # 27-33, 310
place(34, ["LOS ANGELES 1"])                                         # 34, 213
place(35, ["WEST LOS ANGELES", "LOS ANGELES 13", "LOS ANGELES 14"])  # 35-37, 310
place(38, ["LOS ANGELES %d" % n for n in range(2, 13)]
      + ["DOWNEY", "MONTEBELLO", "PICO RIVERA"])                     # 38-51, 213
place(52, ["TORRANCE", "COMPTON", "GARDENA", "HAWTHORNE", "SAN PEDRO",
           "PALISADES", "MANHATTAN BEACH", "WEST HOLLYWOOD", "TOPANGA",
           "AVALON", "HARBOR CITY", "LYNWOOD", None])                # 52-64, 310
place(65, ["EAST LOS ANGELES"])                                      # 65, 213
place(66, ["REDONDO BEACH"])                                         # 66, 310
place(67, ["ANAHEIM", "ORANGE", "SANTA ANA", "HUNTINGTON BEACH", "FULLERTON",
           "TUSTIN", "BUENA PARK", "GARDEN GROVE", "BREA", "YORBA LINDA",
           "FOUNTAIN VALLEY", "WESTMINSTER", "COSTA MESA", "IRVINE",
           "NEWPORT BEACH", "LAGUNA BEACH", "LAGUNA NIGUEL", "LAGUNA HILLS",
           "MISSION VIEJO", "SAN CLEMENTE", None, "DANA POINT", "LAKE FOREST",
           "EL TORO", "CYPRESS", "LA PALMA", "LOS ALAMITOS", "SEAL BEACH",
           "STANTON", "PLACENTIA", "LA HABRA", "VILLA PARK", "SILVERADO",
           "TRABUCO CANYON", "MIDWAY CITY", "SUNSET BEACH", "CORONA DEL MAR",
           "BALBOA", "CAPISTRANO BEACH", "ALISO VIEJO", "FOOTHILL RANCH",
           "ROSSMOOR", "EL MODENA"])                                 # 67-124, 714
place(125, ["SAN DIEGO", "CHULA VISTA", "EL CAJON", "LA MESA", "SANTEE",
            "NATIONAL CITY", "LAKESIDE", "CORONADO", "ALPINE", "SAN YSIDRO",
            "JAMUL", "IMPERIAL BEACH", "LEMON GROVE", "SPRING VALLEY",
            "BONITA", "POWAY", "ESCONDIDO", "OCEANSIDE", "CARLSBAD",
            "ENCINITAS", "DEL MAR", "LA JOLLA", "RAMONA", "JULIAN", "VISTA",
            "SAN MARCOS", "FALLBROOK", "RANCHO SANTA FE", "SOLANA BEACH",
            None, "PINE VALLEY", "CAMPO", "DESCANSO", "BORREGO SPRINGS",
            "EL CENTRO", "BRAWLEY", "CALEXICO"])                     # 125-166, 619
place(167, ["THOUSAND OAKS", "SIMI VALLEY", "MOORPARK", "CONEJO",
            "NEWBURY PARK", "NEWHALL", "CASTAIC", "SAUGUS CANYON", "VENTURA",
            "OXNARD", "CAMARILLO", "SANTA BARBARA", "GOLETA", "CARPINTERIA",
            "SANTA PAULA", "OJAI", "FILLMORE", "SANTA MARIA", "LOMPOC",
            "SAN LUIS OBISPO", "ATASCADERO", "PASO ROBLES", "ARROYO GRANDE",
            "MORRO BAY", None])                                      # 167-191, 805
place(192, ["PHOENIX", "GLENDALE AZ", "TEMPE", "MESA", "SCOTTSDALE",
            "CHANDLER", None])                                       # 192-198, 602
place(199, ["PORT HUENEME"])                                         # 199, 805

AREA_CODES = [818, 213, 714, 619, 805, 602, 310]


def city_area_code(n):
    for last, code in [(26, 818), (33, 310), (34, 213), (37, 310), (51, 213),
                       (64, 310), (65, 213), (66, 310), (124, 714), (166, 619),
                       (191, 805), (198, 602), (199, 805)]:
        if n <= last:
            return code
    return 602


def number_of(name, area):
    for n, city in CITIES.items():
        if city == name and city_area_code(n) == area:
            return n
    raise KeyError((name, area))


# Geocoded place -> the sample's city, where the names differ.
ALIASES = {
    (818, "Agoura Hills"): "AGOURA",
    (818, "Panorama City"): "VAN NUYS",
    (310, "Pacific Palisades"): "PALISADES",
    (602, "Glendale"): "GLENDALE AZ",
}

# Generic places shared among several of the sample's districts.
SHARED = {
    (213, "Los Angeles"): ["LOS ANGELES %d" % n for n in range(1, 13)]
    + ["EAST LOS ANGELES", "DOWNEY", "MONTEBELLO", "PICO RIVERA"],
    (310, "Los Angeles"): ["WEST LOS ANGELES", "LOS ANGELES 13", "LOS ANGELES 14",
                           "MAR VISTA"],
}

SERVICE_CODES = {211, 311, 411, 511, 611, 711, 811, 911, 555, 950, 976}
FILL_RUN = 6  # unassigned prefixes given to a city that has none


def geocoded(area, prefix):
    number = phonenumbers.parse("+1%d%d4567" % (area, prefix))
    text = geocoder.description_for_number(number, "en")
    return text.rsplit(", ", 1)[0] if ", " in text else ""


def assign_area(area):
    table = {}
    for prefix in range(201, 1000):
        if prefix in SERVICE_CODES:
            continue
        where = geocoded(area, prefix)
        if not where:
            continue
        if (area, where) in SHARED:
            group = SHARED[(area, where)]
            name = group[((prefix - 201) // 10) % len(group)]
        else:
            name = ALIASES.get((area, where), where.upper())
        try:
            table[prefix] = number_of(name, area)
        except KeyError:
            pass  # a place the sample does not carry stays unassigned
    # Cities of this area code with no prefix yet get a run of free ones,
    # spread over the range so that unassigned prefixes remain between them.
    missing = [n for n in sorted(CITIES) if city_area_code(n) == area
               and n not in table.values()]
    free = [p for p in range(201, 1000) if p not in table and p not in SERVICE_CODES]
    if missing:
        step = max(len(free) // len(missing), FILL_RUN)
        for i, n in enumerate(missing):
            for p in free[i * step:i * step + FILL_RUN]:
                table[p] = n
    if area == 818:
        table[555] = number_of("BURBANK", 818)
    return table


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "sample"
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "cities.csv"), "w") as f:
        f.write("number,name\n")
        for n in range(1, max(CITIES) + 1):
            f.write("%d,%s\n" % (n, CITIES.get(n, "")))
    with open(os.path.join(out, "prefixes.csv"), "w") as f:
        f.write("area,prefix,city\n")
        for area in AREA_CODES:
            table = assign_area(area)
            for prefix in sorted(table):
                f.write("%d,%d,%d\n" % (area, prefix, table[prefix]))
    with open(os.path.join(out, "settings.csv"), "w") as f:
        f.write("highlight,foreground,background,lines\n14,7,1,25\n")


if __name__ == "__main__":
    main()
