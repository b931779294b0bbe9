#!/usr/bin/env python3
"""Rated call logs (--column) of the real program, read back by real readers.

CSV logs with quoted fields, line breaks, CRLF and a byte-order mark are rated
in CSV and JSON; Python's csv and json modules read the output back, every
input row must come out unchanged and its answer must be the one the plain
query of the same number gives. Then the usage errors, the costs of the
sample log, the summary against the sums over the records of the same run,
the README's summary, and the progress line on a terminal.

Usage: call_log_test.py BUILD/dialmap BUILD/sample SOURCE
"""
import csv
import io
import json
import os
import pty
import re
import subprocess
import sys
import tempfile
import unittest
from decimal import Decimal

DIALMAP = DATA = SOURCE = None
ANSWER = ["city", "class", "assigned", "area_code", "prefix", "error"]


def run(args, stdin=subprocess.DEVNULL, **kwargs):
    env = dict(os.environ, DIALMAP_DATA=DATA)
    env.pop("NO_COLOR", None)
    return subprocess.run([DIALMAP] + args, env=env, stdin=stdin, capture_output=True, timeout=120,
                          **kwargs)


def plain_answer(word):
    """The answer fields of the batch run's record for word."""
    out = run(["--format=csv", word]).stdout.decode()
    record = list(csv.DictReader(io.StringIO(out, newline="")))[0]
    return [record[f] for f in ANSWER]


class CsvLog(unittest.TestCase):
    # Quoted fields with commas, doubled quotes and line breaks, CRLF and LF
    # line ends, a byte-order mark; the numbers in the notations logs hold.
    LOG = ("\ufeffext,\"number, as dialed\",note\r\n"
           "101,(818) 555-1234,plain\r\n"
           "102,\"+1 213.555.0000\",\"says \"\"hi\"\", then\r\nhangs up\"\r\n"
           "103,5552222,\"a,b\"\n"
           "104,818-999-0000,\n"
           "105,011 44 20 7946 0958,abroad\n"
           "106,1-800-555-0199,toll-free\n"
           "107,8185551234\n").encode()

    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.path = os.path.join(self.dir.name, "log.csv")
        with open(self.path, "wb") as f:
            f.write(self.LOG)
        self.rows = list(csv.reader(io.StringIO(self.LOG.decode("utf-8-sig"), newline="")))

    def tearDown(self):
        self.dir.cleanup()

    def test_csv_rows_come_out_unchanged_with_the_plain_querys_answer(self):
        result = run(["--input", self.path, "--column", "number, as dialed", "--format=csv"])
        self.assertEqual(result.returncode, 1, result.stderr)  # some not assigned
        out = result.stdout.decode("utf-8")
        rows = list(csv.reader(io.StringIO(out, newline=""), strict=True))
        self.assertEqual(rows[0], self.rows[0] + ANSWER)
        self.assertEqual(len(rows), len(self.rows))
        expected_words = ["818-555-1234", "213-555-0000", "818-555-2222", "818-999-0000"]
        for i, word in enumerate(expected_words, start=1):
            self.assertEqual(rows[i][:3], self.rows[i])
            self.assertEqual(rows[i][3:], plain_answer(word), word)
        self.assertEqual(rows[5][3:], ["", "", "false", "", "", "not a telephone number"])
        self.assertEqual(rows[6][3:], ["", "", "false", "", "", "not a number of the seven area codes"])
        # The short row is kept, filled up to the header's width, with its error.
        self.assertEqual(rows[7][:3], ["107", "8185551234", ""])
        self.assertEqual(rows[7][-1], "line 9: 2 fields, the header has 3")
        # The bytes of every input row stand unchanged at the start of its record.
        for raw in self.LOG.decode("utf-8-sig").split("\r\n")[1:2] + ["102,\"+1 213.555.0000\",\"says"]:
            self.assertIn(raw, out)
        self.assertIn("\"says \"\"hi\"\", then\r\nhangs up\",", out)

    def test_json_objects_hold_the_input_columns_and_the_answer(self):
        result = run(["--input", self.path, "--column", "2", "--format=json"])
        records = [json.loads(line) for line in result.stdout.decode().splitlines()]
        self.assertEqual(len(records), len(self.rows) - 1)
        for record, row in zip(records[:6], self.rows[1:7]):
            self.assertEqual(list(record)[:3], self.rows[0])
            self.assertEqual([record[k] for k in self.rows[0]], row)
            self.assertEqual(list(record)[3:], ANSWER)
        self.assertEqual(records[1]["note"], "says \"hi\", then\r\nhangs up")
        self.assertIs(records[0]["assigned"], True)
        self.assertIs(records[3]["assigned"], False)

    def test_from_standard_input_as_from_a_file(self):
        with open(self.path, "rb") as f:
            piped = run(["--column", "2", "--format=csv"], stdin=f)
        self.assertEqual(piped.stdout, run(["--input", self.path, "--column", "2", "--format=csv"]).stdout)

    def test_files_named_relative_to_where_dialmap_was_started(self):
        # The data directory is entered first; the log and the rates are not there.
        with open(os.path.join(self.dir.name, "rates.csv"), "w") as f:
            f.write("class,per_minute,increment_s,minimum_s,connect\nTOLL,0.60,1,0,0\n")
        result = run(["--input", "log.csv", "--column", "2", "--duration", "1", "--rates", "rates.csv",
                      "--format=csv", "--quiet"], cwd=self.dir.name)
        self.assertEqual(result.stderr, b"")
        rows = list(csv.reader(io.StringIO(result.stdout.decode(), newline="")))
        self.assertEqual(rows[1][3], "ARCADIA")  # a toll call
        self.assertEqual(rows[1][-1], "1.01")  # 101 s at 0.60 a minute

    def test_an_unknown_column_is_a_usage_error_naming_the_columns(self):
        result = run(["--input", self.path, "--column", "dialled"])
        self.assertEqual(result.returncode, 2)
        self.assertEqual(result.stdout, b"")
        self.assertIn("no column 'dialled' in %s (its columns: ext, number, as dialed, note)" % self.path,
                      result.stderr.decode())


