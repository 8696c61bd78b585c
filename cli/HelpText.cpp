#include "HelpText.h"

#ifndef FO2EPUB_VERSION
#  define FO2EPUB_VERSION "0.0.0"
#endif

namespace Cli {

std::string usageLine()
{
    return "Usage: fo2epub INPUT -o OUTPUT [OPTIONS]\n"
           "  or:  fo2epub -d OUTDIR [-j N] INPUT... [OPTIONS]\n";
}

std::string helpText()
{
    return usageLine() +
           R"(Convert XSL-FO documents into EPUB 2 books.

Input and output:
  INPUT                 the XSL-FO document; "-" reads standard input
  -o, --output FILE     the book to write; "-" writes standard output.
                        The book appears only when the conversion succeeds.
      --base-dir DIR    folder against which relative image paths are resolved
                        (default: the folder of INPUT; the current folder for "-")
  Examples: fo2epub book.fo -o book.epub
            xsltproc fo/docbook.xsl book.xml | fo2epub - -o book.epub --base-dir .

Batch:
  -d, --output-dir DIR  convert every INPUT into DIR/NAME.epub; a failed document is
                        reported and the others go on. The exit status is 0 only when
                        all succeed; a summary line counts successes, failures, warnings
  -j, --jobs N          convert N documents at once (default: one per core)
  Example: fo2epub -d books -j 4 chapters/*.fo

Images:
      --confine-images  refuse images outside the base folder (symbolic links
                        resolved), for documents from untrusted sources
  Example: fo2epub upload.fo -o upload.epub --base-dir uploads --confine-images

Validation:
      --check           run epubcheck on each book before it takes its place, show the
                        report, and fail the conversion when epubcheck finds an error
                        (needs epubcheck and Java)
  Example: fo2epub book.fo -o book.epub --check

Information:
  -h, --help            show this help and exit
  -V, --version         show the version and exit
  Example: fo2epub --version

Exit status: 0 on success, 1 when the conversion fails, 2 on a usage error.
Warnings (an image that could not be embedded, ...) go to standard error.
)";
}

std::string versionText() { return std::string("fo2epub ") + FO2EPUB_VERSION + "\n"; }

}  // namespace Cli
