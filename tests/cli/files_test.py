"""What the tool reads and replaces: only regular files it may write, never its own sources,
names as the bytes the system holds, and nothing left behind when a signal ends the run."""
import os
import signal
import socket
import stat
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import zipfile
from pathlib import Path

from support import SOURCE_DIR, TOOL, copy_fixtures, error_lines, run_tool

IS_ROOT = hasattr(os, "geteuid") and os.geteuid() == 0


def is_book(path):
    with open(path, "rb") as file:
        return zipfile.is_zipfile(file) and "mimetype" in zipfile.ZipFile(file).namelist()


class ScratchTest(unittest.TestCase):
    def setUp(self):
        self.folder = Path(tempfile.mkdtemp(prefix="fo2epub-files-"))
        self.addCleanup(self.remove_folder)
        copy_fixtures(["plain.fo"], self.folder)
        self.source = (self.folder / "plain.fo").read_bytes()

    def remove_folder(self):
        subprocess.run(["rm", "-rf", str(self.folder)], check=False)

    def temporaries(self, folder=None):
        return sorted(p.name for p in (folder or self.folder).iterdir() if ".tmp-" in p.name)

    def failure(self, result, pattern):
        self.assertEqual(result.returncode, 1, result.stderr)
        lines = error_lines(result)
        self.assertEqual(len(lines), 1, lines)
        self.assertRegex(lines[0], pattern)