class SampleLog(unittest.TestCase):
    def setUp(self):
        self.calls = os.path.join(SOURCE, "sample", "calls.csv")
        self.rates = os.path.join(SOURCE, "sample", "rates.csv")

    def rated(self, *extra):
        return run(["--input", self.calls, "--column", "dialed", "--duration", "duration",
                    "--rates", self.rates] + list(extra))

    def test_summary_figures_are_the_sums_over_the_records_of_the_same_run(self):
        records = self.rated("--format=csv")
        self.assertIn(records.returncode, (0, 1), records.stderr)
        rows = list(csv.DictReader(io.StringIO(records.stdout.decode(), newline="")))
        self.assertEqual(len(rows), 320)
        sums = {}
        cities = {}
        for r in rows:
            group = "ERROR" if r["error"] else (r["class"] or "NOT ASSIGNED")
            d = r["duration"]
            seconds = int(d) if ":" not in d else sum(int(x) * m for x, m in zip(d.split(":"), (3600, 60, 1)))
            for g in (group, "TOTAL"):
                calls, secs, cost = sums.get(g, (0, 0, Decimal(0)))
                sums[g] = (calls + 1, secs + seconds, cost + Decimal(r["cost"] or "0"))
            if group != "ERROR" and r["city"]:
                cities[r["city"]] = cities.get(r["city"], 0) + 1
        summary = self.rated("--summary", "--format=csv")
        self.assertEqual(summary.returncode, records.returncode)
        told = list(csv.DictReader(io.StringIO(summary.stdout.decode(), newline="")))
        by_name = {(t["group"], t["name"]): t for t in told}
        for group, (calls, secs, cost) in sums.items():
            t = by_name[("total" if group == "TOTAL" else "class", group)]
            self.assertEqual(int(t["calls"]), calls, group)
            self.assertEqual(Decimal(t["minutes"]), (Decimal(secs) / 60).quantize(Decimal("0.1")), group)
            self.assertEqual(Decimal(t["cost"]), cost, group)
        top = [t for t in told if t["group"] == "city"]
        self.assertEqual(len(top), 10)
        most = sorted(cities.items(), key=lambda kv: (-kv[1], kv[0]))[:10]
        self.assertEqual([(t["name"], int(t["calls"])) for t in top], most)
        self.assertGreater(sums["LOCAL"][2], 0)
        # The sample log shows every group of the summary.
        for group in ("LOCAL", "ZONE2", "TOLL", "LD", "NOT ASSIGNED", "ERROR"):
            self.assertGreater(sums.get(group, (0,))[0], 0, group)

    def test_a_class_the_rates_lack_is_told_once_and_costs_nothing(self):
        with tempfile.NamedTemporaryFile("w", suffix=".csv") as rates:
            rates.write("class,per_minute,increment_s,minimum_s,connect\nLOCAL,0.03,60,60,0\n")
            rates.flush()
            args = ["--input", self.calls, "--column", "dialed", "--duration", "duration",
                    "--rates", rates.name, "--format=csv"]
            result = run(args)
            notes = result.stderr.decode().splitlines()
            self.assertEqual(sorted(notes), sorted(
                "dialmap: %s has no rate for class %s: its calls cost nothing" % (rates.name, c)
                for c in ("ZONE2", "TOLL", "LD")))
            rows = list(csv.DictReader(io.StringIO(result.stdout.decode(), newline="")))
            for r in rows:
                if r["class"] in ("ZONE2", "TOLL", "LD") and not r["error"]:
                    self.assertEqual(r["cost"], "0.00", r)
            self.assertEqual(run(args + ["--quiet"]).stderr, b"")

    def test_the_readme_shows_the_summary_of_the_sample_log(self):
        with open(os.path.join(SOURCE, "README.md")) as f:
            readme = f.read()
        command = ("dialmap --input sample/calls.csv --column dialed --duration duration "
                   "--rates sample/rates.csv --summary")
        summary = self.rated("--summary").stdout.decode()
        # Indented by four as a code block, its empty line bare.
        block = "".join(("    " + line if line else "") + "\n" for line in summary.splitlines())
        self.assertIn("    $ " + command + "\n" + block, readme)

    def test_usage_errors(self):
        for args, reason in [
                (["--rates", self.rates], "--rates needs --duration"),
                (["--rates", os.path.join(SOURCE, "sample", "cities.csv"), "--duration", "duration"],
                 "no column 'class'"),
        ]:
            result = run(["--input", self.calls, "--column", "dialed"] + args)
            self.assertEqual(result.returncode, 2, args)
            self.assertIn(reason, result.stderr.decode(), args)
            self.assertEqual(result.stdout, b"")


