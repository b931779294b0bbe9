#!/usr/bin/env python3
"""The dial plans of the real program, checked number by number.

The class of every prefix of the seven area codes comes from the program's
own --format=tsv records. Each format must give back exactly those classes:
the list expanded run by run, the regular expressions run by real engines
(grep -E, Python's re, and PCRE through grep -P where grep has it), the PBX patterns by a matcher written from their
rules (X 0-9, Z 1-9, N 2-9, [..] sets and ranges, the leading _). On the
sample data, and on a small data set with a whole hundred of one class, a
lone prefix and a class with no prefix. Then the header, the exit statuses,
every example of --help and of the manual page, and the README's.

Usage: dialplan_test.py BUILD/dialmap SAMPLE_DIR MANUAL_PAGE
"""
import itertools
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

DIALMAP = SAMPLE = MANUAL = None
AREAS = ["818", "213", "714", "619", "805", "602", "310"]
CLASSES = ["LOCAL", "ZONE2", "TOLL", "LD"]
FORMATS = ["list", "regex", "asterisk"]
PCRE = subprocess.run(["grep", "-P", "x"], input=b"x\n", capture_output=True).returncode == 0
NOT_OURS = "212"  # an area code that is none of the seven


def run(args, directory, check_status=0, **kwargs):
    env = {k: v for k, v in os.environ.items() if k != "DIALMAP_DATA"}
    r = subprocess.run([DIALMAP] + args, cwd=directory, env=env, stdin=subprocess.DEVNULL,
                       capture_output=True, timeout=60, **kwargs)
    if check_status is not None and r.returncode != check_status:
        raise AssertionError("%s: status %d, %r" % (args, r.returncode, r.stderr))
    return r


def tsv_classes(directory, words=AREAS):
    """{(area, prefix): class} of every assigned prefix the words' records give."""
    out = run(["--format=tsv"] + list(words), directory, check_status=None).stdout.decode()
    lines = out.splitlines()
    assert lines[0].split("\t")[:7] == ["query", "kind", "area_code", "prefix", "line", "city",
                                        "class"], lines[0]
    classes = {}
    for line in lines[1:]:
        f = line.split("\t")
        if f[7] == "true":
            classes[(f[2], f[3])] = f[6]
    return classes


def home_area(directory):
    out = run(["--find", "van_nuys", "--format=tsv"], directory).stdout.decode()
    return [l.split("\t")[2] for l in out.splitlines()[1:] if l.split("\t")[1] == "VAN NUYS"][0]


def body(out, mark):
    """The lines after the header comments, which must all come first."""
    lines = out.splitlines()
    n = 0
    while n < len(lines) and lines[n].startswith(mark):
        n += 1
    return lines[:n], lines[n:]


