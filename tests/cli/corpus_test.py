"""Converts one real book of the shared corpus: epubcheck must find no error (as EPUB 3, no warning
either), and no word of the flow text may go missing. Usage: corpus_test.py BOOK [EPUB_VERSION]
(BOOK a folder name of the corpus, EPUB_VERSION 2 or 3, 2 by default).
Exits 77 (skipped) when the corpus or epubcheck is not on this machine."""
import shutil
import sys
import tempfile
import unittest
from pathlib import Path

from support import (content_documents, corpus_folder, epubcheck, flow_words, missing_contexts, missing_words, run_tool,
                     skip_without_corpus, xhtml_words)

SKIPPED = 77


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

    def test_book_is_valid_and_keeps_every_word(self):
        book = self.folder / (self.book_name + ".epub")
        result = run_tool([str(self.source), "-o", str(book), "--epub-version", self.epub_version], timeout=900)
        self.assertEqual(result.returncode, 0, result.stderr.decode("utf-8", "replace")[-2000:])

        _, errors, warnings = epubcheck(book)
        if self.epub_version == "3":
            errors += warnings
        self.assertEqual(errors[:20], [], f"epubcheck reports {len(errors)} problems")

        expected = flow_words(self.source.read_bytes())
        found = [word for _, xhtml in content_documents(book) for word in xhtml_words(xhtml)]
        missing = missing_words(expected, found)
        worst = sorted(missing.items(), key=lambda item: -item[1])[:40]
        if missing:
            contexts = "\n  ".join(missing_contexts(expected, found, missing))
            self.fail(f"{sum(missing.values())} of {len(expected)} flow words missing; most missed: {worst}\n"
                      f"where the book differs from the flow:\n  {contexts}")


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
