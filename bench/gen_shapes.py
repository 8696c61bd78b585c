#!/usr/bin/env python3
"""Writes one XSL-FO document of a single repeated shape, for the scaling and memory checks.

Usage: gen_shapes.py SHAPE COUNT --output FILE

Shapes (COUNT is the number of repetitions):
  svg-ids     one inline SVG holding COUNT elements with distinct ids
  svg-repeat  COUNT inline SVGs, each holding the same id
  links       COUNT blocks with an id and a relative external-destination link each
  blocks      COUNT sibling blocks, no bookmarks (one file)
  styles      COUNT sibling blocks, no bookmarks, each with property values of its own
  image       one 200 KB PNG (icon.png beside FILE) named COUNT times
  case-links  COUNT chapters (a bookmark each), each with a link to the one before that
              matches its id only ignoring letter case
The output depends on the arguments only.
"""
import os
import struct
import sys
import zlib

MASTERS = ('<?xml version="1.0" encoding="UTF-8"?>\n'
           '<fo:root xmlns:fo="http://www.w3.org/1999/XSL/Format" xmlns:svg="http://www.w3.org/2000/svg">'
           '<fo:layout-master-set><fo:simple-page-master master-name="A4" page-width="210mm" page-height="297mm">'
           '<fo:region-body/></fo:simple-page-master></fo:layout-master-set>\n')
FLOW = '<fo:page-sequence master-reference="A4"><fo:flow flow-name="xsl-region-body">\n'
TAIL = '</fo:flow></fo:page-sequence></fo:root>\n'


def png(width, height):
    """A valid RGB PNG of about width * height * 3 bytes: stored deflate blocks of noise."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    state, rows = 12345, bytearray()
    for _ in range(height):
        rows.append(0)
        for _ in range(width * 3):
            state = (state * 1103515245 + 12345) & 0x7FFFFFFF
            rows.append(state >> 23)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 0)) +
            chunk(b"IEND", b""))


def bookmarks(shape, count):
    if shape == "case-links":
        yield '<fo:bookmark-tree>\n'
        for i in range(count):
            yield '<fo:bookmark internal-destination="ch%d"><fo:bookmark-title>C%d</fo:bookmark-title></fo:bookmark>\n' % (
                i, i)
        yield '</fo:bookmark-tree>\n'


def body(shape, count, folder):
    if shape == "svg-ids":
        yield '<fo:block><fo:instream-foreign-object><svg:svg width="100" height="100">\n'
        for i in range(count):
            yield '<svg:rect id="r%d" x="%d" y="0" width="1" height="1"/>\n' % (i, i % 100)
        yield '</svg:svg></fo:instream-foreign-object></fo:block>\n'
    elif shape == "svg-repeat":
        for i in range(count):
            yield ('<fo:block><fo:instream-foreign-object><svg:svg width="10" height="10">'
                   '<svg:circle id="dot" cx="5" cy="5" r="%d"/></svg:svg></fo:instream-foreign-object></fo:block>\n'
                   % (1 + i % 4))
    elif shape == "links":
        for i in range(count):
            yield ('<fo:block id="b%d">See <fo:basic-link external-destination="url(notes.html#b%d)">note %d'
                   '</fo:basic-link>.</fo:block>\n' % (i, i, i))
    elif shape == "blocks":
        for i in range(count):
            yield '<fo:block>p%d</fo:block>\n' % i
    elif shape == "styles":
        # Long values, so that what is kept of each weighs against the input.
        for i in range(count):
            faces = ", ".join("Face%d-%d" % (i, k) for k in range(40))
            yield '<fo:block font-family="%s, serif" space-before="%dpt">s%d</fo:block>\n' % (faces, i % 97, i)
    elif shape == "image":
        with open(os.path.join(folder, "icon.png"), "wb") as f:
            f.write(png(256, 260))
        for i in range(count):
            yield '<fo:block>Icon %d <fo:external-graphic src="url(icon.png)" content-width="1em"/></fo:block>\n' % i
    elif shape == "case-links":
        for i in range(count):
            yield ('<fo:block id="ch%d">Chapter %d</fo:block><fo:block>Back to <fo:basic-link '
                   'internal-destination="CH%d">the one before</fo:basic-link>.</fo:block>\n' % (i, i, max(i - 1, 0)))
    else:
        sys.exit("unknown shape %s" % shape)


def main(argv):
    if len(argv) != 4 or argv[2] != "--output":
        sys.exit(__doc__)
    shape, count, output = argv[0], int(argv[1]), argv[3]
    with open(output, "w", encoding="utf-8", newline="\n") as out:
        out.write(MASTERS)
        for piece in bookmarks(shape, count):
            out.write(piece)
        out.write(FLOW)
        for piece in body(shape, count, os.path.dirname(os.path.abspath(output))):
            out.write(piece)
        out.write(TAIL)


if __name__ == "__main__":
    main(sys.argv[1:])