class OutputTest(ScratchTest):
    """-o replaces only a regular file it may write; everything else is written through or refused."""

    def test_what_the_output_name_leads_to(self):
        f = self.folder

        def link_to_book():
            (f / "real.epub").write_bytes(b"old")
            (f / "out.epub").symlink_to("real.epub")

        def link_chain_into_folder():
            (f / "shelf").mkdir()
            (f / "shelf" / "b.epub").symlink_to("../real.epub")
            (f / "out.epub").symlink_to("shelf/b.epub")

        def link_loop():
            (f / "out.epub").symlink_to("loop.epub")
            (f / "loop.epub").symlink_to("out.epub")

        def read_only_book():
            (f / "out.epub").write_bytes(b"old")
            (f / "out.epub").chmod(0o444)

        def listening_socket():
            self.server = socket.socket(socket.AF_UNIX)
            self.addCleanup(self.server.close)
            self.server.bind(str(f / "out.epub"))

        # (name, set-up, exit status, message pattern, check afterwards)
        cases = [
            ("symbolic link: written through, the link stays", link_to_book, 0, None,
             lambda: (f / "out.epub").is_symlink() and is_book(f / "real.epub")),
            ("dangling chain of links: creates the last target", link_chain_into_folder, 0, None,
             lambda: (f / "out.epub").is_symlink() and (f / "shelf" / "b.epub").is_symlink()
             and is_book(f / "real.epub")),
            ("loop of links", link_loop, 1, r'cannot write "out\.epub": too many levels of symbolic links',
             lambda: (f / "out.epub").is_symlink()),
            ("folder", lambda: (f / "out.epub").mkdir(), 1, r'cannot write "out\.epub": it is a folder',
             lambda: (f / "out.epub").is_dir()),
            ("read-only book", read_only_book, 1, r'cannot write "out\.epub": the file is read-only',
             lambda: (f / "out.epub").read_bytes() == b"old"),
            ("socket", listening_socket, 1, r'cannot write "out\.epub": it is a socket',
             lambda: stat.S_ISSOCK((f / "out.epub").lstat().st_mode)),
            ("file where the folder should be", lambda: (f / "dir").write_bytes(b"x"), 1,
             r'cannot write "dir/out\.epub": dir is not a folder', lambda: (f / "dir").read_bytes() == b"x"),
        ]
        for name, prepare, status, pattern, holds in cases:
            with self.subTest(name):
                for p in sorted(f.iterdir(), reverse=True):
                    if p.name != "plain.fo":
                        subprocess.run(["rm", "-rf", str(p)], check=True)
                prepare()
                target = "dir/out.epub" if name.startswith("file where") else "out.epub"
                result = run_tool(["plain.fo", "-o", target], cwd=f)
                if pattern:
                    self.failure(result, pattern)
                else:
                    self.assertEqual(result.returncode, status, result.stderr)
                self.assertTrue(holds(), name)
                self.assertEqual(self.temporaries(), [])

    def test_a_pipe_is_written_into_and_stays_a_pipe(self):
        fifo = self.folder / "out.epub"
        os.mkfifo(fifo)
        received = []
        reader = threading.Thread(target=lambda: received.append(fifo.read_bytes()))
        reader.start()
        result = run_tool(["plain.fo", "-o", "out.epub"], cwd=self.folder)
        reader.join(60)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertTrue(stat.S_ISFIFO(fifo.lstat().st_mode))
        self.assertEqual(received[0][:2], b"PK")
        self.assertEqual(self.temporaries(), [])

    @unittest.skipUnless(IS_ROOT, "making a device node needs root")
    def test_a_device_is_written_into_and_never_replaced(self):
        device = self.folder / "null"
        os.mknod(device, 0o666 | stat.S_IFCHR, os.makedev(1, 3))  # the null device
        result = run_tool(["plain.fo", "-o", "null"], cwd=self.folder)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertTrue(stat.S_ISCHR(device.lstat().st_mode))
        self.assertEqual(device.lstat().st_rdev, os.makedev(1, 3))
        self.assertEqual(self.temporaries(), [])

    def test_the_replaced_book_keeps_its_mode_and_owner(self):
        book = self.folder / "out.epub"
        book.write_bytes(b"old")
        book.chmod(0o640)
        owner = 65534 if IS_ROOT else os.getuid()  # nobody, where we may give files away
        if IS_ROOT:
            os.chown(book, owner, os.getgid())
        result = run_tool(["plain.fo", "-o", "out.epub"], cwd=self.folder)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertTrue(is_book(book))
        self.assertEqual(stat.S_IMODE(book.stat().st_mode), 0o640)
        self.assertEqual(book.stat().st_uid, owner)

    def test_the_book_never_replaces_a_file_it_is_made_from(self):
        f = self.folder
        (f / "hard.fo").hardlink_to(f / "plain.fo")
        (f / "link.epub").symlink_to("plain.fo")
        cover = (SOURCE_DIR / "samples" / "images" / "diagram.png").read_bytes()
        (f / "cover.png").write_bytes(cover)
        cases = [
            ("same name", ["plain.fo", "-o", "plain.fo"], None, "plain.fo"),
            ("hard link", ["plain.fo", "-o", "hard.fo"], None, "hard.fo"),
            ("symbolic link", ["plain.fo", "-o", "link.epub"], None, "link.epub"),
            ("standard input from the output", ["-", "-o", "plain.fo"], "plain.fo", "plain.fo"),
            ("the cover", ["plain.fo", "-o", "cover.png", "--cover", "cover.png"], None, "cover.png"),
        ]
        for name, args, stdin_name, output in cases:
            with self.subTest(name):
                stdin = open(f / stdin_name, "rb") if stdin_name else subprocess.DEVNULL
                try:
                    result = subprocess.run([TOOL, *args], cwd=f, stdin=stdin, capture_output=True, timeout=60)
                finally:
                    if stdin_name:
                        stdin.close()
                self.failure(result, r"and " + output.replace(".", r"\.") + r" are the same file")
                self.assertEqual((f / "plain.fo").read_bytes(), self.source)
                self.assertEqual((f / "cover.png").read_bytes(), cover)
                self.assertEqual(self.temporaries(), [])

    def test_the_longest_legal_name_leaves_room_for_the_temporary(self):
        for name in ["b" * 250 + ".epub", "é" * 125 + ".epub", "c" * 255]:
            with self.subTest(len(name)):
                result = run_tool(["plain.fo", "-o", name], cwd=self.folder)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertTrue(is_book(self.folder / name))
                self.assertEqual(self.temporaries(), [])


