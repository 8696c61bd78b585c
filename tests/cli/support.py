"""Helpers shared by the end-to-end tests of the fo2epub tool."""
import os
import re
import shutil
import subprocess
import unicodedata
import unittest
import xml.parsers.expat
import zipfile
from collections import Counter
from pathlib import Path, PurePosixPath

TOOL = os.environ.get("FO2EPUB_TOOL", "")
SOURCE_DIR = Path(os.environ.get("FO2EPUB_SOURCE_DIR") or Path(__file__).resolve().parents[2])
FIXTURES = Path(__file__).resolve().parent / "fixtures"
EPUBCHECK = Path("/usr/bin/epubcheck")

OPF_NS = "{http://www.idpf.org/2007/opf}"


def corpus_folder():
    """The shared corpus of real books: FO2EPUB_CORPUS when set, else the folder the build was
    configured with (ctest passes it as FO2EPUB_CORPUS_DIR)."""
    chosen = os.environ.get("FO2EPUB_CORPUS") or os.environ.get("FO2EPUB_CORPUS_DIR")
    return Path(chosen) if chosen else None


def skip_without_corpus(path, what):
    """Skips the test when the corpus file or folder is absent; under CI=true it fails instead,
    so that CI never passes on tests it did not run."""
    if path is not None and path.exists():
        return
    reason = f"{what} is absent ({path or 'no corpus folder given'}; set FO2EPUB_CORPUS to the corpus folder)"
    if os.environ.get("CI") == "true":
        raise AssertionError(reason)
    raise unittest.SkipTest(reason)


def run_tool(args, cwd=None, stdin=None, env=None, timeout=300):
    if not TOOL:
        raise unittest.SkipTest("FO2EPUB_TOOL is not set")
    full_env = dict(os.environ)
    full_env.update(env or {})
    return subprocess.run([TOOL, *args], cwd=cwd, input=stdin, capture_output=True, env=full_env,
                          timeout=timeout)


def error_lines(result):
    return result.stderr.decode("utf-8", "replace").splitlines()


def copy_fixtures(names, folder):
    for name in names:
        source = FIXTURES / name
        target = Path(folder) / name
        target.parent.mkdir(parents=True, exist_ok=True)
        if source.is_dir():
            shutil.copytree(source, target)
        else:
            shutil.copy(source, target)


def epubcheck(book):
    """Returns (exit status, ERROR/FATAL lines, WARNING lines) of epubcheck on the book."""
    if not EPUBCHECK.exists() or shutil.which("java") is None:
        raise unittest.SkipTest("epubcheck is not installed (scripts/setup installs it)")
    result = subprocess.run(["java", "-jar", str(EPUBCHECK), str(book)], capture_output=True, timeout=1800)
    lines = (result.stdout + result.stderr).decode("utf-8", "replace").splitlines()
    errors = [line for line in lines if re.match(r"^(ERROR|FATAL)\b", line)]
    warnings = [line for line in lines if re.match(r"^WARNING\b", line)]
    return result.returncode, errors, warnings


def content_documents(book):
    """The XHTML content documents of a book, in spine order, as (name, bytes)."""
    with zipfile.ZipFile(book) as archive:
        opf_name = next(n for n in archive.namelist() if n.endswith(".opf"))
        import xml.etree.ElementTree as ET  # the package file has no DTD
        opf = ET.fromstring(archive.read(opf_name))
        folder = PurePosixPath(opf_name).parent
        items = {item.get("id"): item for item in opf.iter(OPF_NS + "item")}
        names = [items[ref.get("idref")].get("href") for ref in opf.iter(OPF_NS + "itemref")]
        return [(name, archive.read(str(folder / name))) for name in names]


# Elements whose edges separate words even when no white space stands between them.
FO_BLOCKS = {"block", "block-container", "table-cell", "table-row", "list-item-label", "list-item-body",
             "list-item", "footnote-body", "table-caption", "float"}
FO_SKIPPED = {"marker"}  # retrieved into static content, not read in place
XHTML_BLOCKS = {"p", "div", "li", "ul", "ol", "dl", "dt", "dd", "td", "th", "tr", "table", "caption", "pre",
                "blockquote", "br", "hr", "h1", "h2", "h3", "h4", "h5", "h6", "body", "img"}


def _local(name):
    return name.rsplit(" ", 1)[-1].rsplit(":", 1)[-1]