def trie_patterns(prefixes):
    """Patterns of a trie of the prefixes with the last digits gathered: one
    per whole hundred, else one per ten that holds a prefix."""
    count = 0
    for h in range(10):
        hundred = {p for p in prefixes if p // 100 == h}
        if len(hundred) == 100:
            count += 1
        else:
            count += len({p // 10 for p in hundred})
    return count


# --- the three formats, read back ------------------------------------------

def expand_list(lines):
    """{(area, prefix): class} from the runs, and the runs."""
    classes, runs = {}, []
    for line in lines:
        klass, area, first, last = line.split("\t")
        runs.append((klass, area, int(first), int(last)))
        for p in range(int(first), int(last) + 1):
            key = (area, "%03d" % p)
            assert key not in classes, "prefix in two runs: %s" % (key,)
            classes[key] = klass
    return classes, runs


def maximal_runs(classes):
    """The maximal runs of consecutive prefixes of one class and area code."""
    count = 0
    for area in AREAS:
        last = None
        for p in range(201, 1000):
            klass = classes.get((area, "%03d" % p))
            if klass is not None and klass != last:
                count += 1
            last = klass
    return count


def parse_asterisk(pattern):
    """A PBX pattern as the digit set of each position, from its rules."""
    assert pattern.startswith("_"), pattern
    sets, i = [], 1
    any_digit = set("0123456789")
    while i < len(pattern):
        c = pattern[i]
        if c == "X":
            sets.append(any_digit)
        elif c == "Z":
            sets.append(any_digit - {"0"})
        elif c == "N":
            sets.append(any_digit - {"0", "1"})
        elif c.isdigit():
            sets.append({c})
        elif c == "[":
            end = pattern.index("]", i)
            inside, digits, k = pattern[i + 1:end], set(), 0
            assert inside, pattern
            while k < len(inside):
                if k + 2 < len(inside) and inside[k + 1] == "-":
                    assert inside[k] < inside[k + 2], pattern
                    digits |= {str(d) for d in range(int(inside[k]), int(inside[k + 2]) + 1)}
                    k += 3
                else:
                    assert inside[k].isdigit(), pattern
                    digits.add(inside[k])
                    k += 1
            sets.append(digits)
            i = end
        else:
            raise AssertionError("not a pattern character: %r in %s" % (c, pattern))
        i += 1
    return sets


def asterisk_contexts(lines):
    """{class: [pattern sets]} of the contexts, each exten line checked to set
    its context's class and to be followed by its Return."""
    contexts, current, i = {}, None, 0
    exten = re.compile(r"^exten => (_[^,]+),1,Set\(DIALMAP_CLASS=([A-Z0-9]+)\)$")
    while i < len(lines):
        line = lines[i]
        i += 1
        if line == "" or line.startswith(";"):
            continue
        m = re.match(r"^\[dialmap-([a-z0-9]+)\]$", line)
        if m:
            current = m.group(1).upper()
            assert current in CLASSES and current not in contexts, line
            contexts[current] = []
            continue
        m = exten.match(line)
        assert m and current is not None, line
        assert m.group(2) == current, line
        assert i < len(lines) and lines[i] == "same => n,Return()", line
        i += 1
        contexts[current].append((m.group(1), parse_asterisk(m.group(1))))
    return contexts


def pattern_index(patterns):
    """The patterns by their length and the digits their first four
    positions take, so that a number is tried against the few that can
    match it."""
    table = {}
    for _, sets in patterns:
        for head in itertools.product(*sets[:4]):
            table.setdefault((len(sets), "".join(head)), []).append(sets)
    return table


def matched(index, number):
    return any(pattern_matches(s, number) for s in index.get((len(number), number[:4]), []))


def pattern_matches(sets, number):
    return len(sets) == len(number) and all(d in s for d, s in zip(number, sets))


def numbers_to_check(home):
    """Every number whose class is asked, with (area, prefix) or None for one
    that must match no class: 10 and 1+10 digits of every three digits after
    the seven area codes and one other, and 7 digits, which only the home
    exchange's area code has; wrong lengths too."""
    numbers = {}
    for area in AREAS + [NOT_OURS]:
        for p in range(1000):
            line = "%04d" % ((p * 37) % 10000)
            key = (area, "%03d" % p) if area != NOT_OURS else None
            numbers[area + "%03d" % p + line] = key
            numbers["1" + area + "%03d" % p + line] = key
    for p in range(1000):
        numbers["%03d" % p + "5309"] = (home, "%03d" % p)
    for wrong in ["818555123", "81855512345", "2818555123", "118185551234", "8185551234x"]:
        numbers[wrong] = None
    return numbers


class DialPlanChecks:
    """The checks of every format against the tsv classes of a data set."""

    def check_all_formats(self, directory):
        classes = tsv_classes(directory)
        home = home_area(directory)
        numbers = numbers_to_check(home)
        # The PBX patterns have the home area code's seven-digit form, the
        # regular expressions only the ten-digit one.
        self.want = {n: (classes.get(k) if k else None) for n, k in numbers.items()}
        self.want_regex = {n: (k if len(n) != 7 else None) for n, k in self.want.items()}
        self.outs = {f: run(["--dialplan", f], directory).stdout.decode() for f in FORMATS}
        self.check_list(classes)
        self.check_regex()
        self.check_asterisk(classes, home)
        return classes

    def check_list(self, classes):
        header, lines = body(self.outs["list"], "#")
        self.assertEqual(header[-1], "# class\tarea_code\tprefix_from\tprefix_to")
        got, runs = expand_list(lines)
        self.assertEqual(got, classes)
        self.assertEqual(len(lines), maximal_runs(classes))
        order = [(CLASSES.index(k), AREAS.index(a), f) for k, a, f, _ in runs]
        self.assertEqual(order, sorted(order))

    def check_regex(self):
        _, lines = body(self.outs["regex"], "#")
        self.assertEqual([l.split("\t", 1)[0] for l in lines], CLASSES)
        with tempfile.NamedTemporaryFile("w", suffix=".txt") as f:
            f.write("".join(n + "\n" for n in self.want_regex))
            f.flush()
            for line in lines:
                klass, expression = line.split("\t")
                self.assertNotRegex(expression, r"\\[1-9]", "a back-reference")
                want = {n for n, k in self.want_regex.items() if k == klass}
                # POSIX extended, and PCRE where grep has it.
                for engine in ["-E"] + (["-P"] if PCRE else []):
                    grep = subprocess.run(["grep", engine, "-e", expression, f.name],
                                          capture_output=True, timeout=60)
                    self.assertIn(grep.returncode, (0, 1), grep.stderr)
                    self.assertEqual(set(grep.stdout.decode().split()), want,
                                     "grep %s %s" % (engine, klass))
                compiled = re.compile(expression)
                self.assertEqual({n for n in self.want_regex if compiled.search(n)}, want,
                                 "Python re " + klass)

    def check_asterisk(self, classes, home):
        _, lines = body(self.outs["asterisk"], ";")
        contexts = asterisk_contexts(lines)
        self.assertEqual(list(contexts), CLASSES)
        for klass, patterns in contexts.items():
            want = {n for n, k in self.want.items() if k == klass}
            index = pattern_index(patterns)
            got = {n for n in self.want if matched(index, n)}
            self.assertEqual(got, want, klass)
            # No more patterns than a trie of each area code's prefixes.
            for area in AREAS:
                mine = {int(p) for (a, p), k in classes.items() if a == area and k == klass}
                ten = [t for t, s in patterns if len(s) == 10 and t[1:4] == area]
                self.assertLessEqual(len(ten), trie_patterns(mine), (klass, area))
                self.assertEqual(len([t for t, s in patterns
                                      if len(s) == 11 and t[2:5] == area]), len(ten))
                if area == home:
                    self.assertEqual(len([s for s in patterns if len(s[1]) == 7]), len(ten))


class SampleTest(unittest.TestCase, DialPlanChecks):
    def test_every_prefix_of_the_sample_in_every_format(self):
        classes = self.check_all_formats(SAMPLE)
        self.assertEqual(set(classes.values()), set(CLASSES))

    def test_header_names_the_files_and_their_times(self):
        for fmt, mark in (("list", "#"), ("regex", "#"), ("asterisk", ";")):
            out = run(["--dialplan", fmt], SAMPLE).stdout.decode()
            header, _ = body(out, mark)
            for name in ("dialmap.dat", "dmcity.dat"):
                path = os.path.join(os.path.realpath(SAMPLE), name)
                when = time.strftime("%Y-%m-%d %H:%M:%S UTC",
                                     time.gmtime(os.stat(path).st_mtime))
                self.assertIn("%s %s: %s, modified %s" % (mark, name, path, when), header, fmt)

    def test_no_header_leaves_out_the_lists_column_names_only(self):
        for fmt in ("list", "regex", "asterisk"):
            out = run(["--dialplan", fmt, "818"], SAMPLE).stdout.decode().splitlines(True)
            bare = run(["--dialplan", fmt, "--no-header", "818"], SAMPLE).stdout.decode()
            names = "# class\tarea_code\tprefix_from\tprefix_to\n"
            self.assertEqual(names in out, fmt == "list", fmt)
            self.assertEqual(bare, "".join(line for line in out if line != names), fmt)

    def test_words_choose_the_prefixes(self):
        # An area code gives its own prefixes, a city its own, together the union.
        burbank = tsv_classes(SAMPLE, ["BURBANK"])
        area_805 = tsv_classes(SAMPLE, ["805"])
        out = run(["--dialplan", "list", "805", "burbank"], SAMPLE).stdout.decode()
        got, _ = expand_list(body(out, "#")[1])
        self.assertEqual(got, {**burbank, **area_805})
        self.assertTrue(burbank and area_805)


class FixtureTest(unittest.TestCase, DialPlanChecks):
    """A small data set: 818's 300-399 all a LOCAL city, 213-555 alone
    a TOLL city (and 321-329, 452-459), 310's 201-206 and 999 an LD city, and no ZONE2 city has a
    prefix; 714-555 and 619-555 name a city past the file's end and a blank
    record, which are not assigned. The cities are the sample's first of
    each class from VAN NUYS (the LOCAL one) on, so that a city file cut
    inside the TOLL one keeps the home exchange."""

    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        shutil.copy(os.path.join(SAMPLE, "dmcity.dat"), self.dir.name)
        cities = run(["--cities", "--format=tsv"], SAMPLE).stdout.decode().splitlines()[1:]
        home = next(int(l.split("\t")[0]) for l in cities if l.split("\t")[1] == "VAN NUYS")
        first = {}
        for line in cities:
            number, _, _, klass = line.split("\t")
            if int(number) >= home:
                first.setdefault(klass, int(number))
        self.first = first
        prefixes = bytearray(5604)
        for p in range(300, 400):
            prefixes[p - 201] = first["LOCAL"]
        # A lone prefix, and runs whose last digits are the PBX's Z and N.
        for p in [555] + list(range(321, 330)) + list(range(452, 460)):
            prefixes[800 + p - 201] = first["TOLL"]
        for p in list(range(201, 207)) + [999]:
            prefixes[6 * 800 + p - 201] = first["LD"]
        # Not assigned as the listings read them: a city past the end of the
        # city file, a blank record.
        prefixes[2 * 800 + 555 - 201] = 250
        with open(os.path.join(SAMPLE, "dmcity.dat"), "rb") as f:
            names = f.read()
        assert len(names) < 250 * 16
        prefixes[3 * 800 + 555 - 201] = next(
            n for n in range(1, len(names) // 16 + 1) if not names[(n - 1) * 16:n * 16].strip())
        prefixes[5600:5604] = bytes([14, 7, 1, 25])
        with open(os.path.join(self.dir.name, "dialmap.dat"), "wb") as f:
            f.write(prefixes)

    def tearDown(self):
        self.dir.cleanup()

    def test_a_hundred_a_lone_prefix_and_a_class_with_none(self):
        classes = self.check_all_formats(self.dir.name)
        self.assertEqual(len(classes), 125)
        self.assertEqual(body(self.outs["list"], "#")[1],
                         ["LOCAL\t818\t300\t399", "TOLL\t213\t321\t329", "TOLL\t213\t452\t459",
                          "TOLL\t213\t555\t555",
                          "LD\t310\t201\t206", "LD\t310\t999\t999"])
        regex = dict(l.split("\t") for l in body(self.outs["regex"], "#")[1])
        self.assertEqual(regex["ZONE2"], "^[0-9]^")
        self.assertEqual(regex["TOLL"], "^1?(213(32[1-9]|45[2-9]|555))[0-9]{4}$")
        contexts = asterisk_contexts(body(self.outs["asterisk"], ";")[1])
        self.assertEqual([t for t, _ in contexts["LOCAL"]],
                         ["_8183XXXXXX", "_18183XXXXXX", "_3XXXXXX"])
        self.assertEqual([t for t, _ in contexts["TOLL"]],
                         ["_21332ZXXXX", "_121332ZXXXX", "_21345NXXXX", "_121345NXXXX",
                          "_213555XXXX", "_1213555XXXX"])
        self.assertEqual(contexts["ZONE2"], [])


    def test_files_cut_short_read_as_the_listings_read_them(self):
        # The prefix file ends inside 602's block, the city file three bytes
        # into the record of the TOLL city: what lies past the prefix file's
        # end is not assigned, and the TOLL city's prefixes are a city of
        # three letters, not rated, so LD.
        path = os.path.join(self.dir.name, "dialmap.dat")
        with open(path, "r+b") as f:
            f.truncate(5 * 800 + 500 - 200)
        with open(os.path.join(self.dir.name, "dmcity.dat"), "r+b") as f:
            f.truncate((self.first["TOLL"] - 1) * 16 + 3)
        classes = self.check_all_formats(self.dir.name)
        self.assertEqual(len(classes), 118)
        self.assertEqual({classes[("213", "%d" % p)] for p in (321, 459, 555)}, {"LD"})

    def test_a_line_break_in_the_data_path_keeps_the_header_comments(self):
        odd = os.path.join(self.dir.name, "new\nline")
        os.mkdir(odd)
        for name in ("dialmap.dat", "dmcity.dat"):
            shutil.copy(os.path.join(self.dir.name, name), odd)
        for fmt, mark in (("list", "#"), ("regex", "#"), ("asterisk", ";")):
            out = run(["--dialplan", fmt], odd).stdout.decode()
            header, lines = body(out, mark)
            self.assertIn("%s dialmap.dat: %s/new?line/dialmap.dat, modified " %
                          (mark, os.path.realpath(self.dir.name)), header[1], fmt)
            self.assertFalse(any(l.startswith(("new", "line")) for l in lines), fmt)

    def test_header_times_are_the_files_own_in_utc(self):
        # Times set apart from when the files were made, and a local time zone
        # that is not UTC: only the modification times in UTC can match.
        times = {"dialmap.dat": (981173106, "2001-02-03 04:05:06 UTC"),
                 "dmcity.dat": (1278038096, "2010-07-02 02:34:56 UTC")}
        for name, (stamp, _) in times.items():
            os.utime(os.path.join(self.dir.name, name), (stamp, stamp))
        env = dict(os.environ, TZ="America/Los_Angeles")
        env.pop("DIALMAP_DATA", None)
        out = subprocess.run([DIALMAP, "--dialplan", "regex", "818"], cwd=self.dir.name, env=env,
                             capture_output=True, timeout=60).stdout.decode()
        header, _ = body(out, "#")
        self.assertEqual(header[0], "# dialmap --dialplan regex: the call classes from VAN NUYS "
                                    "of 818")
        for name, (_, when) in times.items():
            path = os.path.join(os.path.realpath(self.dir.name), name)
            self.assertIn("# %s: %s, modified %s" % (name, path, when), header)


class StatusTest(unittest.TestCase):
    def test_statuses(self):
        empty = tempfile.TemporaryDirectory()
        cases = [
            (["--dialplan", "list"], SAMPLE, 0),
            (["--dialplan", "regex", "818", "burbank"], SAMPLE, 0),
            (["--dialplan", "asterisk", "818", "NOWHERE"], SAMPLE, 1),
            (["--dialplan", "list", "555"], SAMPLE, 1),
            (["--dialplan", "pbx"], SAMPLE, 2),
            (["--dialplan", "list", "--format=tsv"], SAMPLE, 2),
            (["--dialplan", "list"], empty.name, 2),
        ]
        for args, directory, status in cases:
            r = run(args, directory, check_status=None)
            self.assertEqual(r.returncode, status, (args, r.stderr))
        with open("/dev/full", "wb") as full:
            r = subprocess.run([DIALMAP, "--dialplan", "list"], cwd=SAMPLE, stdout=full,
                               stderr=subprocess.PIPE, stdin=subprocess.DEVNULL, timeout=60)
        self.assertEqual(r.returncode, 2)
        empty.cleanup()

    def test_closed_pipe_is_quiet_and_keeps_the_status(self):
        for words, status in (([], 0), (["NOWHERE"], 1)):
            read, write = os.pipe()
            os.close(read)  # closed before the plan is written: the write meets EPIPE
            r = subprocess.run([DIALMAP, "--dialplan", "asterisk"] + words, cwd=SAMPLE,
                               stdout=write, stderr=subprocess.PIPE, stdin=subprocess.DEVNULL,
                               timeout=60)
            os.close(write)
            self.assertEqual(r.returncode, status, words)
            self.assertNotIn(b"write", r.stderr, words)


class ExamplesTest(unittest.TestCase):
    """Each --dialplan example of --help and of the manual page, run in a
    shell with the sample data; one of each format in both."""

    def examples(self):
        help_text = run(["--help"], SAMPLE).stdout.decode()
        from_help = [re.split(r"\s{3,}", l.strip())[0] for l in help_text.splitlines()
                     if l.startswith("  dialmap --dialplan")]
        with open(MANUAL) as f:
            page = f.read()
        from_manual = [l.replace("\\-", "-") for block in re.findall(r"^\.EX\n(.*?)^\.EE",
                                                                      page, re.S | re.M)
                       for l in block.splitlines() if l.startswith("dialmap \\-\\-dialplan")]
        return from_help, from_manual

    def test_every_example_runs(self):
        from_help, from_manual = self.examples()
        for where, lines in (("--help", from_help), ("dialmap.1", from_manual)):
            self.assertEqual(sorted(l.split()[2] for l in lines), sorted(FORMATS), where)
        with tempfile.TemporaryDirectory() as work:
            os.mkdir(os.path.join(work, "bin"))
            os.symlink(DIALMAP, os.path.join(work, "bin", "dialmap"))
            env = dict(os.environ, DIALMAP_DATA=os.path.realpath(SAMPLE),
                       PATH=os.path.join(work, "bin") + ":" + os.environ["PATH"])
            for line in set(from_help + from_manual):
                r = subprocess.run(["sh", "-c", "set -e; " + line], cwd=work, env=env,
                                   capture_output=True, timeout=60)
                self.assertEqual(r.returncode, 0, (line, r.stderr))
                self.assertEqual(r.stderr, b"", line)
                written = r.stdout
                if ">" in line:
                    with open(os.path.join(work, line.split(">")[1].strip()), "rb") as f:
                        written = f.read()
                fmt = line.split()[2]
                self.assertTrue(written.startswith(b"; " if fmt == "asterisk" else b"# ")
                                or written.startswith(b"LOCAL\t"), line)
                self.assertGreater(len(written.splitlines()), 0, line)


    def test_the_readme_example_is_what_the_sample_gives(self):
        with open(os.path.join(os.path.dirname(MANUAL), "..", "README.md")) as f:
            readme = f.read()
        m = re.search(r"^    \$ (dialmap --dialplan .*)\n((?:    .+\n)+)", readme, re.M)
        self.assertIsNotNone(m, "README.md shows no dial plan")
        with tempfile.TemporaryDirectory() as work:
            os.mkdir(os.path.join(work, "bin"))
            os.symlink(DIALMAP, os.path.join(work, "bin", "dialmap"))
            env = dict(os.environ, DIALMAP_DATA=os.path.realpath(SAMPLE),
                       PATH=os.path.join(work, "bin") + ":" + os.environ["PATH"])
            r = subprocess.run(["sh", "-c", m.group(1)], cwd=work, env=env, capture_output=True,
                               timeout=60)
        self.assertEqual(r.stdout.decode(), "".join(l[4:] + "\n" for l in m.group(2).splitlines()))


if __name__ == "__main__":
    DIALMAP = os.path.abspath(sys.argv.pop(1))
    SAMPLE = os.path.abspath(sys.argv.pop(1))
    MANUAL = os.path.abspath(sys.argv.pop(1))
    unittest.main()
