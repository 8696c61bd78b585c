"""Converts one real book of the shared corpus: epubcheck must find no error (as EPUB 3, no warning
either), no content file may pass 300 KB, no word of the flow text may go missing, and the
structure a screen reader announces (lists, header cells, heading levels, a named link to every
destination) must be there.
Usage: corpus_test.py BOOK [EPUB_VERSION] (BOOK a folder name of the corpus, EPUB_VERSION 2 or
3, 2 by default).
Exits 77 (skipped) when the corpus or epubcheck is not on this machine."""
import html
import re
import shutil
import sys
import tempfile
import unittest
from pathlib import Path

from support import (content_documents, corpus_folder, epubcheck, flow_structure, flow_words, missing_contexts,
                     missing_words, run_tool, skip_without_corpus, xhtml_words)

SKIPPED = 77
NCNAME = re.compile(r"[A-Za-z_][\w.\-]*")
# Readers split, refuse or crawl through larger content files.
MAX_CONTENT_FILE_BYTES = 300_000


class CorpusBookTest(unittest.TestCase):
    book_name = ""
    epub_version = "2"

    def setUp(self):
        corpus = corpus_folder()
        skip_without_corpus(corpus, "the corpus folder")
        self.source = corpus / self.book_name / (self.book_name + ".fo")
        skip_without_corpus(self.source, "the corpus book")
        self.folder = Path(tempfile.mkdtemp(prefix="fo2epub-corpus-"))
        self.addCleanup(shutil.rmtree, self.folder, ignore_errors=True)

    def convert(self):
        book = self.folder / (self.book_name + ".epub")
        result = run_tool([str(self.source), "-o", str(book), "--epub-version", self.epub_version], timeout=900)
        self.assertEqual(result.returncode, 0, result.stderr.decode("utf-8", "replace")[-2000:])
        return book

    def test_book_is_valid_and_keeps_every_word(self):
        book = self.convert()

        _, errors, warnings = epubcheck(book)
        if self.epub_version == "3":
            errors += warnings
        self.assertEqual(errors[:20], [], f"epubcheck reports {len(errors)} problems")

        documents = content_documents(book)
        too_large = [(name, len(xhtml)) for name, xhtml in documents if len(xhtml) > MAX_CONTENT_FILE_BYTES]
        self.assertEqual(too_large, [], "content files over 300 KB")

        expected = flow_words(self.source.read_bytes())
        found = [word for _, xhtml in documents for word in xhtml_words(xhtml)]
        missing = missing_words(expected, found)
        worst = sorted(missing.items(), key=lambda item: -item[1])[:40]
        if missing:
            contexts = "\n  ".join(missing_contexts(expected, found, missing))
            self.fail(f"{sum(missing.values())} of {len(expected)} flow words missing; most missed: {worst}\n"
                      f"where the book differs from the flow:\n  {contexts}")

    def test_lists_header_cells_headings_and_link_destinations_reach_the_book(self):
        book = self.convert()
        counts, destinations = flow_structure(self.source.read_bytes())
        items = header_cells = notes = 0
        skips, unreferenced, mismatched = [], [], []
        reached = set()
        for name, xhtml in content_documents(book):
            text = xhtml.decode("utf-8")
            for href, content in re.findall(r'<a [^>]*?href="([^"]*)"[^>]*>(.*?)</a>', text, re.S):
                if re.sub(r"<[^>]+>", "", content).strip() or 'alt="' in content and 'alt=""' not in content:
                    file, _, fragment = href.partition("#")
                    reached.add(html.unescape(fragment) if fragment else file.rsplit(".", 1)[0])
            items += len(re.findall(r"<(?:li|dt)[ >]", text))
            header_cells += len(re.findall(r"<th[ >]", text))
            if self.epub_version == "3":
                # Readers pop a note up from its noteref: every footnote is an aside with one.
                asides = re.findall(r'<aside [^>]*?id="([^"]+)" epub:type="footnote" role="doc-footnote">', text)
                refs = set(re.findall(r'<a [^>]*epub:type="noteref" role="doc-noteref" href="#([^"]+)"', text))
                notes += len(asides)
                unreferenced += [f"{name}#{note}" for note in asides if note not in refs]
                # Accessibility checkers ask for the role of every epub:type that has one.
                for tag in re.findall(r'<[a-z]+ [^>]*epub:type="[^>]*>', text):
                    kind, role = re.search(r'epub:type="([^"]*)"', tag)[1], re.search(r'role="([^"]*)"', tag)
                    if not role or role[1] != "doc-" + kind:
                        mismatched.append(f"{name}: {tag}")
            levels = [int(level) for level in re.findall(r"<h([1-6])[ >]", text)]
            skips += [f"{name}: h{a} then h{b}" for a, b in zip(levels, levels[1:]) if b > a + 1]
        self.assertGreaterEqual(items, counts["list-item"], "list items that are no li or dt")
        self.assertGreaterEqual(header_cells, counts["header-cell"], "header cells that are no th")
        self.assertEqual(skips[:10], [], f"{len(skips)} heading levels skip")
        if self.epub_version == "3":
            self.assertEqual(notes, counts["footnote"], "footnotes that are no aside")
            self.assertEqual(unreferenced[:10], [], "asides no noteref leads to")
            self.assertEqual(mismatched[:10], [], "an epub:type without its role")
        # Ids that are no NCName take a derived XHTML id; the unit tests cover those.
        unreached = sorted(d for d in destinations if NCNAME.fullmatch(d) and d not in reached)
        self.assertEqual(unreached[:10], [], f"{len(unreached)} link destinations no named link reaches")


def main():
    if len(sys.argv) not in (2, 3) or sys.argv[2:] not in ([], ["2"], ["3"]):
        sys.exit("usage: corpus_test.py BOOK [2|3]")
    CorpusBookTest.book_name = sys.argv[1]
    CorpusBookTest.epub_version = (sys.argv[2:] or ["2"])[0]
    outcome = unittest.main(argv=[sys.argv[0], "-v"], exit=False).result
    if outcome.skipped and not outcome.failures and not outcome.errors:
        print("skipped:", outcome.skipped[0][1])
        sys.exit(SKIPPED)
    sys.exit(0 if outcome.wasSuccessful() else 1)


if __name__ == "__main__":
    main()
