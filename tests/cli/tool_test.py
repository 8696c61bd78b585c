"""End-to-end behaviour of the fo2epub tool: arguments, exit status, messages, files left behind."""
import os
import re
import shutil
import subprocess
import tempfile
import unittest
import zipfile
from pathlib import Path

from support import EPUBCHECK, FIXTURES, SOURCE_DIR, copy_fixtures, error_lines, run_tool

BOOK_ENTRIES = ["mimetype", "META-INF/container.xml", "OEBPS/root.html", "OEBPS/epb.opf", "OEBPS/epb.ncx"]


class ToolTest(unittest.TestCase):
    def setUp(self):
        self.folder = Path(tempfile.mkdtemp(prefix="fo2epub-cli-"))
        self.addCleanup(shutil.rmtree, self.folder, ignore_errors=True)

    def leftovers(self):
        return sorted(p.name for p in self.folder.iterdir() if p.suffix == ".epub" or ".tmp-" in p.name)

    def assert_one_failure_line(self, result, pattern):
        self.assertEqual(result.returncode, 1, result.stderr)
        lines = error_lines(result)
        self.assertEqual(len(lines), 1, lines)
        self.assertRegex(lines[0], pattern)
        return lines[0]

    def test_malformed_document_names_file_line_and_column_and_leaves_nothing(self):
        copy_fixtures(["bad.fo"], self.folder)
        result = run_tool(["bad.fo", "-o", "bad.epub"], cwd=self.folder)
        line = self.assert_one_failure_line(result, r"^fo2epub: bad\.fo:\d+:\d+: \S")
        self.assertEqual(re.match(r"^fo2epub: bad\.fo:(\d+):", line).group(1), "6", "the end tag is on line 6")
        self.assertEqual(self.leftovers(), [])
        self.assertEqual(result.stdout, b"")

    def test_failed_conversion_keeps_the_previous_book(self):
        copy_fixtures(["bad.fo"], self.folder)
        previous = self.folder / "book.epub"
        previous.write_bytes(b"the previous book")
        result = run_tool(["bad.fo", "-o", "book.epub"], cwd=self.folder)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(previous.read_bytes(), b"the previous book")
        self.assertEqual(self.leftovers(), ["book.epub"])

    def test_success_replaces_the_previous_book(self):
        copy_fixtures(["plain.fo"], self.folder)
        (self.folder / "book.epub").write_bytes(b"the previous book")
        result = run_tool(["plain.fo", "-o", "book.epub"], cwd=self.folder)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stderr, b"")
        with zipfile.ZipFile(self.folder / "book.epub") as book:
            self.assertEqual(book.namelist(), BOOK_ENTRIES)
        self.assertEqual(self.leftovers(), ["book.epub"])

    def test_document_without_root_element_is_an_error(self):
        copy_fixtures(["no-root.fo"], self.folder)
        result = run_tool(["no-root.fo", "-o", "out.epub"], cwd=self.folder)
        self.assert_one_failure_line(result, r"^fo2epub: no-root\.fo:")
        self.assertEqual(self.leftovers(), [])

    def test_missing_input_is_a_conversion_failure(self):
        result = run_tool(["absent.fo", "-o", "out.epub"], cwd=self.folder)
        self.assert_one_failure_line(result, r"^fo2epub: .*absent\.fo")
        self.assertEqual(self.leftovers(), [])

    def test_output_in_a_missing_folder_is_named(self):
        copy_fixtures(["plain.fo"], self.folder)
        result = run_tool(["plain.fo", "-o", "no/such/folder/out.epub"], cwd=self.folder)
        self.assert_one_failure_line(result, r"^fo2epub: .*no/such/folder/out\.epub")

    def test_usage_errors_exit_2_with_a_usage_line(self):
        cases = {
            "no arguments": [],
            "no output": ["plain.fo"],
            "no input": ["-o", "out.epub"],
            "unknown option": ["plain.fo", "-o", "out.epub", "--frobnicate"],
            "option without value": ["plain.fo", "-o"],
            "base dir without value": ["plain.fo", "-o", "out.epub", "--base-dir"],
            "two inputs": ["plain.fo", "other.fo", "-o", "out.epub"],
            "two outputs": ["plain.fo", "-o", "a.epub", "-o", "b.epub"],
            "check on standard output": ["plain.fo", "-o", "-", "--check"],
        }
        copy_fixtures(["plain.fo"], self.folder)
        for name, args in cases.items():
            with self.subTest(name):
                result = run_tool(args, cwd=self.folder)
                self.assertEqual(result.returncode, 2, result.stderr)
                text = result.stderr.decode()
                self.assertRegex(text, r"^fo2epub: ")
                self.assertIn("Usage: fo2epub INPUT -o OUTPUT [OPTIONS]", text)
                self.assertEqual(result.stdout, b"")
                self.assertEqual(self.leftovers(), [])

    def test_option_spellings(self):
        copy_fixtures(["plain.fo"], self.folder)
        shutil.copy(self.folder / "plain.fo", self.folder / "-dash.fo")
        cases = {
            "long option with =": (["plain.fo", "--output=out.epub"], "out.epub"),
            "short option joined": (["plain.fo", "-oout.epub"], "out.epub"),
            "options first": (["-o", "out.epub", "--base-dir=.", "plain.fo"], "out.epub"),
            "input after --": (["-o", "dash.epub", "--", "-dash.fo"], "dash.epub"),
        }
        for name, (args, book) in cases.items():
            with self.subTest(name):
                result = run_tool(args, cwd=self.folder)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertTrue(zipfile.is_zipfile(self.folder / book))
                (self.folder / book).unlink()

    def test_help_and_version(self):
        help_result = run_tool(["--help"])
        self.assertEqual(help_result.returncode, 0)
        text = help_result.stdout.decode()
        self.assertTrue(text.startswith("Usage: fo2epub INPUT -o OUTPUT [OPTIONS]"), text)
        for expected in ["--output", "--base-dir", "--output-dir", "--jobs", "--threads", "--check", "--version",
                         "--cover", "--css", "--title", "--author", "--language", "--identifier", "--publisher",
                         "--date", "--epub-version", "--verbose"]:
            self.assertIn(expected, text)
        groups = re.findall(r"^(\w[\w ]*)(?: \(.*\))?:\n((?:  .*\n)+)", text, re.M)
        self.assertEqual([name for name, _ in groups],
                         ["Input", "Output", "Cover and style", "Metadata", "Checking", "Information", "Exit status"])
        for name, body in groups[:-1]:
            with self.subTest(group=name):
                self.assertEqual(len(re.findall(r"^  Example:  ", body, re.M)), 1, body)
        self.assertLessEqual(max(map(len, text.splitlines())), 79, "fits a terminal")
        for flag in ["--version", "-V"]:
            with self.subTest(flag):
                version = run_tool([flag])
                expected = "fo2epub " + os.environ.get("FO2EPUB_VERSION", "0.1.0") + "\n"
                self.assertEqual((version.returncode, version.stdout.decode()), (0, expected))

    def test_man_page_has_the_help_groups(self):
        page = Path(os.environ.get("FO2EPUB_MAN_PAGE", "/nonexistent"))
        if not page.is_file() or shutil.which("man") is None:
            self.skipTest("no man page was built (help2man) or man is not installed")
        shown = subprocess.run(["man", "-l", str(page)], capture_output=True, env=dict(os.environ, MANWIDTH="80"),
                               timeout=60)
        self.assertEqual(shown.returncode, 0, shown.stderr)
        text = shown.stdout.decode()
        for heading in ["Input:", "Output:", "Cover and style:", "Metadata (", "Checking:", "Exit status:"]:
            self.assertRegex(text, r"(?m)^   " + re.escape(heading))
        for option in ["--cover IMAGE", "--css FILE", "--title TEXT", "--date DATE", "--epub-version V"]:
            self.assertRegex(text, r"(?m)^       " + re.escape(option) + "$")

    def test_standard_input_to_standard_output(self):
        copy_fixtures(["plain.fo"], self.folder)
        source = (self.folder / "plain.fo").read_bytes()
        piped = run_tool(["-", "-o", "-"], cwd=self.folder, stdin=source)
        self.assertEqual(piped.returncode, 0, piped.stderr)
        self.assertEqual(piped.stderr, b"")
        (self.folder / "piped.zip").write_bytes(piped.stdout)
        self.assertEqual(run_tool(["plain.fo", "-o", "file.epub"], cwd=self.folder).returncode, 0)
        with zipfile.ZipFile(self.folder / "piped.zip") as piped_book, \
                zipfile.ZipFile(self.folder / "file.epub") as file_book:
            self.assertIsNone(piped_book.testzip())
            self.assertEqual(piped_book.namelist(), BOOK_ENTRIES)
            self.assertEqual(piped_book.read("OEBPS/root.html"), file_book.read("OEBPS/root.html"))

    def test_failure_on_standard_output_writes_nothing_there(self):
        result = run_tool(["-", "-o", "-"], cwd=self.folder, stdin=(FIXTURES / "bad.fo").read_bytes())
        self.assert_one_failure_line(result, r"^fo2epub: <stdin>:6:\d+: ")
        self.assertEqual(result.stdout, b"")

    def test_missing_image_gives_a_warning_and_a_book(self):
        copy_fixtures(["missing-image.fo"], self.folder)
        result = run_tool(["missing-image.fo", "-o", "out.epub"], cwd=self.folder)
        self.assertEqual(result.returncode, 0, result.stderr)
        warnings = [line for line in error_lines(result) if line.startswith("fo2epub: warning: ")]
        self.assertEqual(len(warnings), 1, error_lines(result))
        self.assertIn("nowhere.png", warnings[0])
        self.assertEqual(self.leftovers(), ["out.epub"])


