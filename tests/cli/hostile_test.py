"""Hostile and broken input that must not reach a book: scripts and outside references in SVG
(inline, as an image file, as the cover), images that are broken inside, a %00 in an image path,
and ids that only XML's fifth edition allows. Each book must be epubcheck-clean and carry
nothing that could run or reach outside it; each loss is a warning."""
import re
import shutil
import tempfile
import unittest
import zipfile
from pathlib import Path

from support import epubcheck, run_tool

SVG = 'xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink"'
HOSTILE_DRAWING = (
    f'<svg {SVG} width="20" height="20" onload="alert(1)">'
    '<script>alert(2)</script>'
    '<style>@import url(http://x.test/a.css); rect{fill:red}</style>'
    '<a xlink:href="javascript:alert(3)"><rect width="10" height="10" onclick="alert(4)"/></a>'
    '<foreignObject><iframe xmlns="http://www.w3.org/1999/xhtml" src="http://x.test/"/></foreignObject>'
    '<use xlink:href="http://x.test/b.svg#c"/><image width="1" height="1" xlink:href="file:///etc/passwd"/>'
    '<image width="1" height="1" xlink:href="missing.png"/>'
    '<circle cx="5" cy="5" r="4" fill="blue"/></svg>')

PNG = bytes.fromhex("89504e470d0a1a0a0000000d49484452000000010000000108020000009077"
                    "53de0000000c49444154789c63f8cfc0000003010100c9fe92ef0000000049454e44ae426082")

# Marks of what must not reach any entry of a book, lowered.
FORBIDDEN = ["<script", "onload", "onclick", "javascript:", "file:", "foreignobject", "iframe", "@import",
             "x.test", "alert("]


def fo(body, bookmarks=""):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<fo:root xmlns:fo="http://www.w3.org/1999/XSL/Format"><fo:layout-master-set>'
            '<fo:simple-page-master master-name="p"><fo:region-body/></fo:simple-page-master>'
            f'</fo:layout-master-set>{bookmarks}<fo:page-sequence master-reference="p">'
            f'<fo:flow flow-name="xsl-region-body">{body}</fo:flow></fo:page-sequence></fo:root>').encode()


def graphic(src):
    return f'<fo:block>x <fo:external-graphic src="url({src})"/></fo:block>'


FIFTH_EDITION_IDS = ["\U0001F600", "a\U00010348", "b\uFEFF", "\uD7FF"]

CASES = {
    "inline drawing": dict(
        body=f"<fo:block>a <fo:instream-foreign-object>{HOSTILE_DRAWING}</fo:instream-foreign-object></fo:block>",
        warnings=[r"left out of the book .*SVG <script>.*SVG event handler onload="]),
    "drawing as an image file": dict(
        body=graphic("evil.svg"), files={"evil.svg": HOSTILE_DRAWING.encode()},
        warnings=[r"left out of the book .*SVG <foreignObject>.*SVG href to 'file:'"]),
    "drawing as the cover": dict(
        body="<fo:block>text</fo:block>", files={"evil.svg": HOSTILE_DRAWING.encode()},
        options=["--cover", "evil.svg"], warnings=[r"left out of the book .*SVG <script>"]),
    "broken images": dict(
        body=graphic("sig.png") + graphic("short.jpg") + graphic("cut.gif") + graphic("crc.png"),
        files={"sig.png": PNG[:8], "short.jpg": b"\xff\xd8\xff\xe0\x00\x10JFIF\x00\x01\x01",
               "cut.gif": b"GIF89a\x01\x00\x01\x00\x00\x00\x00", "crc.png": PNG[:-1] + b"\x00"},
        warnings=[r"'sig\.png'.*IEND", r"'short\.jpg'.*JPEG", r"'cut\.gif'.*trailer", r"'crc\.png'.*CRC"]),
    "%00 in an image path": dict(
        body=graphic("images/a.png%00.txt"), files={"images/a.png": PNG},
        warnings=[r"a\.png%00\.txt.*does not exist"]),
    "ids only the fifth edition allows": dict(
        body="".join(f'<fo:block id="{i}">Part {n} <fo:basic-link internal-destination="{i}">here</fo:basic-link>'
                     '</fo:block>' for n, i in enumerate(FIFTH_EDITION_IDS)),
        bookmarks="<fo:bookmark-tree>" + "".join(
            f'<fo:bookmark internal-destination="{i}"><fo:bookmark-title>Part {n}</fo:bookmark-title></fo:bookmark>'
            for n, i in enumerate(FIFTH_EDITION_IDS)) + "</fo:bookmark-tree>",
        warnings=[]),
}


class HostileInputTest(unittest.TestCase):
    def test_cases(self):
        for name, case in CASES.items():
            with self.subTest(name):
                self.check(case)

    def check(self, case):
        folder = Path(tempfile.mkdtemp(prefix="fo2epub-hostile-"))
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        for file, data in case.get("files", {}).items():
            (folder / file).parent.mkdir(parents=True, exist_ok=True)
            (folder / file).write_bytes(data)
        (folder / "book.fo").write_bytes(fo(case["body"], case.get("bookmarks", "")))
        book = folder / "book.epub"
        result = run_tool(["book.fo", "-o", str(book), "--title", "T", *case.get("options", [])], cwd=folder)
        self.assertEqual(result.returncode, 0, result.stderr)
        lines = result.stderr.decode("utf-8", "replace").splitlines()
        self.assertEqual(len(lines), len(case["warnings"]), lines)
        for pattern in case["warnings"]:
            self.assertTrue(any(re.search(pattern, line) for line in lines), f"{pattern} in {lines}")
        with zipfile.ZipFile(book) as archive:
            for entry in archive.namelist():
                text = archive.read(entry).decode("utf-8", "replace").lower()
                for mark in FORBIDDEN:
                    self.assertNotIn(mark, text, entry)
        status, errors, warnings = epubcheck(book)
        self.assertEqual(errors + warnings, [])
        self.assertEqual(status, 0)


if __name__ == "__main__":
    unittest.main()
