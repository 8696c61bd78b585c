#!/usr/bin/env python3
"""Wraps XHTML files into a minimal EPUB 2 so that epubcheck can judge the renderer's output.

usage: wrap_epub.py OUT.epub FILE.xhtml...   (data: images are moved into files, as the package does)
"""
import base64, hashlib, os, re, sys, zipfile

def main():
    out, files = sys.argv[1], sys.argv[2:]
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
            z.writestr("OEBPS/" + name, text)
            items.append('<item id="h%d" href="%s" media-type="application/xhtml+xml"/>' % (i, name))
            spine.append('<itemref idref="h%d"/>' % i)
        for j, (name, (mt, data)) in enumerate(sorted(images.items())):
            z.writestr("OEBPS/" + name, data)
            items.append('<item id="i%d" href="%s" media-type="%s"/>' % (j, name, mt))
        items.append('<item id="ncx" href="toc.ncx" media-type="application/x-dtbncx+xml"/>')
        z.writestr("OEBPS/content.opf", '<?xml version="1.0"?><package xmlns="http://www.idpf.org/2007/opf" version="2.0" unique-identifier="id"><metadata xmlns:dc="http://purl.org/dc/elements/1.1/"><dc:title>t</dc:title><dc:language>en</dc:language><dc:identifier id="id">urn:uuid:12345678-1234-1234-1234-123456789abc</dc:identifier></metadata><manifest>%s</manifest><spine toc="ncx">%s</spine></package>' % ("".join(items), "".join(spine)))
        z.writestr("OEBPS/toc.ncx", '<?xml version="1.0"?><ncx xmlns="http://www.daisy.org/z3986/2005/ncx/" version="2005-1"><head><meta name="dtb:uid" content="urn:uuid:12345678-1234-1234-1234-123456789abc"/></head><docTitle><text>t</text></docTitle><navMap><navPoint id="n1" playOrder="1"><navLabel><text>t</text></navLabel><content src="%s"/></navPoint></navMap></ncx>' % (os.path.basename(files[0]) if files[0].endswith(".html") else "f0.html"))

main()