class CheckTest(unittest.TestCase):
    def setUp(self):
        self.folder = Path(tempfile.mkdtemp(prefix="fo2epub-check-"))
        self.addCleanup(shutil.rmtree, self.folder, ignore_errors=True)
        copy_fixtures(["plain.fo"], self.folder)

    def test_a_valid_book_passes_the_check(self):
        if shutil.which("java") is None or not EPUBCHECK.exists():
            self.skipTest("epubcheck is not installed")
        result = run_tool(["plain.fo", "-o", "out.epub", "--check"], cwd=self.folder)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertTrue((self.folder / "out.epub").is_file())

    def test_without_epubcheck_the_check_fails_and_says_why(self):
        result = run_tool(["plain.fo", "-o", "out.epub", "--check"], cwd=self.folder,
                          env={"PATH": str(self.folder / "nothing"), "FO2EPUB_EPUBCHECK": ""})
        self.assertEqual(result.returncode, 1)
        self.assertRegex(error_lines(result)[-1], r"^fo2epub: cannot check out\.epub: .* is not installed")
        self.assertEqual(sorted(p.name for p in self.folder.iterdir()), ["plain.fo"])


class BatchTest(unittest.TestCase):
    def setUp(self):
        self.folder = Path(tempfile.mkdtemp(prefix="fo2epub-batch-"))
        self.addCleanup(shutil.rmtree, self.folder, ignore_errors=True)
        copy_fixtures(["plain.fo", "bad.fo", "missing-image.fo"], self.folder)

    def test_a_broken_document_fails_alone_and_books_match_single_runs(self):
        fixed_time = {"SOURCE_DATE_EPOCH": "1700000000"}
        result = run_tool(["-d", "books", "-j", "2", "plain.fo", "bad.fo", "missing-image.fo"], cwd=self.folder,
                          env=fixed_time)
        self.assertEqual(result.returncode, 1, result.stderr)
        lines = error_lines(result)
        self.assertEqual(sum(line.startswith("fo2epub: bad.fo:6:") for line in lines), 1, lines)
        self.assertEqual(sum(line.startswith("fo2epub: warning: ") for line in lines), 1, lines)
        self.assertRegex(lines[-1], r"^fo2epub: 2 converted, 1 failed, 1 warning\b")
        self.assertNotIn("\r", result.stderr.decode(), "no progress line when not on a terminal")
        books = self.folder / "books"
        self.assertEqual(sorted(p.name for p in books.iterdir()), ["missing-image.epub", "plain.epub"])
        for name in ["plain", "missing-image"]:
            with self.subTest(name):
                single = run_tool([name + ".fo", "-o", name + ".epub"], cwd=self.folder, env=fixed_time)
                self.assertEqual(single.returncode, 0, single.stderr)
                self.assertEqual((books / (name + ".epub")).read_bytes(), (self.folder / (name + ".epub")).read_bytes())

    def test_batch_usage_errors(self):
        cases = {
            "same name twice": ["-d", "books", "plain.fo", "./plain.fo"],
            "standard input": ["-d", "books", "-"],
            "both -o and -d": ["-d", "books", "-o", "x.epub", "plain.fo"],
            "no jobs": ["-d", "books", "-j", "0", "plain.fo"],
            "jobs without a batch": ["-j", "2", "plain.fo", "-o", "x.epub"],
            "threads not a number": ["-d", "books", "--threads", "many", "plain.fo"],
            "threads negative": ["-d", "books", "--threads", "-1", "plain.fo"],
            "threads empty": ["-d", "books", "--threads=", "plain.fo"],
        }
        for name, args in cases.items():
            with self.subTest(name):
                result = run_tool(args, cwd=self.folder)
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertFalse((self.folder / "books").exists())


