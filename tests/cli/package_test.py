"""Books made by the tool: the archive's layout, epubcheck's verdict, and where the text goes."""
import shutil
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree as ET
import zipfile
from pathlib import Path

from support import FIXTURES, OPF_NS, SOURCE_DIR, content_documents, epubcheck, run_tool, xhtml_words

SAMPLE = SOURCE_DIR / "samples" / "sample.fo"
COVER = SOURCE_DIR / "samples" / "images" / "diagram.png"
DC = "{http://purl.org/dc/elements/1.1/}"
NCX_NS = "{http://www.daisy.org/z3986/2005/ncx/}"
XHTML_NS = "{http://www.w3.org/1999/xhtml}"


def package_file(book):
    """The OPF's parsed root and the archive folder that its hrefs are relative to."""
    with zipfile.ZipFile(book) as archive:
        name = next(n for n in archive.namelist() if n.endswith(".opf"))
        return ET.fromstring(archive.read(name)), name.rpartition("/")[0]


def read_entry(book, folder, href):
    with zipfile.ZipFile(book) as archive:
        return archive.read(folder + "/" + href)


class BookTestCase(unittest.TestCase):
    def setUp(self):
        self.folder = Path(tempfile.mkdtemp(prefix="fo2epub-package-"))
        self.addCleanup(shutil.rmtree, self.folder, ignore_errors=True)

    def convert(self, source, *options, name=None):
        book = self.folder / ((name or source.stem) + ".epub")
        # One fixed day, so that books made a moment apart differ only where asked.
        result = run_tool([str(source), "-o", str(book), *options], env={"SOURCE_DATE_EPOCH": "1700000000"})
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stderr, b"", "no warnings expected")
        return book

    def assert_clean_epubcheck(self, book):
        status, errors, warnings = epubcheck(book)
        self.assertEqual(errors + warnings, [])
        self.assertEqual(status, 0)


class PackageTest(BookTestCase):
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