class InputTest(ScratchTest):
    """Only what ends is read; folders where folders belong; names are bytes."""

    def test_what_the_input_may_be(self):
        (self.folder / "chapters").mkdir()
        cases = [
            ("folder", ["chapters", "-o", "out.epub"], 1, r"^fo2epub: chapters is a folder, not an FO document$"),
            ("endless device", ["/dev/zero", "-o", "out.epub"], 1, r"^fo2epub: /dev/zero is a device, not a file"),
            ("base folder that is a file", ["plain.fo", "-o", "out.epub", "--base-dir", "plain.fo"], 2,
             r"^fo2epub: the base folder plain\.fo is a file, not a folder$"),
            ("missing base folder", ["plain.fo", "-o", "out.epub", "--base-dir", "nowhere"], 2,
             r"^fo2epub: the base folder nowhere does not exist$"),
            ("batch folder that is a file", ["-d", "plain.fo", "plain.fo"], 1,
             r"^fo2epub: cannot write into plain\.fo: it is a file, not a folder$"),
        ]
        for name, args, status, pattern in cases:
            with self.subTest(name):
                result = run_tool(args, cwd=self.folder, timeout=30)
                self.assertEqual(result.returncode, status, result.stderr)
                self.assertRegex(error_lines(result)[0], pattern)
                self.assertFalse((self.folder / "out.epub").exists())

    def test_contents_that_cannot_be_a_document_are_refused_where_they_start(self):
        f = self.folder
        root = b"<fo:root xmlns:fo='http://www.w3.org/1999/XSL/Format'>"
        (f / "entity.fo").write_bytes(root + b"\n<fo:block>caf\xc3\xa9&nbsp;</fo:block></fo:root>")
        (f / "ebcdic.fo").write_bytes(b"\x4c\x6f\xa7\x94\x93\x40" * 100)
        (f / "nul.fo").write_bytes(root + b"\n  \0" + b" " * 100000)
        (f / "large.fo").write_bytes(self.source + b" " * 2048)
        cases = [
            ("undeclared entity", ["entity.fo"], None, r"^fo2epub: entity\.fo:2:15: undeclared entity &nbsp;"),
            ("EBCDIC", ["ebcdic.fo"], None, r"^fo2epub: ebcdic\.fo:1:1: the document looks like EBCDIC"),
            ("NUL byte", ["nul.fo"], None, r"^fo2epub: nul\.fo:2:3: character U\+0000 is not allowed"),
            ("over the size limit", ["large.fo", "--max-input-size", "1K"], None,
             r"^fo2epub: large\.fo: the input is longer than the limit of 1 KiB$"),
            ("endless standard input", ["-"], "/dev/zero", r"^fo2epub: <stdin>:1:1: character U\+0000"),
        ]
        for name, args, stdin_path, pattern in cases:
            with self.subTest(name):
                stdin = open(stdin_path, "rb") if stdin_path else subprocess.DEVNULL
                try:
                    result = subprocess.run([TOOL, *args, "-o", "out.epub"], cwd=f, stdin=stdin,
                                            capture_output=True, timeout=60)
                finally:
                    if stdin_path:
                        stdin.close()
                self.failure(result, pattern)
                self.assertFalse((f / "out.epub").exists())
                self.assertEqual(self.temporaries(), [])
        self.assertEqual(run_tool(["large.fo", "-o", "out.epub", "--max-input-size", "1M"], cwd=f).returncode, 0)
        for value in ["0", "1X", "-5", "99999999999T", ""]:
            with self.subTest(value=value):
                result = run_tool(["large.fo", "-o", "out.epub", "--max-input-size", value], cwd=f)
                self.assertEqual(result.returncode, 2, result.stderr)

    def test_a_named_pipe_is_read(self):
        fifo = self.folder / "in.fo"
        os.mkfifo(fifo)
        writer = threading.Thread(target=lambda: fifo.write_bytes(self.source))
        writer.start()
        result = run_tool(["in.fo", "-o", "out.epub"], cwd=self.folder)
        writer.join(60)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertTrue(is_book(self.folder / "out.epub"))

    def test_names_that_are_not_utf8_are_kept_as_bytes(self):
        folder = os.fsencode(self.folder)
        os.rename(folder + b"/plain.fo", folder + b"/caf\xe9.fo")
        (self.folder / "bad.fo").write_bytes(b"<fo:root xmlns:fo='http://www.w3.org/1999/XSL/Format'>")
        os.rename(folder + b"/bad.fo", folder + b"/th\xe9.fo")
        ok = run_tool([b"caf\xe9.fo", "-o", b"caf\xe9.epub"], cwd=self.folder)
        self.assertEqual(ok.returncode, 0, ok.stderr)
        self.assertTrue(is_book(folder + b"/caf\xe9.epub"))
        failed = run_tool([b"th\xe9.fo", "-o", b"th\xe9.epub"], cwd=self.folder)
        self.failure(failed, r"^fo2epub: th\\xE9\.fo:\d+:\d+: ")
        self.assertEqual(self.temporaries(), [])
        batch = run_tool(["-d", "books", b"caf\xe9.fo"], cwd=self.folder)
        self.assertEqual(batch.returncode, 0, batch.stderr)
        self.assertTrue(is_book(folder + b"/books/caf\xe9.epub"))


