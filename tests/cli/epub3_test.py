"""EPUB 3 books made by the tool (--epub-version 3): epubcheck's verdict, the package document, the
navigation document against the NCX, and what other reading software makes of them."""
import shutil
import subprocess
import unittest
import xml.etree.ElementTree as ET
import zipfile

from package_test import COVER, DC, NCX_NS, SAMPLE, XHTML_NS, BookTestCase, package_file, read_entry
from support import FIXTURES, OPF_NS, run_tool

EPUB_NS = "{http://www.idpf.org/2007/ops}"
MATHML_NS = "{http://www.w3.org/1998/Math/MathML}"
EPOCH = "1700000000"  # 2023-11-14T22:13:20Z, as BookTestCase.convert sets it


def ncx_points(ncx):
    """(depth, label, src) of each navPoint, in pre-order."""
    points = []

    def walk(parent, depth):
        for point in parent.findall(NCX_NS + "navPoint"):
            points.append((depth, point.find(f"{NCX_NS}navLabel/{NCX_NS}text").text or "",
                           point.find(NCX_NS + "content").get("src")))
            walk(point, depth + 1)

    walk(ncx.find(NCX_NS + "navMap"), 1)
    return points


def nav_of_type(nav, kind):
    return next(n for n in nav.iter(XHTML_NS + "nav") if n.get(EPUB_NS + "type") == kind)


def toc_points(nav):
    """(depth, label, href) of each entry of the toc nav, in pre-order."""
    points = []

    def walk(ol, depth):
        for item in ol.findall(XHTML_NS + "li"):
            link = item.find(XHTML_NS + "a")
            points.append((depth, "".join(link.itertext()), link.get("href")))
            nested = item.find(XHTML_NS + "ol")
            if nested is not None:
                walk(nested, depth + 1)

    walk(nav_of_type(nav, "toc").find(XHTML_NS + "ol"), 1)
    return points