def read_to_end(master):
    """What the terminal's side got until it closed (EIO ends a pty), the
    master then closed."""
    shown = b""
    try:
        while True:
            chunk = os.read(master, 65536)
            if not chunk:
                break
            shown += chunk
    except OSError:
        pass
    os.close(master)
    return shown


def on_a_terminal(args, **env_extra):
    """What args write on standard output when it is a pseudo-terminal."""
    master, slave = pty.openpty()
    env = dict(os.environ, DIALMAP_DATA=DATA, TERM="xterm-256color", LANG="C.UTF-8", **env_extra)
    if "NO_COLOR" not in env_extra:
        env.pop("NO_COLOR", None)
    subprocess.run([DIALMAP] + args, env=env, stdin=subprocess.DEVNULL, stdout=slave,
                   stderr=subprocess.DEVNULL, timeout=120)
    os.close(slave)
    return read_to_end(master).decode().replace("\r\n", "\n")


class SummaryColours(unittest.TestCase):
    def test_classes_in_their_map_colours_on_a_terminal_unless_no_color(self):
        args = ["--input", os.path.join(SOURCE, "sample", "calls.csv"), "--column", "dialed", "--summary"]
        coloured = on_a_terminal(args)
        # As the --map legend draws them: LOCAL green, ZONE2 cyan, TOLL yellow,
        # LD magenta, NOT ASSIGNED dark grey; ERROR and TOTAL in the terminal's own.
        for name, sgr in [("LOCAL", "32"), ("ZONE2", "36"), ("TOLL", "33"), ("LD", "35"),
                          ("NOT ASSIGNED", "90")]:
            self.assertIn("\x1b[%s;49m%s\x1b[0m" % (sgr, name), coloured)
        self.assertIn("\nERROR ", coloured)
        plain = on_a_terminal(args, NO_COLOR="1")
        self.assertNotIn("\x1b", plain)
        self.assertEqual(re.sub(r"\x1b\[[0-9;]*m", "", coloured), plain)
        self.assertEqual(plain, run(args).stdout.decode())  # and through a pipe


class Progress(unittest.TestCase):
    def test_a_progress_line_on_a_terminal_for_a_large_file_and_none_in_the_output(self):
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "big.csv")
            with open(path, "w") as f:
                f.write("ext,dialed\n")
                for i in range(120000):
                    f.write("%d,818555%04d\n" % (100 + i % 50, i % 10000))
            for quiet in (False, True):
                master, slave = pty.openpty()
                args = ["--input", path, "--column", "dialed", "--format=csv"] + (["--quiet"] if quiet else [])
                env = dict(os.environ, DIALMAP_DATA=DATA)
                result = subprocess.run([DIALMAP] + args, env=env, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.PIPE, stderr=slave, timeout=120)
                os.close(slave)
                shown = read_to_end(master)
                self.assertEqual(result.stdout.count(b"\r\n"), 120001)
                self.assertNotIn(b"%", result.stdout)
                if quiet:
                    self.assertEqual(shown, b"")
                else:
                    self.assertRegex(shown, rb"big\.csv  \d+%  \d+ rows  \d+ rows/s")
                    # Wiped at the end: the last thing on the line is spaces.
                    last = shown.split(b"\r")[-2]
                    self.assertEqual(last.strip(b" "), b"")
            # Into a pipe, no progress and no note at all.
            self.assertEqual(run(["--input", path, "--column", "dialed"]).stderr, b"")


if __name__ == "__main__":
    DIALMAP = os.path.abspath(sys.argv.pop(1))
    DATA = os.path.abspath(sys.argv.pop(1))
    SOURCE = os.path.abspath(sys.argv.pop(1))
    unittest.main()
