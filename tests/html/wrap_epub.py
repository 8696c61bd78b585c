#!/usr/bin/env python3
"""Wraps XHTML files into a minimal EPUB 2 (with --epub3: EPUB 3, for XHTML5 files) so that
epubcheck can judge the renderer's output.

usage: wrap_epub.py [--epub3] OUT.epub FILE.xhtml...   (data: images are moved into files, as the
package does)
"""
import base64, hashlib, os, re, sys, zipfile

def main():
    args = sys.argv[1:]
    epub3 = args[:1] == ["--epub3"]
    if epub3:
        args = args[1:]
    out, files = args[0], args[1:]
    items, spine, images = [], [], {}
    with zipfile.ZipFile(out, "w") as z:
        z.writestr(zipfile.ZipInfo("mimetype"), "application/epub+zip", compress_type=zipfile.ZIP_STORED)
        z.writestr("META-INF/container.xml", '<?xml version="1.0"?><container version="1.0" xmlns="urn:oasis:names:tc:opendocument:xmlns:container"><rootfiles><rootfile full-path="OEBPS/content.opf" media-type="application/oebps-package+xml"/></rootfiles></container>')
        for i, path in enumerate(files):
            text = open(path, encoding="utf-8").read()
            def image(m):
                kind, data = m.group(1), m.group(2)
                ext = {"png": "png", "jpeg": "jpg", "gif": "gif", "svg+xml": "svg"}[kind]
                name = "img%s.%s" % (hashlib.sha1(data.encode()).hexdigest()[:10], ext)
                images[name] = ("image/" + kind, base64.b64decode(data))
                return 'src="%s"' % name
            text = re.sub(r'src="data:image/(png|jpeg|gif|svg\+xml);base64,([^"]*)"', image, text)
            name = os.path.basename(path) if path.endswith(".html") else "f%d.html" % i
            if epub3:
                name = "f%d.xhtml" % i
            z.writestr("OEBPS/" + name, text)
            properties = " ".join(p for p, tag in (("mathml", "math"), ("svg", "svg"))
                                  if re.search(r"<(\w+:)?%s[ >/]" % tag, text))
            properties = ' properties="%s"' % properties if epub3 and properties else ""
            items.append('<item id="h%d" href="%s" media-type="application/xhtml+xml"%s/>' % (i, name, properties))
            spine.append('<itemref idref="h%d"/>' % i)
        for j, (name, (mt, data)) in enumerate(sorted(images.items())):
            z.writestr("OEBPS/" + name, data)
            items.append('<item id="i%d" href="%s" media-type="%s"/>' % (j, name, mt))
        items.append('<item id="ncx" href="toc.ncx" media-type="application/x-dtbncx+xml"/>')
        first = "f0.xhtml" if epub3 else os.path.basename(files[0]) if files[0].endswith(".html") else "f0.html"
        if epub3:
            z.writestr("OEBPS/nav.xhtml", '<?xml version="1.0"?><!DOCTYPE html><html xmlns="http://www.w3.org/1999/xhtml" xmlns:epub="http://www.idpf.org/2007/ops" lang="en" xml:lang="en"><head><title>t</title></head><body><nav epub:type="toc" role="doc-toc"><ol><li><a href="%s">t</a></li></ol></nav></body></html>' % first)
            items.append('<item id="nav" href="nav.xhtml" media-type="application/xhtml+xml" properties="nav"/>')
        z.writestr("OEBPS/content.opf", '<?xml version="1.0"?><package xmlns="http://www.idpf.org/2007/opf" version="%s" unique-identifier="id"><metadata xmlns:dc="http://purl.org/dc/elements/1.1/"><dc:title>t</dc:title><dc:language>en</dc:language><dc:identifier id="id">urn:uuid:12345678-1234-1234-1234-123456789abc</dc:identifier>%s</metadata><manifest>%s</manifest><spine toc="ncx">%s</spine></package>' % ("3.0" if epub3 else "2.0", '<meta property="dcterms:modified">2024-01-01T00:00:00Z</meta>' if epub3 else "", "".join(items), "".join(spine)))
        z.writestr("OEBPS/toc.ncx", '<?xml version="1.0"?><ncx xmlns="http://www.daisy.org/z3986/2005/ncx/" version="2005-1"><head><meta name="dtb:uid" content="urn:uuid:12345678-1234-1234-1234-123456789abc"/></head><docTitle><text>t</text></docTitle><navMap><navPoint id="n1" playOrder="1"><navLabel><text>t</text></navLabel><content src="%s"/></navPoint></navMap></ncx>' % first)

main()
