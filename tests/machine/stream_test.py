#!/usr/bin/env python3
"""Queries from a stream, against the real program.

The lines of --input and of standard input are answered as the same words on
the command line are, in every format, with one header; faulty lines are
error records naming their line; each answer comes out before the next line
is read; a data file changed during the run does not change its answers, and
one locked at the start is told as a run of query words tells it.

Usage: stream_test.py BUILD/dialmap
"""
import csv
import fcntl
import io
import json
import os
import select
import subprocess
import sys
import tempfile
import time
import unittest

import formats_test

DIALMAP = None
ENV = {k: v for k, v in os.environ.items() if k != "DIALMAP_DATA"}


def run(args, directory, stdin=b""):
    return subprocess.run([DIALMAP] + args, cwd=directory, env=ENV, input=stdin,
                          capture_output=True, timeout=60)


def start(args, directory):
    return subprocess.Popen([DIALMAP] + args, cwd=directory, env=ENV, stdin=subprocess.PIPE,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE)


def read_within(proc, until, seconds=20):
    """Reads proc's stdout until it holds `until` and a line end after it."""
    got = b""
    deadline = time.monotonic() + seconds
    fd = proc.stdout.fileno()
    while time.monotonic() < deadline:
        ready, _, _ = select.select([fd], [], [], 0.2)
        if ready:
            piece = os.read(fd, 65536)
            if not piece:
                break
            got += piece
            if until in got and got.endswith(b"\n"):
                break
    return got


class StreamTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        formats_test.data_files(self.dir.name)

    def tearDown(self):
        self.dir.cleanup()

    def path(self, name):
        return os.path.join(self.dir.name, name)

    def test_lines_are_answered_as_command_words(self):
        # A line of one ten-digit number is written from records kept per
        # prefix: those of 818-555 twice, each with its own digits.
        lines = (b"818-555-1234 nowhere\n\n  555  \r\n818-300\nBURBANK\n  818-555-0000 \n"
                 b"805-555-9876\n818-555-4321\n818-123-4567\n")
        words = ["818-555-1234", "nowhere", "555", "818-300", "BURBANK", "818-555-0000",
                 "805-555-9876", "818-555-4321", "818-123-4567"]
        for fmt in ("tsv", "csv", "json"):
            with self.subTest(format=fmt):
                batch = run(["--format=" + fmt] + words, self.dir.name)
                stream = run(["--format=" + fmt], self.dir.name, lines)
                self.assertEqual(stream.stdout, batch.stdout)
                self.assertEqual(stream.returncode, batch.returncode)
                self.assertEqual(stream.returncode, 1)  # NOWHERE
                stream = run(["--format=" + fmt, "--no-header", "--input", "-"], self.dir.name, lines)
                header = 0 if fmt == "json" else 1
                self.assertEqual(stream.stdout.splitlines(True),
                                 batch.stdout.splitlines(True)[header:])
        # --no-header leaves out the header of every run of records.
        for args in (["818-555"], ["--cities"], ["--find", "SANTA"]):
            with_header = run(["--format=csv"] + args, self.dir.name).stdout
            without = run(["--format=csv", "--no-header"] + args, self.dir.name).stdout
            self.assertEqual(without, with_header.split(b"\r\n", 1)[1])
        # Text: the reports' own lines, without the title, prompts or waiting.
        batch = run(words, self.dir.name).stdout.decode()
        stream = run([], self.dir.name, lines)
        self.assertTrue(batch.startswith("DIALMAP v3.1"))
        # After the title line and its empty line, the same text line for line.
        self.assertEqual(stream.stdout.decode(), batch.split("\n", 2)[2])
        self.assertEqual(stream.returncode, 1)
        self.assertNotIn("Press any key", stream.stdout.decode())

    def test_inputs_in_order_with_one_header(self):
        with open(self.path("a.txt"), "wb") as f:
            f.write(b"\xef\xbb\xbf818-555-1234\r\n")  # as an editor may save it
        r = run(["--format=csv", "--input", "a.txt", "--input=-", "--input", "a.txt"],
                self.dir.name, b"818-201")
        rows = list(csv.reader(io.StringIO(r.stdout.decode(), newline="")))
        self.assertEqual(rows[0], formats_test.FIELDS)
        self.assertEqual([row[0] for row in rows[1:]], ["818-555-1234", "818-201", "818-555-1234"])
        self.assertEqual(r.returncode, 0)
        os.mkdir(self.path("d"))
        for bad in ("missing.txt", "d"):
            r = run(["--input", "a.txt", "--input", bad, "--format=tsv"], self.dir.name)
            self.assertEqual((r.returncode, r.stdout), (2, b""))
            self.assertTrue(r.stderr.startswith(b"dialmap: " + bad.encode() + b": "), r.stderr)
        # A name is taken where dialmap was started, not in the data directory
        # the run enters before it reads.
        with tempfile.TemporaryDirectory() as elsewhere:
            with open(os.path.join(elsewhere, "a.txt"), "wb") as f:
                f.write(b"818-201\n")
            r = run(["--format=csv", "--data", self.dir.name, "--input", "a.txt"], elsewhere)
            rows = list(csv.reader(io.StringIO(r.stdout.decode(), newline="")))
            self.assertEqual(([row[0] for row in rows[1:]], r.returncode), (["818-201"], 0), r.stderr)

    def test_a_faulty_line_is_one_error_record_naming_its_line(self):
        with open(self.path("f.txt"), "wb") as f:
            f.write(b"555\n\xc3(\n818-555\na\0b\n" + b"9" * 4097 + b"\n818-555-1234")
        expected = [(2, "not valid UTF-8"), (4, "holds a NUL byte"), (5, "longer than 4096 bytes")]
        r = run(["--format=json", "--input", "f.txt"], self.dir.name)
        records = [json.loads(line) for line in r.stdout.decode().splitlines()]
        errors = [rec["error"] for rec in records if rec["query"] == ""]
        self.assertEqual(errors, ["line %d of f.txt: %s" % e for e in expected])
        self.assertEqual(records[-1]["query"], "818-555-1234")  # the run went on to the end
        self.assertEqual(r.returncode, 1)
        # In text each is a line on standard error, standard input named as such.
        with open(self.path("f.txt"), "rb") as f:
            r = run([], self.dir.name, f.read())
        self.assertEqual(r.stderr.decode().splitlines(),
                         ["dialmap: line %d of standard input: %s" % e for e in expected])
        self.assertIn("The number 555-1234 is assigned to BURBANK", r.stdout.decode())
        self.assertEqual(r.returncode, 1)

    def test_dialed_numbers_get_the_records_of_the_plain_query(self):
        lines = ["(818) 555-1234", "+1 213 300 0000", "5551234", "1-800-555-1234", "911"]
        r = run(["--dialed", "--format=tsv", "--no-header"], self.dir.name,
                "\n".join(lines).encode())
        plain = run(["--format=tsv", "--no-header", "818-555-1234", "213-300-0000",
                     "818-555-1234"], self.dir.name)
        got = r.stdout.decode().splitlines()
        self.assertEqual(got[:3], plain.stdout.decode().splitlines())
        self.assertEqual([g.split("\t")[-1] for g in got[3:]],
                         ["not a number of the seven area codes", "not a telephone number"])
        self.assertEqual(r.returncode, 1)
        # Query words with --dialed: each word one number, as a line would be.
        words = run(["--dialed", "--format=tsv", "--no-header"] + lines, self.dir.name)
        self.assertEqual((words.stdout, words.returncode), (r.stdout, r.returncode))
        words = run(["--dialed", "--format=json", "5551234", b"\xff555", "1"], self.dir.name)
        self.assertEqual([json.loads(l)["error"] for l in words.stdout.decode().splitlines()],
                         ["", "word 2 of the command line: not valid UTF-8", "not a telephone number"])
        # Without --dialed a line of several words is several queries.
        r = run(["--format=tsv", "--no-header"], self.dir.name, b"(818) 555-1234\n")
        self.assertEqual(r.stdout.decode().splitlines()[-1].split("\t")[0], "555-1234")

    def test_each_answer_comes_out_before_the_next_line_is_read(self):
        for args, line in ((["--format=tsv", "--dialed"], b"(818) 555 1234\n"), ([], b"818-555-1234\n")):
            with self.subTest(args=args):
                p = start(args, self.dir.name)
                try:
                    p.stdin.write(line)
                    p.stdin.flush()
                    first = read_within(p, b"BURBANK")
                    self.assertIn(b"BURBANK", first)
                    p.stdin.write(b"818-201-0000\n")
                    p.stdin.close()
                    rest = p.stdout.read()
                    self.assertIn(b"201-0000", rest)
                    self.assertNotIn(b"201-0000", first)
                finally:
                    p.kill()
                    p.wait()

    def test_a_closed_output_ends_the_run_though_the_input_stays_open(self):
        p = start(["--format=tsv", "--dialed"], self.dir.name)
        try:
            p.stdin.write(b"8185551234\n")
            p.stdin.flush()
            self.assertIn(b"BURBANK", read_within(p, b"BURBANK"))
            p.stdout.close()  # as | head -2 does
            p.stdin.write(b"8185551234\n")
            p.stdin.flush()
            # The next answer finds the output gone: the run ends with the
            # status so far, quietly, while its input is still open.
            self.assertEqual(p.wait(timeout=20), 0)
            self.assertEqual(p.stderr.read(), b"")
        finally:
            p.kill()
            p.wait()

    def test_a_file_changed_during_the_run_does_not_change_its_answers(self):
        p = start(["--format=tsv", "--no-header"], self.dir.name)
        try:
            p.stdin.write(b"818-555\n")
            p.stdin.flush()
            before = read_within(p, b"BURBANK")
            self.assertIn(b"BURBANK", before)
            with open(self.path("dialmap.dat"), "r+b") as f:
                f.seek(555 - 201)
                f.write(b"\x03")  # VAN NUYS
            with open(self.path("dmcity.dat"), "r+b") as f:
                f.write(b"CHANGED         ")
            p.stdin.write(b"818-555\nBURBANK\n")
            p.stdin.close()
            after = p.stdout.read()
            self.assertEqual(p.wait(timeout=60), 0)
        finally:
            p.kill()
            p.wait()
        self.assertEqual(after.splitlines()[0], before.rstrip(b"\n"))
        self.assertIn(b"BURBANK\tcity\t818\t555", after)
        # A run started now sees the change.
        self.assertIn(b"VAN NUYS", run(["--format=tsv", "818-555"], self.dir.name).stdout)

    def test_a_file_locked_at_the_start_is_told_as_a_batch_run_tells_it(self):
        for name in ("dialmap.dat", "dmcity.dat"):
            with self.subTest(locked=name), open(self.path(name), "r+b") as f:
                fcntl.lockf(f, fcntl.LOCK_EX)
                batch = run(["--format=tsv", "818-555", "BURBANK"], self.dir.name)
                stream = run(["--format=tsv"], self.dir.name, b"818-555 BURBANK\n")
                fcntl.lockf(f, fcntl.LOCK_UN)
                self.assertEqual(batch.returncode, 2)
                self.assertEqual((stream.returncode, stream.stdout, stream.stderr),
                                 (batch.returncode, batch.stdout, batch.stderr))


if __name__ == "__main__":
    DIALMAP = os.path.abspath(sys.argv.pop(1))
    unittest.main()
