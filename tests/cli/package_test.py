"""Books made by the tool: the archive's layout, epubcheck's verdict, and where the text goes."""
import shutil
import subprocess
import tempfile
import unittest
import zipfile
from pathlib import Path

from support import FIXTURES, SOURCE_DIR, content_documents, epubcheck, run_tool, xhtml_words


class PackageTest(unittest.TestCase):
    def setUp(self):
        self.folder = Path(tempfile.mkdtemp(prefix="fo2epub-package-"))
        self.addCleanup(shutil.rmtree, self.folder, ignore_errors=True)

    def convert(self, source):
        book = self.folder / (source.stem + ".epub")
        result = run_tool([str(source), "-o", str(book)])
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stderr, b"", "no warnings expected")
        return book

    def assert_clean_epubcheck(self, book):
        status, errors, warnings = epubcheck(book)
        self.assertEqual(errors + warnings, [])
        self.assertEqual(status, 0)

    def test_sample_book_passes_epubcheck_with_its_metadata(self):
        book = self.convert(SOURCE_DIR / "samples" / "sample.fo")
        self.assert_clean_epubcheck(book)
        with zipfile.ZipFile(book) as archive:
            opf = archive.read("OEBPS/epb.opf").decode()
        self.assertIn("A Short Guide to Tea", opf)
        self.assertIn("Mira Okafor", opf)

    def test_book_without_bookmarks_has_exactly_the_five_entries(self):
        book = self.convert(FIXTURES / "plain.fo")
        with zipfile.ZipFile(book) as archive:
            self.assertEqual(archive.namelist(),
                             ["mimetype", "META-INF/container.xml", "OEBPS/root.html", "OEBPS/epb.opf",
                              "OEBPS/epb.ncx"])
            self.assertIsNone(archive.testzip())
            mimetype = archive.infolist()[0]
            self.assertEqual(mimetype.compress_type, zipfile.ZIP_STORED)
            self.assertEqual(mimetype.extra, b"")
            self.assertEqual(archive.read("mimetype"), b"application/epub+zip")
        # Readers find the type at a fixed offset: "mimetype" is the first name in the file.
        self.assertEqual(book.read_bytes()[30:38], b"mimetype")
        unzip = subprocess.run(["unzip", "-t", str(book)], capture_output=True)
        self.assertEqual(unzip.returncode, 0, unzip.stdout + unzip.stderr)
        self.assert_clean_epubcheck(book)

    def test_flow_text_is_in_root_html_in_order_and_static_content_is_not(self):
        book = self.convert(FIXTURES / "plain.fo")
        documents = content_documents(book)
        self.assertEqual([name for name, _ in documents], ["root.html"])
        words = xhtml_words(documents[0][1])
        expected = ("Alpha opens the first sequence Bravo has bold and italic words Charlie sits in a nested block "
                    "Delta opens the second sequence Echo closes the book").split()
        self.assertEqual(words, expected)
        for absent in ["Runninghead", "Sequencetitle", "Plain", "xsl"]:
            self.assertNotIn(absent, words)


if __name__ == "__main__":
    unittest.main()
