#!/usr/bin/env python3
"""Fills a seed folder for fo2epub_fuzz. Usage: make_seeds.py SEED_DIR [CORPUS_DIR]
(CORPUS_DIR defaults to FO2EPUB_CORPUS, else ../shared/corpus beside the checkout).

Seeds: every FO/XML fixture of the tests (at most 64 KiB each), a few tiny generated books,
hostile SVG and broken images, two large shapes that once took quadratic time,
and, when the corpus folder exists, small well-formed slices of each real book: its root
with the page masters, declarations, a pruned bookmark tree and the opening content of its
first page-sequences. Nothing is written inside the repository.
"""
import copy
import os
import subprocess
import sys
import xml.etree.ElementTree as ET

MAX_SEED = 64 * 1024
MAX_LEN = 1024 * 1024  # fuzz/run's -max_len: room for the shapes that used to be quadratic
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
FO = "{http://www.w3.org/1999/XSL/Format}"


def write(folder, name, data, limit=MAX_SEED):
    if isinstance(data, str):
        data = data.encode("utf-8")
    if 0 < len(data) <= limit:
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


def fixture_seeds(folder):
    for top in ("tests", "samples"):
        for dirpath, _, files in os.walk(os.path.join(ROOT, top)):
            if "regressions" in dirpath:
                continue
            for f in sorted(files):
                if f.endswith((".fo", ".xml", ".xsl-fo")):
                    path = os.path.join(dirpath, f)
                    rel = os.path.relpath(path, ROOT).replace(os.sep, "_")
                    with open(path, "rb") as fh:
                        write(folder, "fixture_" + rel, fh.read())


def generated_seeds(folder):
    gen = os.path.join(ROOT, "bench", "gen_fo.py")
    for args in (["1", "1", "1"], ["2", "2", "1"], ["3", "1", "2", "--images", folder]):
        out = subprocess.run([sys.executable, gen] + args, check=True, capture_output=True).stdout
        write(folder, "generated_" + "_".join(a for a in args if a.isdigit()) + ".fo", out)


SVG_OPEN = '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="4" height="4">'


def book(body):
    return ('<?xml version="1.0"?>\n<fo:root xmlns:fo="http://www.w3.org/1999/XSL/Format"><fo:layout-master-set>'
            '<fo:simple-page-master master-name="p"><fo:region-body/></fo:simple-page-master></fo:layout-master-set>'
            '<fo:page-sequence master-reference="p"><fo:flow flow-name="xsl-region-body">' + body +
            '</fo:flow></fo:page-sequence></fo:root>')


def drawing(content):
    return '<fo:block>d <fo:instream-foreign-object>' + SVG_OPEN + content + '</svg></fo:instream-foreign-object></fo:block>'


def hostile_seeds(folder):
    """Scripts and outside references in SVG, broken images beside the base folder's sound one,
    and the shapes that once took quadratic time: many ids in one drawing, one id in many."""
    write(folder, "hostile_inline_svg.fo", book(drawing(
        '<script>alert(1)</script><a xlink:href="javascript:alert(2)"><rect width="2" height="2" onclick="x()"/></a>'
        '<style>@import url(http://example.com/a.css);</style><use xlink:href="file:///etc/passwd#a"/>'
        '<foreignObject><p xmlns="http://www.w3.org/1999/xhtml">x</p></foreignObject>')))
    write(folder, "hostile_images.fo", book("".join(
        '<fo:block><fo:external-graphic src="url(%s)"/></fo:block>' % name
        for name in ("hostile.svg", "broken.png", "short.jpg", "cut.gif", "images/dot.png%00.txt", "dot.png"))))
    many_ids = "".join('<rect id="r%d" fill="url(#r%d)"/>' % (i, i - 1) for i in range(6000))
    write(folder, "quadratic_ids_in_one_drawing.fo", book(drawing(many_ids)), MAX_LEN)
    write(folder, "quadratic_one_id_in_many_drawings.fo",
          book("".join(drawing('<g id="same"/><use xlink:href="#same"/>') for _ in range(2000))), MAX_LEN)


