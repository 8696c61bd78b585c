#!/usr/bin/env python3
"""Writes a synthetic XSL-FO book to stdout, for benchmarks and fuzz seeds.

Usage: gen_fo.py CHAPTERS [SECTIONS [PARAS]] [--images DIR] [--output FILE]

One page-sequence per chapter, holding a bookmarked chapter block with a heading and an
opening paragraph, then SECTIONS bookmarked section blocks of PARAS paragraphs each, with a
list (even sections) or a table (odd ones) and a footnote. Paragraphs carry bold and
coloured italic inlines and links to chapters. The bookmark tree mirrors chapters and
sections, so a book has CHAPTERS * (SECTIONS + 1) bookmarks. Size grows linearly with
CHAPTERS * SECTIONS * PARAS; 400 10 8 gives about 34 MB. The output depends on the
arguments only.
"""
import base64
import os
import random
import sys

# A 1x1 PNG, written as dot.png when --images is given.
DOT_PNG = base64.b64decode(
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==")

# Latin filler with some non-ASCII words and the characters XML must escape.
VOCABULARY = (
    "lorem ipsum dolor sit amet consectetur adipiscing elit sed do eiusmod tempor incididunt ut "
    "labore et dolore magna aliqua enim ad minim veniam quis nostrud exercitation ullamco laboris "
    "nisi aliquip ex ea commodo consequat duis aute irure in reprehenderit voluptate velit esse "
    "cillum fugiat nulla pariatur excepteur sint occaecat cupidatat non proident sunt culpa qui "
    "officia deserunt mollit anim id est laborum Ünïcödé señor naïve café Ελληνικά Русский 日本語 "
    "& < > \" '").split()

ESCAPES = {"&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;"}


def escape(text):
    return "".join(ESCAPES.get(c, c) for c in text)


class Book:
    def __init__(self, chapters, sections, paras, images):
        self.chapters, self.sections, self.paras, self.images = chapters, sections, paras, images
        self.random = random.Random(42)
        self.chapter_ids = ["ch%d" % c for c in range(chapters)]

    def words(self, count):
        return [escape(self.random.choice(VOCABULARY)) for _ in range(count)]

    def paragraph(self, links=True):
        out = []
        for word in self.words(self.random.randint(40, 90)):
            roll = self.random.random()
            if roll < 0.03:
                word = '<fo:inline font-weight="bold">%s</fo:inline>' % word
            elif roll < 0.05:
                word = '<fo:inline font-style="italic" color="#336699">%s</fo:inline>' % word
            elif roll < 0.06 and links:
                target = self.random.choice(self.chapter_ids)
                word = ('<fo:basic-link internal-destination="%s" color="blue">see %s</fo:basic-link>'
                        % (target, target))
            out.append(word)
        return ('<fo:block space-after="6pt" text-align="justify" text-indent="1em">%s</fo:block>'
                % " ".join(out))

    def bookmark_tree(self):
        yield "<fo:bookmark-tree>\n"
        for c in range(self.chapters):
            yield ('<fo:bookmark internal-destination="ch%d"><fo:bookmark-title>Chapter %d</fo:bookmark-title>'
                   % (c, c + 1))
            for s in range(self.sections):
                yield ('<fo:bookmark internal-destination="ch%d-s%d"><fo:bookmark-title>Section %d.%d'
                       '</fo:bookmark-title></fo:bookmark>' % (c, s, c + 1, s + 1))
            yield "</fo:bookmark>\n"
        yield "</fo:bookmark-tree>\n"

    def bullet_list(self):
        items = "".join(
            '<fo:list-item><fo:list-item-label end-indent="label-end()"><fo:block>&#x2022;</fo:block>'
            '</fo:list-item-label><fo:list-item-body start-indent="body-start()">%s</fo:list-item-body>'
            '</fo:list-item>' % self.paragraph(links=False) for _ in range(3))
        return '<fo:list-block provisional-distance-between-starts="1.5em">%s</fo:list-block>\n' % items

    def table(self):
        cell = '<fo:table-cell border="0.5pt solid black" padding="2pt"><fo:block%s>%s</fo:block></fo:table-cell>'
        head = cell % (' font-weight="bold"', "Key") + cell % (' font-weight="bold"', "Value")
        rows = "".join('<fo:table-row>%s%s</fo:table-row>' % (cell % ("", "k%d" % i), cell % ("", " ".join(self.words(8))))
                       for i in range(4))
        return ('<fo:table table-layout="fixed" width="100%%" border-collapse="collapse">'
                '<fo:table-column column-width="proportional-column-width(1)"/>'
                '<fo:table-column column-width="proportional-column-width(2)"/>'
                '<fo:table-header><fo:table-row>%s</fo:table-row></fo:table-header>'
                '<fo:table-body>%s</fo:table-body></fo:table>\n' % (head, rows))

    def section(self, c, s):
        yield '<fo:block id="ch%d-s%d" space-before="12pt">' % (c, s)
        yield ('<fo:block font-size="14pt" font-weight="bold" keep-with-next="always">Section %d.%d</fo:block>\n'
               % (c + 1, s + 1))
        for _ in range(self.paras):
            yield self.paragraph() + "\n"
        yield self.bullet_list() if s % 2 == 0 else self.table()
        if self.images and s == 0:
            yield ('<fo:block text-align="center"><fo:external-graphic src="url(dot.png)" '
                   'content-width="2cm"/></fo:block>\n')
        yield ('<fo:block font-size="9pt">Note<fo:footnote><fo:inline baseline-shift="super">%d</fo:inline>'
               '<fo:footnote-body><fo:block>Footnote text for section %d.%d.</fo:block></fo:footnote-body>'
               '</fo:footnote> ends here.</fo:block>\n' % (s + 1, c + 1, s + 1))
        yield "</fo:block>\n"

    def chapter(self, c):
        yield '<fo:page-sequence master-reference="A4">'
        yield ('<fo:static-content flow-name="xsl-region-before"><fo:block text-align="end">'
               'Chapter %d <fo:page-number/></fo:block></fo:static-content>' % (c + 1))
        yield '<fo:flow flow-name="xsl-region-body">\n'
        yield '<fo:block id="ch%d" break-before="page">' % c
        yield ('<fo:block font-size="18pt" font-weight="bold" space-after="12pt" keep-with-next="always">'
               'Chapter %d</fo:block>\n' % (c + 1))
        yield self.paragraph() + "\n"
        for s in range(self.sections):
            yield from self.section(c, s)
        yield "</fo:block>\n</fo:flow></fo:page-sequence>\n"

    def document(self):
        yield '<?xml version="1.0" encoding="UTF-8"?>\n'
        yield '<fo:root xmlns:fo="http://www.w3.org/1999/XSL/Format" font-family="serif" font-size="11pt">\n'
        yield ('<fo:layout-master-set><fo:simple-page-master master-name="A4" page-width="210mm" '
               'page-height="297mm" margin="2cm"><fo:region-body margin-top="1cm"/>'
               '<fo:region-before extent="1cm"/></fo:simple-page-master></fo:layout-master-set>\n')
        yield from self.bookmark_tree()
        for c in range(self.chapters):
            yield from self.chapter(c)
        yield "</fo:root>\n"


def take_option(argv, name):
    if name not in argv:
        return None
    at = argv.index(name)
    value = argv[at + 1]
    del argv[at:at + 2]
    return value


def main(argv):
    output = take_option(argv, "--output")
    images = take_option(argv, "--images")
    if images:
        os.makedirs(images, exist_ok=True)
        with open(os.path.join(images, "dot.png"), "wb") as f:
            f.write(DOT_PNG)
    counts = [int(a) for a in argv] + [10, 5, 5][len(argv):]
    out = open(output, "w", encoding="utf-8", newline="\n") if output else sys.stdout
    if not output:
        out.reconfigure(encoding="utf-8", newline="\n")
    for piece in Book(counts[0], counts[1], counts[2], images).document():
        out.write(piece)
    if output:
        out.close()


if __name__ == "__main__":
    main(sys.argv[1:])