class SignalTest(unittest.TestCase):
    """SIGINT, SIGTERM and SIGHUP remove the temporary books, and the run ends by that signal."""

    @classmethod
    def setUpClass(cls):
        if not TOOL:
            raise unittest.SkipTest("FO2EPUB_TOOL is not set")
        cls.books = Path(tempfile.mkdtemp(prefix="fo2epub-signal-"))
        # About 35 MB: on one thread, most of a second of conversion, time enough to be
        # interrupted (on all of them, a quiet machine converts it within the wait below).
        subprocess.run([sys.executable, str(SOURCE_DIR / "bench" / "gen_fo.py"), "400", "10", "8",
                        "--output", str(cls.books / "big.fo")], check=True)
        for i in range(4):
            (cls.books / f"part{i}.fo").symlink_to("big.fo")

    @classmethod
    def tearDownClass(cls):
        subprocess.run(["rm", "-rf", str(cls.books)], check=False)

    def interrupt(self, args, out, expected_temporaries, sig):
        process = subprocess.Popen([TOOL, *args], cwd=self.books, stderr=subprocess.PIPE)
        deadline = time.monotonic() + 60
        while len([p for p in out.iterdir() if ".tmp-" in p.name]) < expected_temporaries:
            self.assertIsNone(process.poll(), "the run ended before it was interrupted")
            self.assertLess(time.monotonic(), deadline)
            time.sleep(0.01)
        time.sleep(0.2)  # into the conversion, with bytes written
        process.send_signal(sig)
        process.communicate(timeout=60)
        self.assertEqual(process.returncode, -sig)
        self.assertEqual(sorted(p.name for p in out.iterdir() if ".tmp-" in p.name), [])
        self.assertEqual(sorted(p.name for p in out.iterdir() if p.suffix == ".epub"), [])

    def test_each_signal_removes_the_temporaries(self):
        cases = [
            ("SIGTERM, one book", signal.SIGTERM, False),
            ("SIGINT, one book", signal.SIGINT, False),
            ("SIGHUP, one book", signal.SIGHUP, False),
            ("SIGINT, a batch of four at once", signal.SIGINT, True),
        ]
        for name, sig, batch in cases:
            with self.subTest(name):
                out = self.books / ("batch" if batch else "single")
                out.mkdir(exist_ok=True)
                args = (["-d", str(out), "-j", "4"] + [f"part{i}.fo" for i in range(4)] if batch
                        else ["big.fo", "-o", str(out / "big.epub"), "--threads", "1"])
                self.interrupt(args, out, 4 if batch else 1, sig)


if __name__ == "__main__":
    unittest.main()