_WORD = re.compile(r"\w+")


def _words(text):
    # Letters and digits only: where a renderer puts a space beside punctuation is not content.
    text = unicodedata.normalize("NFKC", text).replace("\u00ad", "").replace("\u200b", "")
    return _WORD.findall(text)


class _TextCollector:
    """Streams a document through expat and keeps the text inside the chosen elements."""

    def __init__(self, inside, blocks, skipped=frozenset()):
        self.inside, self.blocks, self.skipped = inside, blocks, skipped
        self.depth_inside = 0
        self.depth_skipped = 0
        self.parts = []
        parser = xml.parsers.expat.ParserCreate(namespace_separator=" ")
        parser.StartElementHandler = self._start
        parser.EndElementHandler = self._end
        parser.CharacterDataHandler = self._text
        parser.SetParamEntityParsing(xml.parsers.expat.XML_PARAM_ENTITY_PARSING_NEVER)
        self.parser = parser

    def _start(self, name, _attributes):
        local = _local(name)
        if local in self.inside:
            self.depth_inside += 1
        if self.depth_inside and local in self.skipped:
            self.depth_skipped += 1
        if local in self.blocks:
            self.parts.append(" ")

    def _end(self, name):
        local = _local(name)
        if local in self.blocks:
            self.parts.append(" ")
        if self.depth_inside and local in self.skipped:
            self.depth_skipped -= 1
        if local in self.inside:
            self.depth_inside -= 1

    def _text(self, data):
        if self.depth_inside and not self.depth_skipped:
            self.parts.append(data)

    def words(self, data):
        self.parser.Parse(data, True)
        return _words("".join(self.parts))


def flow_words(fo_bytes):
    """The words of the character data inside fo:flow elements, in order."""
    return _TextCollector({"flow"}, FO_BLOCKS, FO_SKIPPED).words(fo_bytes)


def flow_structure(fo_bytes):
    """What the flows of an FO document hold that a reader's structure must show: the count of
    list items, of header cells, of footnotes with a body (those outside notes and links, which
    get a linked marker), and the internal destinations of links that exist."""
    counts = {"list-item": 0, "header-cell": 0, "footnote": 0}
    destinations, ids = set(), set()
    stack = []
    marked = [False]  # the footnote just entered gets a marker and waits for its body
    parser = xml.parsers.expat.ParserCreate(namespace_separator=" ")

    def start(name, attributes):
        local = _local(name)
        stack.append(local)
        if "flow" not in stack:
            return
        if attributes.get("id"):
            ids.add(attributes["id"])
        if "marker" in stack:
            return
        if local == "list-item":
            counts["list-item"] += 1
        elif local == "table-cell" and "table-header" in stack[stack.index("flow"):]:
            counts["header-cell"] += 1
        elif local == "basic-link" and attributes.get("internal-destination"):
            destinations.add(attributes["internal-destination"].strip())
        elif local == "footnote":
            marked[0] = stack.count("footnote") == 1 and "basic-link" not in stack
        elif local == "footnote-body" and stack[-2] == "footnote" and marked[0]:
            counts["footnote"] += 1
            marked[0] = False

    parser.StartElementHandler = start
    parser.EndElementHandler = lambda name: stack.pop()
    parser.SetParamEntityParsing(xml.parsers.expat.XML_PARAM_ENTITY_PARSING_NEVER)
    parser.Parse(fo_bytes, True)
    return counts, destinations & ids


def xhtml_words(xhtml_bytes):
    """The words of the text inside body, in order."""
    return _TextCollector({"body"}, XHTML_BLOCKS).words(xhtml_bytes)


def missing_words(expected, found):
    """Words of `expected` that `found` holds fewer times, with how many are short."""
    have = Counter(found)
    return {word: count - have[word] for word, count in Counter(expected).items() if have[word] < count}


def missing_contexts(expected, found, missing, limit=5):
    """For a few missing words, the flow text around an occurrence that the book does not hold,
    so a failure shows where to look."""
    text = " " + " ".join(found) + " "
    contexts = []
    for i, word in enumerate(expected):
        if word in missing and " " + " ".join(expected[max(0, i - 2):i + 3]) + " " not in text:
            contexts.append(" ".join(expected[max(0, i - 8):i + 8]))
            if len(contexts) == limit:
                break
    return contexts
