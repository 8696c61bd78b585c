/*
 * Decides by lists of names which SVG elements and attributes stay in a drawing, and rewrites the
 * ids its references use. The fault functions return the text for a warning, and an empty string
 * means the item may stay. Forbidden words are looked for in a squeezed, lower-case copy of a
 * value, while url() targets are read from the value as written, because ids are matched with
 * their case. The checks look only at the keys of the IdMap; renamedReferences also uses the
 * mapped ids, so both work on ids as the drawing wrote them.
 */
#include "svg/SvgAllowList.h"

#include <iterator>
#include <unordered_set>

namespace HTML::svg {

namespace {

// Matched exactly, case included: "clipPath" is found, "clippath" is not. An element added here
// still needs its attributes in kAttributes, and an entry in kReferencing if it may carry an href.
constexpr std::string_view kElements[] = {
    "a",
    "circle",
    "clipPath",
    "defs",
    "desc",
    "ellipse",
    "feBlend",
    "feColorMatrix",
    "feComponentTransfer",
    "feComposite",
    "feConvolveMatrix",
    "feDiffuseLighting",
    "feDisplacementMap",
    "feDistantLight",
    "feFlood",
    "feFuncA",
    "feFuncB",
    "feFuncG",
    "feFuncR",
    "feGaussianBlur",
    "feImage",
    "feMerge",
    "feMergeNode",
    "feMorphology",
    "feOffset",
    "fePointLight",
    "feSpecularLighting",
    "feSpotLight",
    "feTile",
    "feTurbulence",
    "filter",
    "g",
    "glyphRef",
    "image",
    "line",
    "linearGradient",
    "marker",
    "mask",
    "metadata",
    "path",
    "pattern",
    "polygon",
    "polyline",
    "radialGradient",
    "rect",
    "stop",
    "style",
    "svg",
    "switch",
    "symbol",
    "text",
    "textPath",
    "title",
    "tref",
    "tspan",
    "use",
    "view",
};

// Geometry, presentation and the other plain attributes of the allowed elements.
constexpr std::string_view kAttributes[] = {
    "alignment-baseline",
    "amplitude",
    "azimuth",
    "baseFrequency",
    "baseProfile",
    "baseline-shift",
    "bias",
    "class",
    "clip",
    "clip-path",
    "clip-rule",
    "clipPathUnits",
    "color",
    "color-interpolation",
    "color-interpolation-filters",
    "color-profile",
    "color-rendering",
    "cx",
    "cy",
    "d",
    "diffuseConstant",
    "direction",
    "display",
    "divisor",
    "dominant-baseline",
    "dx",
    "dy",
    "edgeMode",
    "elevation",
    "enable-background",
    "exponent",
    "fill",
    "fill-opacity",
    "fill-rule",
    "filter",
    "filterRes",
    "filterUnits",
    "flood-color",
    "flood-opacity",
    "font-family",
    "font-size",
    "font-size-adjust",
    "font-stretch",
    "font-style",
    "font-variant",
    "font-weight",
    "fx",
    "fy",
    "glyph-orientation-horizontal",
    "glyph-orientation-vertical",
    "gradientTransform",
    "gradientUnits",
    "height",
    "id",
    "image-rendering",
    "in",
    "in2",
    "intercept",
    "k",
    "k1",
    "k2",
    "k3",
    "k4",
    "kernelMatrix",
    "kernelUnitLength",
    "kerning",
    "lengthAdjust",
    "letter-spacing",
    "lighting-color",
    "limitingConeAngle",
    "marker-end",
    "marker-mid",
    "marker-start",
    "markerHeight",
    "markerUnits",
    "markerWidth",
    "mask",
    "maskContentUnits",
    "maskUnits",
    "media",
    "method",
    "mode",
    "numOctaves",
    "offset",
    "opacity",
    "operator",
    "order",
    "orient",
    "overflow",
    "pathLength",
    "patternContentUnits",
    "patternTransform",
    "patternUnits",
    "pointer-events",
    "points",
    "pointsAtX",
    "pointsAtY",
    "pointsAtZ",
    "preserveAlpha",
    "preserveAspectRatio",
    "primitiveUnits",
    "r",
    "radius",
    "refX",
    "refY",
    "requiredFeatures",
    "result",
    "rotate",
    "rx",
    "ry",
    "scale",
    "seed",
    "shape-rendering",
    "slope",
    "spacing",
    "specularConstant",
    "specularExponent",
    "spreadMethod",
    "startOffset",
    "stdDeviation",
    "stitchTiles",
    "stop-color",
    "stop-opacity",
    "stroke",
    "stroke-dasharray",
    "stroke-dashoffset",
    "stroke-linecap",
    "stroke-linejoin",
    "stroke-miterlimit",
    "stroke-opacity",
    "stroke-width",
    "style",
    "surfaceScale",
    "systemLanguage",
    "tableValues",
    "target",
    "targetX",
    "targetY",
    "text-anchor",
    "text-decoration",
    "text-rendering",
    "textLength",
    "title",
    "transform",
    "type",
    "u1",
    "u2",
    "unicode-bidi",
    "values",
    "version",
    "viewBox",
    "visibility",
    "width",
    "word-spacing",
    "writing-mode",
    "x",
    "x1",
    "x2",
    "xChannelSelector",
    "xlink:title",
    "xml:lang",
    "xml:space",
    "y",
    "y1",
    "y2",
    "yChannelSelector",
    "z",
    "zoomAndPan",
};

// The elements whose href may name another element of the drawing.
constexpr std::string_view kReferencing[] = {"a",     "feImage",        "filter",  "glyphRef",
                                             "image", "linearGradient", "pattern", "radialGradient",
                                             "tref",  "textPath",       "use",     "view"};

// Kept in lower case because they are compared with squeezed text. Other data: types, SVG pictures
// among them, match no entry and are reported as a fault.
constexpr std::string_view kRasterData[] = {"data:image/gif;base64,", "data:image/jpeg;base64,",
                                            "data:image/png;base64,"};

using NameSet = std::unordered_set<std::string_view>;

bool isAllowedAttribute(std::string_view name)
{
    // Built on the first call and kept. The set holds views, not copies, which works because the
    // array and its literals last as long as the program.
    static const NameSet names(std::begin(kAttributes), std::end(kAttributes));
    return names.count(name) != 0;
}

bool mayReference(std::string_view element)
{
    static const NameSet names(std::begin(kReferencing), std::end(kReferencing));
    return names.count(element) != 0;
}

// ASCII letters only and independent of the locale, so the bytes of UTF-8 text pass through
// unchanged.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

// The value lowered, without white space and control characters, which browsers skip
// inside a scheme ("java\tscript:").
std::string squeezed(std::string_view value)
{
    std::string out;
    out.reserve(value.size());
    // The cast matters where char is signed: without it the bytes of non-ASCII characters would be
    // negative and be dropped along with the control characters.
    for (char c : value)
        if (static_cast<unsigned char>(c) > 0x20) out += lower(c);
    return out;
}

std::string_view trim(std::string_view text)
{
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

std::string_view unquoted(std::string_view text)
{
    // Trims outside the quotes and again inside them, so " '#a ' " gives #a. Quotes come off only
    // as a matching pair; a lone quote stays part of the text.
    text = trim(text);
    if (text.size() >= 2 && (text.front() == '\'' || text.front() == '"') && text.back() == text.front())
        text = text.substr(1, text.size() - 2);
    return trim(text);
}

// What a reference names for the warning: its scheme, or "a file" for a relative one.
std::string targetOf(std::string_view reference)
{
    std::size_t colon = reference.find(':');
    if (colon != std::string_view::npos && colon > 0 && reference.find_first_of("/#?") > colon)
        return "'" + squeezed(reference.substr(0, colon + 1)) + "'";
    if (!reference.empty() && reference.front() == '#') return "a missing id";
    return "a file";
}

// A bare "#" names nothing, hence the size test.
bool namesOwnId(std::string_view reference, const IdMap& ids)
{
    return reference.size() > 1 && reference.front() == '#' && ids.count(std::string(reference.substr(1)));
}

std::size_t findNoCase(std::string_view text, std::string_view lowered, std::size_t from)
{
    // The bound is written as a sum because text.size() - lowered.size() would wrap around for a
    // text shorter than the pattern. The pattern has to be in lower case already, as only the text
    // is lowered.
    for (std::size_t at = from; at + lowered.size() <= text.size(); ++at) {
        std::size_t k = 0;
        while (k < lowered.size() && lower(text[at + k]) == lowered[k]) ++k;
        if (k == lowered.size()) return at;
    }
    return std::string_view::npos;
}

// The fault of the first url() that names anything but an id of the drawing, or empty.
std::string urlFault(std::string_view value, const IdMap& ids)
{
    // The 4 is the length of "url(", so each search goes on just behind the previous match.
    for (std::size_t at = findNoCase(value, "url(", 0); at != std::string_view::npos;
         at = findNoCase(value, "url(", at + 4)) {
        // An unclosed url( is judged too, with the rest of the value as its target.
        std::size_t close = value.find(')', at + 4);
        std::string_view inner =
            unquoted(value.substr(at + 4, close == std::string_view::npos ? value.npos : close - at - 4));
        if (!namesOwnId(inner, ids)) return "url() to " + targetOf(inner);
    }
    return {};
}

}  // namespace

bool isAllowedElement(std::string_view localName)
{
    static const NameSet names(std::begin(kElements), std::end(kElements));
    return names.count(localName) != 0;
}

std::string attributeFault(std::string_view element, std::string_view name, std::string_view value, const IdMap& ids)
{
    // Handled before the name list because href is not in it; both spellings follow the same
    // rules.
    if (name == "href" || name == "xlink:href") {
        if (!mayReference(element)) return "<" + std::string(element) + "> " + std::string(name) + "=";
        std::string_view reference = trim(value);
        // An id of the drawing will do for each referencing element; anything else passes only as
        // raster data on an image.
        if (namesOwnId(reference, ids)) return {};
        // A picture carried inside the drawing; the package stores it as a file of its own.
        if (element == "image")
            for (std::string_view prefix : kRasterData)
                if (squeezed(reference.substr(0, prefix.size() + 8)).starts_with(prefix)) return {};
        return "href to " + targetOf(reference);
    }
    if (!isAllowedAttribute(name)) {
        // Such a name is refused either way; this only gives the warning a clearer text, such as
        // "event handler onload=".
        if (name.size() > 2 && lower(name[0]) == 'o' && lower(name[1]) == 'n')
            return "event handler " + std::string(name) + "=";
        return std::string(name) + "=";
    }
    // Squeezing first means that "Java Script:" is found as well, and the search for "script:"
    // also covers "vbscript:".
    const std::string plain = squeezed(value);
    if (plain.find("script:") != std::string::npos) return "script: in " + std::string(name) + "=";
    if (name == "style") {
        if (plain.find("@import") != std::string::npos) return "@import in style=";
        if (plain.find("expression(") != std::string::npos) return "expression() in style=";
    }
    // Runs for each listed attribute, not just style, since fill, filter, mask and others take
    // url() too.
    return urlFault(value, ids);
}

std::string styleSheetFault(std::string_view css, const IdMap& ids)
{
    // The order of the tests only settles which fault is named when a sheet has several.
    const std::string plain = squeezed(css);
    if (plain.find("@import") != std::string::npos) return "@import in <style>";
    if (plain.find("script:") != std::string::npos) return "script: in <style>";
    if (plain.find("expression(") != std::string::npos) return "expression() in <style>";
    if (std::string fault = urlFault(css, ids); !fault.empty()) return fault + " in <style>";
    return {};
}

std::string renamedReferences(std::string_view value, const IdMap& ids)
{
    std::string_view whole = trim(value);
    // A value that is one whole reference, as in an href, ends here. An id without an entry
    // returns the value untouched, with its surrounding white space.
    if (whole.size() > 1 && whole.front() == '#') {
        auto found = ids.find(std::string(whole.substr(1)));
        return found == ids.end() ? std::string(value) : "#" + found->second;
    }
    std::string out;
    // End of the part of value already dealt with. Skipped matches leave it alone, so their text
    // goes out unchanged with the next append.
    std::size_t copied = 0;
    for (std::size_t at = findNoCase(value, "url(", 0); at != std::string_view::npos;
         at = findNoCase(value, "url(", at + 4)) {
        std::size_t close = value.find(')', at + 4);
        // Without a closing bracket there is no end to replace up to, so the rest is copied as it
        // stands.
        if (close == std::string_view::npos) break;
        std::string_view inner = unquoted(value.substr(at + 4, close - at - 4));
        if (inner.size() < 2 || inner.front() != '#') continue;
        auto found = ids.find(std::string(inner.substr(1)));
        // An id that keeps its name is skipped, which also preserves the quotes and spacing around
        // it.
        if (found == ids.end() || found->second == found->first) continue;
        // With a mapped to b, "fill:url('#a');x" first copies "fill:", then writes "url(#b)"
        // without the quotes, and ";x" follows after the loop.
        out.append(value.substr(copied, at - copied));
        out += "url(#";
        out += found->second;
        out += ')';
        copied = close + 1;
    }
    // A replacement sets copied to at least 5, so zero means that nothing was replaced.
    if (copied == 0) return std::string(value);
    out.append(value.substr(copied));
    return out;
}

}  // namespace HTML::svg