class BookOptionsTest(unittest.TestCase):
    """--cover, --css and the metadata options: what the tool refuses, what it warns about."""

    def setUp(self):
        self.folder = Path(tempfile.mkdtemp(prefix="fo2epub-options-"))
        self.addCleanup(shutil.rmtree, self.folder, ignore_errors=True)
        copy_fixtures(["plain.fo", "missing-image.fo"], self.folder)
        shutil.copy(SOURCE_DIR / "samples" / "images" / "diagram.png", self.folder / "cover.png")
        (self.folder / "plain.css").write_text("p { text-indent: 1.5em; }\n")
        (self.folder / "adobe.css").write_text(".a { display: flex; width: calc(100% - 1em); }\n"
                                               ".b { width: min(20em, 90%); height: 50vh; }\n"
                                               "@media (max-width: 30em) { .b { width: auto; } }\n")

    def books(self):
        return sorted(p.name for p in self.folder.rglob("*") if p.suffix == ".epub" or ".tmp-" in p.name)

    def test_bad_values_are_usage_errors(self):
        cases = {
            "date not W3C": ["--date", "01/05/2024"],
            "date with month 13": ["--date", "2024-13-01"],
            "language with underscore": ["--language", "en_US"],
            "language of one letter": ["--language", "e"],
            "empty title": ["--title", ""],
            "blank author": ["--author=  "],
            "control character": ["--publisher", "A\x01B"],
            "title twice": ["--title", "A", "--title", "B"],
            "empty cover": ["--cover="],
            "css without a file": ["--css"],
            "epub version 4": ["--epub-version", "4"],
            "epub version not a number": ["--epub-version=three"],
            "epub version empty": ["--epub-version="],
        }
        for name, options in cases.items():
            for mode in [["-o", "out.epub"], ["-d", "books"]]:
                with self.subTest(name, mode=mode[0]):
                    result = run_tool(["plain.fo", *mode, *options], cwd=self.folder)
                    self.assertEqual(result.returncode, 2, result.stderr)
                    self.assertIn("Usage: fo2epub", result.stderr.decode())
                    self.assertEqual(self.books(), [])
                    self.assertFalse((self.folder / "books").exists())

    def test_non_utf8_value_is_a_usage_error(self):
        result = run_tool(["plain.fo", "-o", "out.epub", os.fsdecode(b"--title=caf\xe9")], cwd=self.folder)
        self.assertEqual(result.returncode, 2, result.stderr)
        self.assertRegex(error_lines(result)[0], r"--title is not UTF-8")

    def test_unusable_cover_or_stylesheet_fails_naming_the_file(self):
        (self.folder / "latin1.css").write_bytes(b"/* th\xe9 */ p { }")
        cases = {
            "missing cover": (["--cover", "absent.png"], r"cover image 'absent\.png'.*does not exist"),
            "cover not an image": (["--cover", "plain.css"], r"cover image 'plain\.css'.*not PNG, JPEG, GIF or SVG"),
            "cover is a folder": (["--cover", "."], r"cover image '\.'.*not a regular file"),
            "missing stylesheet": (["--css", "absent.css"], r"stylesheet 'absent\.css'.*does not exist"),
            "stylesheet not UTF-8": (["--css", "latin1.css"], r"stylesheet 'latin1\.css'.*not UTF-8"),
        }
        for name, (options, pattern) in cases.items():
            for mode in [["plain.fo", "-o", "out.epub"], ["-d", "books", "plain.fo", "missing-image.fo"]]:
                with self.subTest(name, mode=mode[0]):
                    result = run_tool([*mode, *options], cwd=self.folder)
                    self.assertEqual(result.returncode, 1, result.stderr)
                    lines = error_lines(result)
                    self.assertEqual(len(lines), 1, lines)
                    self.assertRegex(lines[0], "^fo2epub: the " + pattern)
                    self.assertEqual(self.books(), [])

    def test_stylesheet_constructs_adobe_rejects_are_warned_about_once(self):
        expected = ["flexbox", "calc()", "min()", "viewport units", "@media"]
        single = run_tool(["plain.fo", "-o", "out.epub", "--css", "adobe.css"], cwd=self.folder)
        self.assertEqual(single.returncode, 0, single.stderr)
        warnings = error_lines(single)
        self.assertEqual(len(warnings), len(expected), warnings)
        for warning, construct in zip(warnings, expected):
            self.assertTrue(warning.startswith("fo2epub: warning: adobe.css: "), warning)
            self.assertIn(construct, warning)
        self.assertRegex(warnings[1], r"line 1\b")
        self.assertRegex(warnings[4], r"line 3\b")

        clean = run_tool(["plain.fo", "-o", "out.epub", "--css", "plain.css"], cwd=self.folder)
        self.assertEqual((clean.returncode, clean.stderr), (0, b""))

        # A batch shows them once for the run, and its count holds them once, beside the image's.
        batch = run_tool(["-d", "books", "-j", "2", "plain.fo", "missing-image.fo", "--css", "adobe.css"],
                         cwd=self.folder)
        self.assertEqual(batch.returncode, 0, batch.stderr)
        lines = error_lines(batch)
        self.assertEqual(lines[:len(expected)], warnings)
        self.assertEqual(sum("adobe.css" in line for line in lines), len(expected), lines)
        self.assertRegex(lines[-1], r"^fo2epub: 2 converted, 0 failed, 6 warnings\b")

    def test_options_give_a_batch_the_books_of_single_runs(self):
        options = ["--cover", "cover.png", "--css", "plain.css", "--title", "T", "--author", "A",
                   "--language", "de", "--identifier", "urn:isbn:9780306406157", "--publisher", "P",
                   "--date", "2024-05-01"]
        fixed_time = {"SOURCE_DATE_EPOCH": "1700000000"}
        batch = run_tool(["-d", "books", "-j", "2", "plain.fo", "missing-image.fo", *options], cwd=self.folder,
                         env=fixed_time)
        self.assertEqual(batch.returncode, 0, batch.stderr)
        self.assertIn("fo2epub: warning: --identifier gives all 2 books the same identifier", batch.stderr.decode())
        for name in ["plain", "missing-image"]:
            with self.subTest(name):
                single = run_tool([name + ".fo", "-o", name + ".epub", *options], cwd=self.folder, env=fixed_time)
                self.assertEqual(single.returncode, 0, single.stderr)
                self.assertEqual((self.folder / "books" / (name + ".epub")).read_bytes(),
                                 (self.folder / (name + ".epub")).read_bytes())


