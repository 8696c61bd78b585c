"""A batch of every corpus book, 50 copies of the sample book and one broken document, run
with -j: the broken one fails alone, and every book equals its one-at-a-time conversion under
a fixed SOURCE_DATE_EPOCH. Exits 77 (skipped) without the corpus."""
import shutil
import sys
import tempfile
import unittest
from pathlib import Path

from corpus_test import SKIPPED
from support import FIXTURES, SOURCE_DIR, corpus_folder, error_lines, run_tool, skip_without_corpus

FIXED_TIME = {"SOURCE_DATE_EPOCH": "1700000000"}
COPIES = 50


class CorpusBatchTest(unittest.TestCase):
    def setUp(self):
        self.corpus = corpus_folder()
        skip_without_corpus(self.corpus, "the corpus folder")
        self.folder = Path(tempfile.mkdtemp(prefix="fo2epub-batch-"))
        self.addCleanup(shutil.rmtree, self.folder, ignore_errors=True)

    def test_batch_equals_single_conversions(self):
        inputs = sorted(str(p) for p in self.corpus.glob("*/*.fo"))
        copies = self.folder / "copies"
        shutil.copytree(SOURCE_DIR / "samples" / "images", copies / "images")
        sample = (SOURCE_DIR / "samples" / "sample.fo").read_bytes()
        for i in range(COPIES):
            (copies / f"sample-{i:02}.fo").write_bytes(sample)
            inputs.append(str(copies / f"sample-{i:02}.fo"))
        shutil.copy(FIXTURES / "bad.fo", copies / "bad.fo")
        inputs.insert(len(inputs) // 2, str(copies / "bad.fo"))

        result = run_tool(["-d", str(self.folder / "books"), "-j", "4", *inputs], env=FIXED_TIME, timeout=1800)
        self.assertEqual(result.returncode, 1, result.stderr)
        lines = error_lines(result)
        failures = [line for line in lines if not line.startswith("fo2epub: warning: ")][:-1]
        self.assertEqual(len(failures), 1, failures)
        self.assertIn("bad.fo:6:", failures[0])
        self.assertRegex(lines[-1], rf"^fo2epub: {len(inputs) - 1} converted, 1 failed, ")

        singles = {}
        for source in inputs:
            if source.endswith("bad.fo"):
                continue
            stem = Path(source).stem
            key = "sample" if stem.startswith("sample-") else stem
            if key not in singles:
                single = self.folder / (key + ".single.epub")
                outcome = run_tool([source, "-o", str(single)], env=FIXED_TIME, timeout=900)
                self.assertEqual(outcome.returncode, 0, outcome.stderr)
                singles[key] = single.read_bytes()
            with self.subTest(stem):
                self.assertEqual((self.folder / "books" / (stem + ".epub")).read_bytes(), singles[key])


if __name__ == "__main__":
    outcome = unittest.main(argv=[sys.argv[0], "-v"], exit=False).result
    if outcome.skipped and not outcome.failures and not outcome.errors:
        sys.exit(SKIPPED)
    sys.exit(0 if outcome.wasSuccessful() else 1)