def local(tag):
    return tag.rsplit("}", 1)[-1] if isinstance(tag, str) else ""


def slice_book(path, budget):
    for prefix, uri in (("fo", FO[1:-1]), ("fox", "http://xmlgraphics.apache.org/fop/extensions"),
                        ("x", "adobe:ns:meta/"), ("rdf", "http://www.w3.org/1999/02/22-rdf-syntax-ns#"),
                        ("dc", "http://purl.org/dc/elements/1.1/"), ("xmp", "http://ns.adobe.com/xap/1.0/"),
                        ("pdf", "http://ns.adobe.com/pdf/1.3/")):
        ET.register_namespace(prefix, uri)
    root = ET.parse(path).getroot()
    out = ET.Element(root.tag, root.attrib)
    sequences = []
    for child in root:
        name = local(child.tag)
        if name in ("layout-master-set", "declarations"):
            out.append(child)
        elif name == "page-sequence":
            sequences.append(child)
    ids = set()
    # Opening content of the first sequences and of one from the middle (where the chapters
    # are), block by block, until the content budget is spent.
    size = 0
    for seq in sequences[:2] + sequences[len(sequences) // 2:len(sequences) // 2 + 1]:
        small = ET.Element(seq.tag, seq.attrib)
        out.append(small)
        for part in seq:
            if local(part.tag) != "flow":
                continue
            flow = ET.SubElement(small, part.tag, part.attrib)
            for block in part:
                text = ET.tostring(block)
                if size + len(text) > budget:
                    break
                flow.append(block)
                size += len(text)
                for e in block.iter():
                    if "id" in e.attrib:
                        ids.add(e.attrib["id"])
        if size > budget:
            break
    # Bookmarks that point into what was kept.
    tree = next((c for c in root if local(c.tag) == "bookmark-tree"), None)
    if tree is not None:
        marks = ET.Element(tree.tag, tree.attrib)
        for mark in tree.iter(FO + "bookmark"):
            if mark.attrib.get("internal-destination") in ids and len(marks) < 40:
                copied = ET.SubElement(marks, mark.tag, mark.attrib)
                for t in mark:
                    if local(t.tag) == "bookmark-title":
                        copied.append(copy.deepcopy(t))
        if len(marks):
            out.insert(2, marks)
    return b'<?xml version="1.0" encoding="UTF-8"?>\n' + ET.tostring(out)


def corpus_seeds(folder, corpus):
    if not os.path.isdir(corpus):
        return
    for book in sorted(os.listdir(corpus)):
        path = os.path.join(corpus, book, book + ".fo")
        if not os.path.isfile(path):
            continue
        for budget in (3000, 12000, 36000):
            try:
                write(folder, "corpus_%s_%d.fo" % (book, budget), slice_book(path, budget))
            except ET.ParseError as e:
                print("make_seeds: skipped %s: %s" % (book, e), file=sys.stderr)


def main():
    if len(sys.argv) < 2:
        sys.exit("usage: make_seeds.py SEED_DIR [CORPUS_DIR]")
    folder = sys.argv[1]
    corpus = sys.argv[2] if len(sys.argv) > 2 else (os.environ.get("FO2EPUB_CORPUS") or
                                                    os.path.join(ROOT, "..", "shared", "corpus"))
    if os.path.abspath(folder).startswith(ROOT + os.sep):
        sys.exit("make_seeds: the seed folder must lie outside the repository")
    os.makedirs(folder, exist_ok=True)
    fixture_seeds(folder)
    generated_seeds(folder)
    hostile_seeds(folder)
    corpus_seeds(folder, corpus)
    # --images left dot.png beside the seeds; it is not FO.
    dot = os.path.join(folder, "dot.png")
    if os.path.exists(dot):
        os.remove(dot)
    print("make_seeds: %d seeds in %s" % (len(os.listdir(folder)), folder))


if __name__ == "__main__":
    main()
