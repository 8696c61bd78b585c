/*
 * Decides which MathML names may be written, by looking them up in three fixed tables. Each public
 * function searches its own table through holds(), which matches whole names byte for byte, so
 * "Math" is refused where "math" passes. A name in no table is refused, which makes adding an
 * entry the one way to let more through.
 */
#include "mathml/MathAllowList.h"

#include <algorithm>
#include <iterator>

namespace HTML::mathml {

namespace {

// MathML Core's elements, less annotation-xml, plus the MathML 3 presentation elements that
// EPUB 3 allows and readers still lay out. Sorted, for binary search.
constexpr std::string_view kElements[] = {
    "annotation",    "maction", "math",   "menclose", "merror",  "mfrac",      "mi",          "mlabeledtr",
    "mmultiscripts", "mn",      "mo",     "mover",    "mpadded", "mphantom",   "mprescripts", "mroot",
    "mrow",          "ms",      "mspace", "msqrt",    "mstyle",  "msub",       "msubsup",     "msup",
    "mtable",        "mtd",     "mtext",  "mtr",      "munder",  "munderover", "none",        "semantics",
};

// MathWriter::writeContent asks for tokens before it asks isAllowedElement, so a name listed here
// is written as a token whatever kElements says of it.
constexpr std::string_view kTokens[] = {"annotation", "mi", "mn", "mo", "ms", "mtext"};

// Layout and style attributes of presentation MathML: values that are lengths, keywords,
// colours or characters, never references.
constexpr std::string_view kAttributes[] = {
    "accent",
    "accentunder",
    "actiontype",
    "align",
    "alttext",
    "bevelled",
    "close",
    "columnalign",
    "columnlines",
    "columnspacing",
    "columnspan",
    "denomalign",
    "depth",
    "dir",
    "display",
    "displaystyle",
    "encoding",
    "equalcolumns",
    "equalrows",
    "fence",
    "form",
    "frame",
    "framespacing",
    "height",
    "largeop",
    "linethickness",
    "lquote",
    "lspace",
    "mathbackground",
    "mathcolor",
    "mathsize",
    "mathvariant",
    "maxsize",
    "minsize",
    "movablelimits",
    "notation",
    "numalign",
    "open",
    "rowalign",
    "rowlines",
    "rowspacing",
    "rowspan",
    "rquote",
    "rspace",
    "scriptlevel",
    "selection",
    "separator",
    "separators",
    "stretchy",
    "subscriptshift",
    "superscriptshift",
    "symmetric",
    "voffset",
    "width",
};

// Binary search misses names in an unsorted table without any error, so an entry put in the wrong
// place stops the build instead. The order is by bytes, a prefix first: "separator" before
// "separators".
static_assert(std::is_sorted(std::begin(kElements), std::end(kElements)));
static_assert(std::is_sorted(std::begin(kTokens), std::end(kTokens)));
static_assert(std::is_sorted(std::begin(kAttributes), std::end(kAttributes)));

template <std::size_t N>
bool holds(const std::string_view (&sorted)[N], std::string_view name)
{
    return std::binary_search(std::begin(sorted), std::end(sorted), name);
}

}  // namespace

bool isAllowedElement(std::string_view localName) { return holds(kElements, localName); }

bool isTokenElement(std::string_view localName) { return holds(kTokens, localName); }

// Takes the name as given, so a prefixed one such as "xlink:href" matches nothing. "alttext" is in
// the table, yet MathWriter::writeAttributes skips it because write() puts it on the math element
// itself.
bool isAllowedAttribute(std::string_view name) { return holds(kAttributes, name); }

}  // namespace HTML::mathml
