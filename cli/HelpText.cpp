/*
 * Builds the tool's usage, help and version texts as strings and leaves the printing to the
 * caller. The help begins with the usage text, so the two cannot drift apart. The rest is fixed
 * prose that nothing ties to the code it describes: an option, default or exit status that changes
 * elsewhere must be changed here by hand as well.
 */
#include "HelpText.h"

#ifndef FO2EPUB_VERSION
// Stands in when the build defines no version, so that the tool then calls itself "fo2epub 0.0.0".
// A definition from the build must be a quoted string literal too, because versionText() appends
// it to a string.
#  define FO2EPUB_VERSION "0.0.0"
#endif

namespace Cli {

// Ends with a newline, which helpText() relies on to start its description on a fresh line.
std::string usageLine()
{
    // The two forms mirror the two modes of CommandLine: one input with a named output, or a batch
    // whose books all go into one folder. The compiler joins the adjacent literals, so each
    // carries its own line end.
    return "Usage: fo2epub INPUT -o OUTPUT [OPTIONS]\n"
           "  or:  fo2epub -d OUTDIR [-j N] INPUT... [OPTIONS]\n";
}

// The body is a raw string literal: quotes, line breaks and leading spaces reach the user exactly
// as typed, and no escapes are needed. A closing parenthesis directly followed by a double quote
// would end the literal early, so the prose must avoid that pair. Some passages restate facts held
// in code: the exit statuses 0, 1 and 2 are those of ExitStatus, and the "fo2epub: warning: " and
// "fo2epub: note: " prefixes are those written by the conversion. Sizes count in powers of 1024,
// so the stated 2G means 2 x 1024 x 1024 x 1024 = 2147483648 bytes.
std::string helpText()
{
    // Two spaces after "Example:" make help2man set it as a tagged paragraph of its group.
    return usageLine() +
           R"(Convert XSL-FO documents into EPUB 2 or EPUB 3 books.

Input:
  INPUT                 the XSL-FO document: a file or a pipe; "-" reads
                        standard input
      --base-dir DIR    folder against which relative image paths are resolved
                        (default: the folder of INPUT; the current folder
                        for "-")
      --confine-images  refuse images outside the base folder (symbolic links
                        resolved), for documents from untrusted sources
      --max-input-size SIZE
                        refuse a longer INPUT (default: 2G); SIZE in bytes,
                        or with K, M, G or T (powers of 1024)
  Example:  xsltproc docbook.xsl book.xml | fo2epub - -o book.epub --base-dir .

Output:
  -o, --output FILE     the book to write; "-" writes standard output.
                        The book appears only when the conversion succeeds;
                        a symbolic link is written through, a device or pipe
                        written into; a folder or read-only file is refused
  -d, --output-dir DIR  convert every INPUT into DIR/NAME.epub; a failed
                        document is reported and the others go on. The exit
                        status is 0 only when all succeed; a summary line
                        counts successes, failures and warnings
  -j, --jobs N          with -d, convert N documents at once (default: one
                        per core)
      --epub-version V  2 (the default) for an EPUB 2 book that every reader
                        opens; 3 for an EPUB 3 book: XHTML5 pages and a
                        navigation document, with the EPUB 2 table of
                        contents kept for older readers
      --threads N       render and compress each book's chapters on N threads
                        (default 0: every core; with -d, the cores are shared
                        so that documents at once times threads never exceeds
                        them); the book is the same for every N
  Example:  fo2epub -d books -j 4 --epub-version 3 chapters/*.fo

Cover and style:
      --cover IMAGE     add a cover: the PNG, JPEG, GIF or SVG image on a page
                        of its own, first in the book and shown in library
                        views
      --css FILE        link the CSS file (UTF-8) from every page after the
                        book's own style, so that its rules win; warns about
                        what Adobe's reading engine rejects (flexbox, calc(),
                        min(), max(), clamp(), vw/vh units, @media). The file
                        goes in alone: images or style sheets it refers to
                        do not
  Example:  fo2epub book.fo -o book.epub --cover cover.jpg --css larger.css

Metadata (each replaces the document's own):
      --title TEXT      the title
      --author NAME     the author
      --language TAG    the language, a tag such as en, fr or pt-BR
      --identifier ID   the unique identifier, such as urn:isbn:9780306406157
                        (default: one computed from the document)
      --publisher NAME  the publisher (default: Nivale)
      --date DATE       the publication date: YYYY, YYYY-MM, YYYY-MM-DD, or a
                        date and time such as 2024-05-01T09:30:00Z
                        (default: the day of the conversion)
  Example:  fo2epub book.fo -o book.epub --title "Tea" --date 2024-05-01

Checking:
      --check           run epubcheck on each book before it takes its place,
                        show the report, and fail the conversion when epubcheck
                        finds an error (needs epubcheck and Java)
  Example:  fo2epub book.fo -o book.epub --check

Information:
  -v, --verbose         also say what each conversion decided on its own, as
                        lines "fo2epub: note: ..." (an EPUB 3 book's
                        accessibility conformance claim, or why it makes none)
  -h, --help            show this help and exit
  -V, --version         show the version and exit
  Example:  fo2epub --version

Exit status:
  0 on success, 1 when the conversion fails, 2 on a usage error. Warnings (an
  image that could not be embedded, a stylesheet construct, ...) go to standard
  error as lines "fo2epub: warning: ...".
)";
}

// The first piece is made a std::string because two string literals cannot be added with "+".
std::string versionText() { return std::string("fo2epub ") + FO2EPUB_VERSION + "\n"; }

}  // namespace Cli