class BookOptionsTest(BookTestCase):
    """--cover, --css and the metadata options, as they end up in the book."""

    def test_cover_is_the_first_page_the_guide_cover_and_the_meta_cover_image(self):
        for source in [FIXTURES / "plain.fo", SAMPLE]:  # the sample also shows the image inside
            with self.subTest(source.name):
                book = self.convert(source, "--cover", str(COVER))
                opf, folder = package_file(book)
                items = {item.get("id"): item for item in opf.iter(OPF_NS + "item")}
                meta = [m for m in opf.iter(OPF_NS + "meta") if m.get("name") == "cover"]
                self.assertEqual(len(meta), 1)
                image = items[meta[0].get("content")]
                self.assertEqual(image.get("media-type"), "image/png")
                self.assertEqual(read_entry(book, folder, image.get("href")), COVER.read_bytes())

                spine = [items[ref.get("idref")].get("href") for ref in opf.iter(OPF_NS + "itemref")]
                first_page = spine[0]
                guide = [(r.get("type"), r.get("href")) for r in opf.iter(OPF_NS + "reference")]
                self.assertEqual(guide, [("cover", first_page), ("text", spine[1])])
                page = ET.fromstring(read_entry(book, folder, first_page))
                body = page.find(XHTML_NS + "body")
                self.assertEqual([e.get("src") for e in body.iter(XHTML_NS + "img")], [image.get("href")])
                self.assertEqual("".join(body.itertext()).strip(), "", "the cover page holds just the image")
                self.assert_clean_epubcheck(book)

    def test_each_metadata_option_replaces_the_documents_value_and_only_that(self):
        baseline = self.metadata(self.convert(SAMPLE, name="baseline"))
        self.assertEqual((baseline["title"], baseline["language"]), ("A Short Guide to Tea", "en"))
        cases = [
            ("--title", "title", "Tea, Briefly"),
            ("--author", "creator", "Ann Other & Co"),
            ("--language", "language", "pt-BR"),
            ("--identifier", "identifier", "urn:isbn:9780306406157"),
            ("--publisher", "publisher", "Small Press"),
            ("--date", "date", "2024-05"),
            ("--date", "date", "2024-05-01T09:30:00Z"),
        ]
        for option, element, value in cases:
            with self.subTest(option=option, value=value):
                book = self.convert(SAMPLE, option, value, name="override")
                expected = dict(baseline, **{element: value})
                if element == "identifier":
                    expected["uid"] = value
                self.assertEqual(self.metadata(book), expected)
                if element == "language":
                    for name, xhtml in content_documents(book):
                        self.assertEqual(ET.fromstring(xhtml).get("{http://www.w3.org/XML/1998/namespace}lang"),
                                         value, name)

    def test_a_document_without_title_or_heading_is_named_after_its_file(self):
        source = self.folder / "field-notes.v2.fo"
        source.write_text('<fo:root xmlns:fo="http://www.w3.org/1999/XSL/Format"><fo:layout-master-set>'
                          '<fo:simple-page-master master-name="p"><fo:region-body/></fo:simple-page-master>'
                          '</fo:layout-master-set><fo:page-sequence master-reference="p">'
                          '<fo:flow flow-name="xsl-region-body"><fo:block>words</fo:block></fo:flow>'
                          '</fo:page-sequence></fo:root>')
        book = self.convert(source)
        self.assertEqual(self.metadata(book)["title"], "field-notes.v2")
        self.assert_clean_epubcheck(book)

    def test_every_option_at_once_passes_epubcheck(self):
        stylesheet = self.folder / "user.css"
        stylesheet.write_text("p { text-indent: 1.5em; }\n")
        book = self.convert(SAMPLE, "--cover", str(COVER), "--css", str(stylesheet), "--title", "T",
                            "--author", "A", "--language", "fr", "--identifier", "id-1", "--publisher", "P",
                            "--date", "2024")
        self.assert_clean_epubcheck(book)

    def test_user_stylesheet_comes_after_ours_in_every_chapter(self):
        stylesheet = self.folder / "user.css"
        stylesheet.write_bytes("/* thé */ p { text-indent: 1.5em; }\n".encode())
        book = self.convert(SAMPLE, "--css", str(stylesheet))
        opf, folder = package_file(book)
        css_items = [i for i in opf.iter(OPF_NS + "item") if i.get("media-type") == "text/css"]
        self.assertEqual(len(css_items), 1)
        href = css_items[0].get("href")
        self.assertEqual(read_entry(book, folder, href), stylesheet.read_bytes())
        chapters = content_documents(book)
        self.assertGreater(len(chapters), 3)
        for name, xhtml in chapters:
            with self.subTest(name):
                head = ET.fromstring(xhtml).find(XHTML_NS + "head")
                styles = [(e.tag[len(XHTML_NS):], e.get("href")) for e in head
                          if e.tag == XHTML_NS + "style" or e.get("rel") == "stylesheet"]
                self.assertEqual(styles[-1], ("link", href), styles)
                self.assertIn(("style", None), styles[:-1], "ours comes first")

    @unittest.skipUnless(shutil.which("ebook-meta"), "calibre's ebook-meta is not installed")
    def test_calibre_finds_the_cover(self):
        book = self.convert(SAMPLE, "--cover", str(COVER))
        extracted = self.folder / "extracted.png"
        result = subprocess.run(["ebook-meta", "--get-cover", str(extracted), str(book)], capture_output=True,
                                timeout=300)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertEqual(extracted.read_bytes(), COVER.read_bytes())

    def metadata(self, book):
        opf, folder = package_file(book)
        values = {element.tag[len(DC):]: element.text for element in opf.find(OPF_NS + "metadata")
                  if element.tag.startswith(DC)}
        ncx = ET.fromstring(read_entry(book, folder, "epb.ncx"))
        values["uid"] = next(m.get("content") for m in ncx.iter(NCX_NS + "meta") if m.get("name") == "dtb:uid")
        return values


if __name__ == "__main__":
    unittest.main()
