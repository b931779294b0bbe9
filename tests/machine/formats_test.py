#!/usr/bin/env python3
"""The machine formats of the real program, read back by real readers.

Every query of a table is answered in text and in tsv, csv and json by the
same program on the same data; the records must name the same cities,
classes and errors as the text lines, with the same exit status. Then the
formats' statuses with what they write on standard error, a closed pipe and a
full disk. (The statuses of every mode are one table:
tests/e2e/exit_status_test.cpp.)

Usage: formats_test.py BUILD/dialmap
"""
import csv
import io
import json
import os
import re
import subprocess
import sys
import tempfile
import unittest

DIALMAP = None
FIELDS = ["query", "kind", "area_code", "prefix", "line", "city", "class", "assigned", "error"]
CITY_FIELDS = ["number", "city", "area_code", "class"]
AREAS = ["818", "213", "714", "619", "805", "602", "310"]

# Records 1..99 of the city file; record 4 is blank, numbers from 100 lie
# past its end. 67 holds CP437 letters, a comma and quotes.
CITIES = {1: b"BURBANK", 2: b"Glendale", 3: b"VAN NUYS", 5: b"SMALLTOWN", 27: b"SANTA MONICA",
          41: b"LOS ANGELES 5", 52: b"WEST LOS ANGELES", 67: b'CAF\x90, "OLD"'}
# The city of prefix 555 in each area code: a name, one past the file's end,
# a blank record, city 0, the CP437 name, an LD city, a 16-byte name.
CITY_OF_555 = [1, 150, 4, 0, 67, 5, 52]


def data_files(directory):
    prefixes = bytearray(5604)
    for a, city in enumerate(CITY_OF_555):
        prefixes[a * 800 + 555 - 201] = city
    for p in (201, 300, 999):
        prefixes[p - 201] = 1  # BURBANK in 818
    prefixes[400 - 201] = 3  # VAN NUYS in 818
    prefixes[5600:5604] = bytes([14, 7, 1, 25])
    names = bytearray(b" " * 16 * 99)
    for n, name in CITIES.items():
        names[(n - 1) * 16:(n - 1) * 16 + len(name)] = name
    with open(os.path.join(directory, "dialmap.dat"), "wb") as f:
        f.write(prefixes)
    with open(os.path.join(directory, "dmcity.dat"), "wb") as f:
        f.write(names)


def run(args, directory, **kwargs):
    env = {k: v for k, v in os.environ.items() if k != "DIALMAP_DATA"}
    return subprocess.run([DIALMAP] + args, cwd=directory, env=env, stdin=subprocess.DEVNULL,
                          capture_output=True, timeout=60, **kwargs)


# --- the text answers ----------------------------------------------------

NUMBER_LINE = re.compile(r"^The (?:prefix|number) (\S+) is (?:assigned to (.+)|NOT ASSIGNED) "
                         r"in the (\d{3}) area code(?: \((LOCAL|ZONE2|TOLL|LD)\))?$")
ERROR_LINE = re.compile(r"^(.*) - ERROR: (.*)$")
TITLE_LINE = re.compile(r"^(.+) \((\d{3}) area code\)(?: \((LOCAL|ZONE2|TOLL|LD)\))?$")


def text_answers(out):
    """(kind, area, prefix, city, class) for every answer line of a text run.

    The area listing shows no class: its entries carry None there."""
    lines = out.split("\n")
    assert lines[0].startswith("DIALMAP v3.1  "), lines[0]
    answers = []
    i = 2
    while i < len(lines):
        line = lines[i]
        i += 1
        m = NUMBER_LINE.match(line)
        if m:
            shown, city, area, klass = m.groups()
            answers.append(("line", area, shown[:3], city or "", klass or ""))
            continue
        m = ERROR_LINE.match(line)
        if m:
            answers.append(("error", m.group(2).lstrip(" ")))
            continue
        if line.startswith("AREA CODE "):
            area = line[len("AREA CODE "):]
            i += 1  # the hyphens
            while i < len(lines) and lines[i]:
                for col in (0, 26, 54):
                    entry = lines[i][col:col + 23]
                    if not entry:
                        continue
                    prefix, name = entry[1:4], entry[7:].rstrip(" ")
                    city = "" if name == "NOT ASSIGNED" else name
                    answers.append(("entry", area, prefix, city, None))
                i += 1
            continue
        m = TITLE_LINE.match(line)
        if m and i < len(lines) and set(lines[i]) == {"-"}:
            city, area, klass = m.groups()
            i += 1
            prefixes = []
            while i < len(lines) and lines[i]:
                prefixes += lines[i].split()
                i += 1
            for p in prefixes or [""]:
                answers.append(("entry", area, p, city, klass or ""))
            continue
        assert line == "", "unexpected text line: %r" % line
    return answers


# --- the records ---------------------------------------------------------

def tsv_records(out):
    lines = out.split("\n")
    assert lines[-1] == "", "no line end after the last record"
    assert lines[0].split("\t") == FIELDS, lines[0]
    records = []
    for line in lines[1:-1]:
        values = line.split("\t")
        assert len(values) == len(FIELDS), line
        records.append(dict(zip(FIELDS, values)))
    return records


