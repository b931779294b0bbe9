#!/usr/bin/env python3
"""Every example of dialmap --help and of dialmap.1, run in a shell with the
sample data (dialmap on the PATH, through pipes) and its output checked
against the sample's text form. An example without a check here fails, and
so does a check whose example is gone; the --dialplan examples are checked by
dialplan_test.py.

Usage: examples_test.py BUILD/dialmap SOURCE_DIR
"""
import csv
import io
import json
import os
import re
import select
import signal
import subprocess
import sys
import tempfile
import unittest

DIALMAP = SOURCE = None


def sample_prefixes():
    """{(area, prefix): city name} from the sample's text form."""
    with open(os.path.join(SOURCE, "sample", "cities.csv"), newline="") as f:
        names = {row["number"]: row["name"] for row in csv.DictReader(f)}
    with open(os.path.join(SOURCE, "sample", "prefixes.csv"), newline="") as f:
        return {(row["area"], row["prefix"]): names[row["city"]] for row in csv.DictReader(f)}


def help_examples():
    text = subprocess.run([DIALMAP, "--help"], capture_output=True, check=True).stdout.decode()
    lines = text.split("\nExamples:\n", 1)[1].split("\n\n", 1)[0].splitlines()
    return [re.split(r"\s{2,}", line.strip())[0] for line in lines]


def manual_examples():
    """Each line of an example block, or a whole block that is a script."""
    with open(os.path.join(SOURCE, "docs", "dialmap.1")) as f:
        page = f.read()
    section = page.split("\n.SH EXAMPLES\n", 1)[1].split("\n.SH ", 1)[0]
    examples = []
    for block in re.findall(r"^\.EX\n(.*?)^\.EE", section, re.S | re.M):
        block = block.replace("\\-", "-")
        examples += [block] if block.startswith("#!") else block.splitlines()
    return examples