class Epub3Test(BookTestCase):
    def convert3(self, source, *options, name=None):
        return self.convert(source, "--epub-version", "3", *options, name=name)

    def navigation(self, book):
        opf, folder = package_file(book)
        nav_item = next(i for i in opf.iter(OPF_NS + "item") if "nav" in (i.get("properties") or "").split())
        return opf, ET.fromstring(read_entry(book, folder, nav_item.get("href"))), ET.fromstring(
            read_entry(book, folder, "epb.ncx"))

    def test_every_option_at_once_passes_epubcheck_single_and_in_a_batch(self):
        stylesheet = self.folder / "user.css"
        stylesheet.write_text("p { text-indent: 1.5em; }\n")
        options = ["--epub-version", "3", "--cover", str(COVER), "--css", str(stylesheet), "--title", "T",
                   "--author", "A", "--language", "fr", "--identifier", "id-1", "--publisher", "P", "--date", "2024"]
        single = self.convert(SAMPLE, *options)
        self.assert_clean_epubcheck(single)
        books = self.folder / "books"
        plain = self.folder / "plain.fo"
        shutil.copy(FIXTURES / "plain.fo", plain)
        result = run_tool(["-d", str(books), "-j", "2", str(SAMPLE), str(plain), *options],
                          env={"SOURCE_DATE_EPOCH": EPOCH})
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual((books / "sample.epub").read_bytes(), single.read_bytes(), "a batch book is a single run's")
        self.assert_clean_epubcheck(books / "plain.epub")

    def test_package_document_is_version_3_with_the_epub_2_identifier(self):
        book3 = self.convert3(SAMPLE, "--cover", str(COVER))
        book2 = self.convert(SAMPLE, "--cover", str(COVER), name="sample2")
        opf, _ = package_file(book3)
        self.assertEqual(opf.get("version"), "3.0")
        metadata = opf.find(OPF_NS + "metadata")
        identifier = next(e for e in metadata.iter(DC + "identifier") if e.get("id") == opf.get("unique-identifier"))
        opf2, _ = package_file(book2)
        self.assertEqual(identifier.text, next(opf2.iter(DC + "identifier")).text)
        modified = [m.text for m in metadata.iter(OPF_NS + "meta") if m.get("property") == "dcterms:modified"]
        self.assertEqual(modified, ["2023-11-14T22:13:20Z"], "the conversion time, from SOURCE_DATE_EPOCH")
        for element in ["title", "creator", "publisher", "date", "language"]:
            self.assertEqual(metadata.find(DC + element).text, opf2.find(f"{OPF_NS}metadata/{DC}{element}").text)
        self.assertIsNone(opf.find(OPF_NS + "guide"))
        spine = opf.find(OPF_NS + "spine")
        items = {i.get("id"): i for i in opf.iter(OPF_NS + "item")}
        self.assertEqual(items[spine.get("toc")].get("media-type"), "application/x-dtbncx+xml")
        properties = sorted(i.get("properties") for i in items.values() if i.get("properties"))
        self.assertEqual(properties, ["cover-image", "nav"])
        nav_id = next(k for k, i in items.items() if i.get("properties") == "nav")
        self.assertNotIn(nav_id, [r.get("idref") for r in spine], "the navigation document is not read in line")

    def test_toc_nav_has_the_ncx_points_and_landmarks_point_into_the_book(self):
        book = self.convert3(SAMPLE, "--cover", str(COVER))
        opf, nav, ncx = self.navigation(book)
        self.assertEqual(toc_points(nav), ncx_points(ncx))
        self.assertGreater(len(ncx_points(ncx)), 5)
        landmarks = nav_of_type(nav, "landmarks")
        self.assertIsNotNone(landmarks.get("hidden"))
        hrefs = {i.get("href") for i in opf.iter(OPF_NS + "item")}
        kinds = {}
        for link in landmarks.iter(XHTML_NS + "a"):
            kinds[link.get(EPUB_NS + "type")] = link.get("href")
            self.assertIn(link.get("href").partition("#")[0], hrefs)
        self.assertEqual(sorted(kinds), ["bodymatter", "cover"])

    def test_content_documents_are_polyglot_xhtml5(self):
        book = self.convert3(SAMPLE)
        with zipfile.ZipFile(book) as archive:
            names = [n for n in archive.namelist() if n.endswith("html")]
            self.assertTrue(all(n.endswith(".xhtml") for n in names), names)
            for name in names:
                text = archive.read(name).decode()
                with self.subTest(name):
                    self.assertIn("<!DOCTYPE html>\n", text)
                    root = ET.fromstring(text)
                    self.assertEqual(root.get("lang"), root.get("{http://www.w3.org/XML/1998/namespace}lang"))

    def test_footnotes_are_asides_and_mathml_is_native_where_the_manifest_says_so(self):
        book = self.convert3(FIXTURES / "notes-and-math.fo")
        self.assert_clean_epubcheck(book)
        opf, folder = package_file(book)
        maths = notes = 0
        for item in opf.iter(OPF_NS + "item"):
            if item.get("media-type") != "application/xhtml+xml" or "nav" in (item.get("properties") or ""):
                continue
            page = ET.fromstring(read_entry(book, folder, item.get("href")))
            found = list(page.iter(MATHML_NS + "math"))
            with self.subTest(item.get("href")):
                self.assertEqual("mathml" in (item.get("properties") or "").split(), bool(found))
                for math in found:
                    self.assertTrue(math.get("alttext"), "every formula is described")
                asides = {a.get("id"): a for a in page.iter(XHTML_NS + "aside")}
                for ref in page.iter(XHTML_NS + "a"):
                    if ref.get(EPUB_NS + "type") != "noteref":
                        continue
                    self.assertEqual(ref.get("role"), "doc-noteref")
                    note = asides.get(ref.get("href").removeprefix("#"))
                    self.assertIsNotNone(note, ref.get("href"))
                    self.assertEqual((note.get(EPUB_NS + "type"), note.get("role")), ("footnote", "doc-footnote"))
                    notes += 1
            maths += len(found)
        self.assertEqual((maths, notes), (2, 2), "the fixture's formulas, prefixed and not, and its notes")

    def test_bookmark_targets_are_sections_typed_only_where_certain(self):
        book = self.convert3(FIXTURES / "notes-and-math.fo")
        _, folder = package_file(book)
        kinds = {}
        for name in ["preface", "ch1", "ch1-squares", "appendix"]:
            # A chapter's file is its section, whatever its first element holds.
            body = ET.fromstring(read_entry(book, folder, name + ".xhtml")).find(XHTML_NS + "body")
            section = body[0]
            self.assertEqual(section.tag, XHTML_NS + "section")
            self.assertIsNotNone(section.find(f".//*[@id='{name}']"))
            kinds[name] = (section.get(EPUB_NS + "type"), section.get("role"))
        self.assertEqual(kinds, {"preface": ("preface", "doc-preface"), "ch1": ("chapter", "doc-chapter"),
                                 "ch1-squares": (None, None), "appendix": ("appendix", "doc-appendix")})
        _, nav, _ = self.navigation(book)
        self.assertEqual(nav_of_type(nav, "toc").get("role"), "doc-toc")

    def test_the_same_input_gives_the_same_book(self):
        first = self.convert3(SAMPLE, "--cover", str(COVER), name="first")
        second = self.convert3(SAMPLE, "--cover", str(COVER), name="second")
        self.assertEqual(first.read_bytes(), second.read_bytes())
        # Notes, formulas and sections too, on any number of threads.
        notes = [self.convert3(FIXTURES / "notes-and-math.fo", "--threads", threads, name=f"notes{threads}")
                 for threads in ["1", "4"]]
        self.assertEqual(notes[0].read_bytes(), notes[1].read_bytes())

    def test_a_book_without_bookmarks_passes_epubcheck(self):
        self.assert_clean_epubcheck(self.convert3(FIXTURES / "plain.fo"))

    def test_the_conformance_claim_is_made_only_when_every_check_passes_and_verbose_says_why(self):
        claim = "EPUB Accessibility 1.1 - WCAG 2.1 Level AA"
        cases = [(SAMPLE, [claim], f"the book claims {claim}: it passes every check made"),
                 (FIXTURES / "missing-image.fo", [],
                  f"the book claims no accessibility conformance ({claim}): it has no headings; "
                  "it lost 1 image that could not be embedded")]
        for source, claimed, note in cases:
            with self.subTest(source.name):
                book = self.folder / (source.stem + ".epub")
                result = run_tool([str(source), "-o", str(book), "--epub-version", "3", "--verbose"])
                self.assertEqual(result.returncode, 0, result.stderr)
                notes = [line for line in result.stderr.decode().splitlines() if "note:" in line]
                self.assertEqual(notes, [f"fo2epub: note: {source}: {note}"])
                opf, _ = package_file(book)
                self.assertEqual([m.text for m in opf.iter(OPF_NS + "meta")
                                  if m.get("property") == "dcterms:conformsTo"], claimed)
                self.assert_clean_epubcheck(book)
        quiet = run_tool([str(SAMPLE), "-o", str(self.folder / "quiet.epub"), "--epub-version", "3"])
        self.assertEqual(quiet.stderr, b"", "notes only with --verbose")

    @unittest.skipUnless(shutil.which("ebook-meta"), "calibre's ebook-meta is not installed")
    def test_calibre_reads_title_author_and_cover(self):
        book = self.convert3(SAMPLE, "--cover", str(COVER))
        extracted = self.folder / "extracted.png"
        result = subprocess.run(["ebook-meta", "--get-cover", str(extracted), str(book)], capture_output=True,
                                timeout=300)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        text = result.stdout.decode("utf-8", "replace")
        self.assertRegex(text, r"(?m)^Title\s*: A Short Guide to Tea$")
        self.assertRegex(text, r"(?m)^Author\(s\)\s*: Mira Okafor")
        self.assertEqual(extracted.read_bytes(), COVER.read_bytes())


if __name__ == "__main__":
    unittest.main()