def csv_records(raw):
    assert raw.endswith(b"\r\n")
    rows = list(csv.reader(io.StringIO(raw.decode("utf-8"), newline=""), strict=True))
    assert rows[0] == FIELDS, rows[0]
    for row in rows[1:]:
        assert len(row) == len(FIELDS), row
    return [dict(zip(FIELDS, row)) for row in rows[1:]]


def json_records(out):
    records = []
    for line in out.split("\n")[:-1]:
        record = json.loads(line)
        assert list(record) == FIELDS, line
        assert isinstance(record["assigned"], bool), line
        for name in FIELDS:
            if name != "assigned":
                assert isinstance(record[name], str), line
        record["assigned"] = "true" if record["assigned"] else "false"
        records.append(record)
    return records


def as_answers(records):
    """The records in the form of text_answers."""
    answers = []
    for r in records:
        assert r["kind"] in ("prefix", "number", "area", "city", "error"), r
        assert (r["assigned"] == "true") == (r["city"] != "" and r["prefix"] != ""), r
        if r["kind"] == "error":
            assert r["error"] and not (r["city"] or r["class"] or r["area_code"]), r
            answers.append(("error", r["error"]))
            continue
        assert r["error"] == "" and (r["class"] == "") == (r["city"] == ""), r
        kind = "line" if r["kind"] in ("prefix", "number") else "entry"
        klass = None if r["kind"] == "area" else r["class"]
        answers.append((kind, r["area_code"], r["prefix"], r["city"], klass))
    return answers


# The queries as command words, each with what must be in its answers.
QUERIES = [
    ("555", 7), ("555-1234", 7), ("818-555", 1), ("310-555-1234", 1), ("619-555", 1),
    ("818", 799), ("BURBANK", 4), ("SANTA_MONICA", 1), ("LOS_ANGELES_5", 1),
    ('CAF\u00c9,_"OLD"', 1), ("glendale", 1), ("van_nuys", 1),  # the home exchange: LOCAL
    ("NOWHERE", 1), ("200", 1), ("1000", 1),
    ("555-CALL", 1), ("555-555", 1), ("ABC", 1), ("555-12_4", 2), ("555-_818", 2), ("999", 7),
    ('"', 1), ('"FOO"', 1),  # fields of quotes alone, or quotes around the rest, need CSV quoting
]


class FormatsTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        data_files(self.dir.name)

    def tearDown(self):
        self.dir.cleanup()

    def formats(self, query):
        results = {}
        text = run([query], self.dir.name)
        self.assertIn(text.returncode, (0, 1), text.stderr)
        results["text"] = text_answers(text.stdout.decode("utf-8"))
        for name, read in (("tsv", lambda b: tsv_records(b.decode("utf-8"))),
                           ("csv", csv_records),
                           ("json", lambda b: json_records(b.decode("utf-8")))):
            r = run(["--format=" + name, query], self.dir.name)
            # Found or not found, the same for the text and the records.
            self.assertEqual(r.returncode, text.returncode, (name, r.stderr))
            self.assertEqual(r.stderr, b"")
            records = read(r.stdout)
            if query not in ("555-12_4", "555-_818"):  # split again, as the text does
                for rec in records:
                    self.assertEqual(rec["query"], query.upper().replace("_", " "), rec)
            results[name] = records
        return results

    def test_every_query_agrees_in_every_format(self):
        classes = {}  # a city's class as the text lines show it
        listings = []
        for query, count in QUERIES:
            with self.subTest(query=query):
                results = self.formats(query)
                text = results["text"]
                self.assertEqual(len(text), count, text)
                for name in ("tsv", "csv", "json"):
                    self.assertEqual(as_answers(results[name]), text, name)
                self.assertEqual(results["tsv"], results["csv"])
                self.assertEqual(results["tsv"], results["json"])
                for kind, *rest in text:
                    if kind != "error" and rest[3] is not None and rest[2]:
                        classes.setdefault(rest[2], rest[3])
                listings += results["tsv"]
        # The table holds every error text of the answers (a data file aside).
        self.assertEqual({r["error"] for r in listings if r["kind"] == "error"},
                         {"Prefix too low", "Prefix too high", "Mixing numbers and letters",
                          "Bad area code", "Unrecognized format", "City not supported by DIALMAP",
                          "This is an area code, not a phone number!"})
        # The area listing shows no class; its records carry the class the
        # other answers give the same city.
        for r in listings:
            if r["kind"] == "area" and r["city"] in classes:
                self.assertEqual(r["class"], classes[r["city"]], r)

        # The cases the table is there for.
        tsv = {q: tsv_records(run(["--format=tsv", q], self.dir.name).stdout.decode())
               for q in ("555", "CAF\u00c9,_\"OLD\"", "glendale")}
        self.assertEqual([(r["area_code"], r["city"], r["class"]) for r in tsv["555"]],
                         [("818", "BURBANK", "LOCAL"), ("213", "", ""), ("714", "", ""),
                          ("619", "", ""), ("805", 'CAF\u00c9, "OLD"', "LD"),
                          ("602", "SMALLTOWN", "LD"), ("310", "WEST LOS ANGELES", "LOCAL")])
        self.assertEqual(tsv["glendale"][0]["prefix"], "")  # a city holding no prefix
        vannuys = tsv_records(run(["--format=tsv", "818-400"], self.dir.name).stdout.decode())
        self.assertEqual(vannuys[0]["class"], "LOCAL")

    def test_city_search(self):
        for fmt in ("tsv", "csv", "json"):
            r = run(["--format=" + fmt, "--find", "los_"], self.dir.name)
            self.assertEqual(r.returncode, 0, r.stderr)
            if fmt == "tsv":
                lines = r.stdout.decode().split("\n")
                self.assertEqual(lines[0].split("\t"), CITY_FIELDS)
                rows = [line.split("\t") for line in lines[1:-1]]
            elif fmt == "csv":
                rows = list(csv.reader(io.StringIO(r.stdout.decode(), newline=""), strict=True))
                self.assertEqual(rows.pop(0), CITY_FIELDS)
            else:
                rows = []
                for line in r.stdout.decode().split("\n")[:-1]:
                    record = json.loads(line)
                    self.assertEqual(list(record), CITY_FIELDS)
                    self.assertIsInstance(record["number"], int)
                    rows.append([str(record[k]) for k in CITY_FIELDS])
            self.assertEqual(rows, [["41", "LOS ANGELES 5", "213", "TOLL"],
                                    ["52", "WEST LOS ANGELES", "310", "LOCAL"]], fmt)
        text = run(["--cities"], self.dir.name)
        self.assertEqual(text.returncode, 0)
        self.assertEqual(text.stdout.decode().split("\n")[:3],
                         ["  1  BURBANK           818  LOCAL", "  2  GLENDALE          818  LOCAL",
                          "  3  VAN NUYS          818  LOCAL"])
        self.assertEqual(len(text.stdout.decode().split("\n")), len(CITIES) + 1)


class StatusTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        data_files(self.dir.name)

    def tearDown(self):
        self.dir.cleanup()

    def test_statuses(self):
        cases = [
            (["--format=tsv", "818-555-1234"], 0),
            (["--format=json", "555"], 0),  # assigned in some area codes
            (["--format=csv", "818", "BURBANK"], 0),
            (["--format=tsv", "818-555-1234", "NOWHERE"], 1),
            (["--format=tsv", "213-555"], 1),  # past the end of the city file
            (["--format=tsv", "619-555-1234"], 1),  # city 0
            (["--format=tsv", "200"], 1),
            (["--format=tsv", "glendale"], 1),  # a city with no prefix
            (["--format=tsv", "555-12_4"], 1),
            (["--find", "SANTA"], 0),
            (["--find", "ZZZ"], 1),
            (["--format=json", "--cities"], 0),
            (["--format=xml", "818"], 2),
            (["--format=tsv"], 0),  # no query word: standard input (empty) is read
            (["--find", "SANTA", "818"], 2),
            (["NOWHERE"], 1),  # the text answers say the same
        ]
        for args, status in cases:
            with self.subTest(args=args):
                r = run(args, self.dir.name)
                self.assertEqual(r.returncode, status, r.stderr)
                self.assertEqual(r.stderr == b"", status != 2, r.stderr)

    def test_data_file_missing(self):
        os.remove(os.path.join(self.dir.name, "dmcity.dat"))
        for args in (["--format=tsv", "818-555"], ["--cities"], ["--format=csv", "--find", "A"]):
            r = run(args, self.dir.name)
            self.assertEqual(r.returncode, 2, args)
            self.assertNotEqual(r.stderr, b"")

    def test_closed_pipe_is_quiet(self):
        # Records go out as they are made, megabytes before the last word:
        # the run ends at the closed pipe with the status of what it had
        # answered, before the word that is not found.
        env = {k: v for k, v in os.environ.items() if k != "DIALMAP_DATA"}
        p = subprocess.Popen([DIALMAP, "--format=tsv"] + ["818"] * 50 + ["NOWHERE"],
                             cwd=self.dir.name, env=env,
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                             stdin=subprocess.DEVNULL)
        try:
            self.assertEqual(p.stdout.readline().decode().split("\t"), FIELDS[:-1] + ["error\n"])
            p.stdout.close()  # as | head -1 does
            err = p.stderr.read()
            self.assertEqual(p.wait(timeout=60), 0)  # the status so far: all found
            self.assertEqual(err, b"")
        finally:
            if p.poll() is None:
                p.kill()
            p.wait()
            p.stderr.close()

    def test_full_disk_is_trouble(self):
        with open("/dev/full", "wb") as full:
            r = subprocess.run([DIALMAP, "--format=json", "818"], cwd=self.dir.name, stdout=full,
                               stderr=subprocess.PIPE, stdin=subprocess.DEVNULL, timeout=60)
        self.assertEqual(r.returncode, 2)
        self.assertIn(b"cannot write", r.stderr)


if __name__ == "__main__":
    DIALMAP = os.path.abspath(sys.argv.pop(1))
    unittest.main()