class BaseFolderTest(unittest.TestCase):
    """Relative image paths resolve against --base-dir, else the input's folder, else the current one."""

    def setUp(self):
        self.folder = Path(tempfile.mkdtemp(prefix="fo2epub-cli-"))
        self.addCleanup(shutil.rmtree, self.folder, ignore_errors=True)
        self.book = self.folder / "book"
        copy_fixtures(["with-image.fo"], self.book)
        (self.book / "images").mkdir()
        shutil.copy(SOURCE_DIR / "samples" / "images" / "diagram.png", self.book / "images")
        (self.folder / "elsewhere").mkdir()

    def warnings(self, result):
        self.assertEqual(result.returncode, 0, result.stderr)
        return [line for line in error_lines(result) if line.startswith("fo2epub: warning: ")]

    def test_where_images_are_found(self):
        source = (self.book / "with-image.fo").read_bytes()
        cases = [
            ("input's folder by default", ["book/with-image.fo", "-o", "out.epub"], self.folder, None, 0),
            ("explicit base folder", ["with-image.fo", "-o", "out.epub", "--base-dir", "../book"],
             self.book, None, 0),
            ("base folder overrides the input's", ["book/with-image.fo", "-o", "out.epub", "--base-dir",
                                                   "elsewhere"], self.folder, None, 1),
            ("standard input uses the current folder", ["-", "-o", "out.epub"], self.book, source, 0),
            ("standard input elsewhere", ["-", "-o", "out.epub"], self.folder / "elsewhere", source, 1),
        ]
        for name, args, cwd, stdin, expected_warnings in cases:
            with self.subTest(name):
                self.assertEqual(len(self.warnings(run_tool(args, cwd=cwd, stdin=stdin))), expected_warnings)


    def test_confined_images_stay_inside_the_base_folder(self):
        (self.folder / "elsewhere" / "diagram.png").write_bytes((self.book / "images" / "diagram.png").read_bytes())
        (self.book / "link.png").symlink_to(self.folder / "elsewhere" / "diagram.png")
        template = (self.book / "with-image.fo").read_text()
        cases = [
            ("outside, not confined", "../elsewhere/diagram.png", [], 0),
            ("outside, confined", "../elsewhere/diagram.png", ["--confine-images"], 1),
            ("link leading outside, confined", "link.png", ["--confine-images"], 1),
            ("inside, confined", "images/diagram.png", ["--confine-images"], 0),
        ]
        for name, source, flags, expected_warnings in cases:
            with self.subTest(name):
                (self.book / "case.fo").write_text(template.replace("url(images/diagram.png)", source))
                result = run_tool(["book/case.fo", "-o", "out.epub", *flags], cwd=self.folder)
                self.assertEqual(len(self.warnings(result)), expected_warnings, error_lines(result))


if __name__ == "__main__":
    unittest.main()
