#!/usr/bin/env python3
"""Compares the text of an FO document's flows with the words of the XHTML the renderer
made of it, so that lost text shows.  usage: flow_words.py BOOK.fo BOOK.xhtml"""
import collections, re, sys
import xml.etree.ElementTree as ET

FO = "{http://www.w3.org/1999/XSL/Format}"
SKIP = {FO + n for n in ("marker", "static-content", "title", "page-number-citation", "page-number")}

def fo_words(path):
    words = []
    root = ET.parse(path).getroot()
    stack = [(root, False)]
    while stack:
        node, inside = stack.pop()
        if node.tag in SKIP:
            if node.tail and inside: words += node.tail.split()
            continue
        here = inside or node.tag == FO + "flow"
        if here and node.text: words += node.text.split()
        for child in reversed(list(node)):
            stack.append((child, here))
        if inside and node.tail: pass
    return words

def fo_flow_text(path):
    # Tails belong to the parent's content: walk again collecting text and tails in flows.
    root = ET.parse(path).getroot()
    out = []
    def walk(node, inside):
        stack = [(node, inside, False)]
        while stack:
            n, ins, tail = stack.pop()
            if tail:
                if ins and n.tail: out.append(n.tail)
                continue
            skip = n.tag in SKIP or not isinstance(n.tag, str) or (not n.tag.startswith(FO) and ins)
            here = ins or n.tag == FO + "flow"
            stack.append((n, ins, True))
            if skip: continue
            if here and n.text: out.append(n.text)
            for c in reversed(list(n)): stack.append((c, here, False))
    walk(root, False)
    return " ".join(out).split()

def xhtml_words(path):
    text = open(path, encoding="utf-8").read()
    body = text[text.index("<body>"):]
    body = re.sub(r"<[^>]+>", " ", body)
    body = body.replace("&lt;", "<").replace("&gt;", ">").replace("&amp;", "&").replace("&quot;", '"')
    return body.split()

# Text nodes split words where inlines meet, so compare the characters, not the tokens.
fo = collections.Counter("".join(fo_flow_text(sys.argv[1])))
xh = collections.Counter("".join(xhtml_words(sys.argv[2])))
missing = fo - xh
print("fo characters %d, xhtml characters %d, missing %d" % (sum(fo.values()), sum(xh.values()), sum(missing.values())))
for w, n in missing.most_common(15): print("  %5d %r" % (n, w))
sys.exit(1 if missing else 0)