class ExamplesTest(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.TemporaryDirectory()
        bin_dir = os.path.join(self.work.name, "bin")
        os.mkdir(bin_dir)
        os.symlink(DIALMAP, os.path.join(bin_dir, "dialmap"))
        self.env = dict(os.environ, PATH=bin_dir + ":" + os.environ["PATH"],
                        DIALMAP_DATA=os.path.join(os.path.dirname(DIALMAP), "sample"))
        self.prefixes = sample_prefixes()

    def tearDown(self):
        self.work.cleanup()

    def sh(self, command, env=None):
        script = command if command.startswith("#!") else "set -e; " + command
        r = subprocess.run(["sh", "-c", script], cwd=self.work.name, env=dict(self.env, **(env or {})),
                           stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
        self.assertEqual(r.stderr, b"", command)
        return r.returncode, r.stdout.decode()

    def file(self, name):
        with open(os.path.join(self.work.name, name)) as f:
            return f.read()

    def answer(self, area, prefix, line):
        city = self.prefixes[(area, prefix)]
        return f"The number {prefix}-{line} is assigned to {city} in the {area} area code ("

    # One check per example, by its exact text.
    def number_and_city(self, command):
        status, out = self.sh(command)
        self.assertEqual(status, 0)
        self.assertIn(self.answer("818", "555", "1234"), out)
        self.assertIn("\nBURBANK (818 area code) (LOCAL)\n", out)

    def count_of_a_city(self, command):
        status, out = self.sh(command)
        self.assertEqual(status, 0)
        burbank = [p for (a, p), city in self.prefixes.items() if a == "818" and city == "BURBANK"]
        self.assertEqual(out, f"{len(burbank)}\n")

    def script_of_numbers(self, command):
        numbers = ["818-555-1234"] + [
            next(f"{area}-{p}-0001" for a, p in sorted(self.prefixes) if a == area)
            for area in ("213", "310")]
        with open(os.path.join(self.work.name, "numbers.txt"), "w") as f:
            f.write("".join(n + "\n" for n in numbers))
        status, out = self.sh(command)
        self.assertEqual(status, 0)
        lines = out.splitlines()
        self.assertEqual(len(lines), len(numbers), out)
        for number, line in zip(numbers, lines):
            self.assertTrue(line.startswith(self.answer(*number.split("-"))), (number, line))

    def csv_file(self, command):
        self.assertEqual(self.sh(command), (0, ""))
        rows = list(csv.DictReader(io.StringIO(self.file("818.csv"), newline="")))
        self.assertEqual([r["prefix"] for r in rows], [str(p) for p in range(201, 1000)])
        for r in rows:
            self.assertEqual(r["city"], self.prefixes.get(("818", r["prefix"]), ""), r)

    def city_and_class(self, command):
        self.assertEqual(self.sh(command), (0, "city\tclass\nARCADIA\tTOLL\n"))

    def status_in_a_script(self, command):
        assigned = "818-555-1234"
        unassigned = next(f"310-{p}-0000" for p in range(201, 1000)
                          if ("310", str(p)) not in self.prefixes)
        self.assertEqual(self.sh(command, {"number": assigned}), (0, "assigned\n"))
        self.assertEqual(self.sh(command, {"number": unassigned}), (0, ""))

    def find(self, command):
        status, out = self.sh(command)
        self.assertEqual(status, 0)
        names = sorted({name for name in self.prefixes.values() if "LOS ANG" in name})
        self.assertEqual(sorted(re.split(r"\s{2,}", l.strip())[1] for l in out.splitlines()), names)

    def city_prefixes(self, command):
        status, out = self.sh(command)
        self.assertEqual(status, 0)
        mine = sorted(p for (a, p), city in self.prefixes.items() if city == "LOS ANGELES 5")
        self.assertIn("\nLOS ANGELES 5 (213 area code) (", out)
        self.assertEqual(sorted(re.findall(r"\b\d{3}\b", out.split("---\n", 1)[1])), mine)

    def maps(self, command):
        status, out = self.sh(command)
        self.assertEqual(status, 0)
        # Through a pipe one character a prefix: 818's picture, then BURBANK's
        # with its own prefixes marked, each followed by its key.
        self.assertTrue(out.startswith("AREA CODE 818\n"), out)
        burbank = out.split("\nBURBANK (818 area code) (LOCAL)\n", 1)[1]
        grid, key = burbank.rstrip("\n").rsplit("\n\n", 1)
        mine = sum(1 for (a, p), city in self.prefixes.items() if a == "818" and city == "BURBANK")
        self.assertEqual(grid.count("*"), mine)
        self.assertEqual(key, f"* BURBANK {mine}   . OTHER PREFIXES {799 - mine}")

    def calls_as_logged(self, command):
        # Each line is answered while the log is still open: the record of a
        # call comes before the next one is logged.
        log = os.path.join(self.work.name, "calls.log")
        with open(log, "w") as f:
            f.write("(818) 555-1234\n")
        # Unbuffered: select asks the pipe, so no line may wait in a buffer
        # of ours (the header and the first answer can come in one read).
        p = subprocess.Popen(["sh", "-c", command], cwd=self.work.name, env=self.env,
                             stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, start_new_session=True, bufsize=0)
        try:
            # Read from the descriptor itself: a buffered readline could take
            # the next answer into its buffer, where select does not see it.
            held = [b""]

            def line():
                while b"\n" not in held[0]:
                    ready, _, _ = select.select([p.stdout.fileno()], [], [], 20)
                    self.assertTrue(ready, "no answer while the log stays open")
                    piece = os.read(p.stdout.fileno(), 65536)
                    self.assertTrue(piece, "the output ended")
                    held[0] += piece
                first, held[0] = held[0].split(b"\n", 1)
                return first.decode() + "\n"
            self.assertTrue(line().startswith("query\tkind\t"))
            self.assertEqual(line().split("\t")[:8],
                             ["818-555-1234", "number", "818", "555", "1234", "ARCADIA", "TOLL",
                              "true"])
            prefix = min(p for a, p in self.prefixes if a == "213")
            with open(log, "a") as f:
                f.write("1-213-%s-0001\n" % prefix)
            self.assertEqual(line().split("\t")[5], self.prefixes[("213", prefix)])
        finally:
            os.killpg(p.pid, signal.SIGTERM)
            p.wait(timeout=20)
            p.stdout.close()
            p.stderr.close()

    def call_log_summary(self, command):
        # The sample call log: 320 calls, some not assigned or no number.
        for name in ("calls.csv", "rates.csv"):
            with open(os.path.join(SOURCE, "sample", name)) as f, \
                    open(os.path.join(self.work.name, name), "w") as g:
                g.write(f.read())
        status, out = self.sh(command + "; echo status $?".replace("; echo", " || echo"))
        lines = out.splitlines()
        self.assertEqual(lines[-1], "status 1")
        self.assertEqual(lines[0].split()[:2], ["CLASS", "CALLS"])
        self.assertEqual(lines[0].split()[2:], ["MINUTES", "COST"] if "--rates" in command else [])
        self.assertIn(["TOTAL", "320"], [l.split()[:2] for l in lines])
        self.assertIn("CITY", [l.split()[0] for l in lines if l])

    CHECKS = {
        "dialmap 818-555-1234 BURBANK": number_and_city,
        "dialmap --format=tsv 818 | grep -c BURBANK": count_of_a_city,
        "#!/bin/sh\nwhile read -r number; do\n    dialmap \"$number\" | sed -n 3p\n"
        "done < numbers.txt\n": script_of_numbers,
        "dialmap --format=csv 818 > 818.csv": csv_file,
        "dialmap --format=tsv 818-555-1234 | cut -f6,7": city_and_class,
        "if dialmap --format=json \"$number\" > /dev/null; then echo assigned; fi":
            status_in_a_script,
        "dialmap --find los_ang": find,
        "dialmap LOS_ANGELES_5": city_prefixes,
        "dialmap --map 818 --map BURBANK": maps,
        "dialmap --map 818 --map burbank": maps,
        "tail -f calls.log | dialmap --dialed --format=tsv": calls_as_logged,
        "dialmap --column dialed --summary < calls.csv": call_log_summary,
        "dialmap --input calls.csv --column dialed --duration duration --rates rates.csv --summary":
            call_log_summary,
    }

    def test_every_example_is_checked_and_true(self):
        examples = {e for e in help_examples() + manual_examples() if "--dialplan" not in e}
        self.assertEqual(examples, set(self.CHECKS))
        for example in sorted(examples):
            with self.subTest(example=example):
                self.CHECKS[example](self, example)


if __name__ == "__main__":
    DIALMAP = os.path.abspath(sys.argv.pop(1))
    SOURCE = os.path.abspath(sys.argv.pop(1))
    unittest.main()
