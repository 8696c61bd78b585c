/*
 * Takes an EPUB archive apart in memory and gathers the faults it finds as lines of text; an empty
 * list means that no check objected. The zip reader turns the bytes into entries, and each entry
 * then passes through checks of its name, its image structure, its XML and its active content.
 * Parsed documents and the ids and links found in them are kept by entry name. Only when these are
 * complete does the check follow the references, from the container to the package document and on
 * to the manifest, spine, NCX and links, because a link may point to an entry that comes later in
 * the archive.
 */
#include "BookCheck.h"

#include <libdeflate.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace Reliability {
namespace {

// Our books are small; a larger claimed size is itself a fault, not something to allocate.
constexpr std::uint64_t kMaxEntrySize = std::uint64_t(1) << 31;

// The bytes pass through an unsigned type first, since a negative char would spread its sign into
// the high bits. The caller must make sure that at + 1 lies inside the view; nothing is checked
// here.
std::uint32_t le16(std::string_view b, std::size_t at)
{
    return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8;
}

// The low half comes first: the bytes 50 4B 03 04 give 0x4B50 | 0x0403 << 16 = 0x04034B50, the
// signature of a local header.
std::uint32_t le32(std::string_view b, std::size_t at) { return le16(b, at) | le16(b, at + 2) << 16; }

// Ties the decompressor to a scope, so readZip frees it on each way out.
struct Deflater {
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    ~Deflater() { libdeflate_free_decompressor(d); }
};

std::string lower(std::string s)
{
    // The cast matters because tolower is undefined for negative values, which bytes from 0x80 up
    // are where char is signed.
    for (char& c : s) c = char(std::tolower(std::uint8_t(c)));
    return s;
}

// Decodes one UTF-8 sequence at i; -1 when malformed (overlong, surrogate, out of range).
long decodeUtf8(std::string_view s, std::size_t& i)
{
    // The caller must pass an i inside the text. On failure i stays where it was; it moves past
    // the sequence only on success.
    auto b = std::uint8_t(s[i]);
    // The leading bits tell how many bytes follow. A continuation byte in first place, 0x80 to
    // 0xBF, matches no pattern and gives -1.
    int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0 || i + std::size_t(extra) >= s.size()) return -1;
    // The mask keeps the payload bits of the first byte: 0x1F, 0x0F or 0x07 for one, two or three
    // further bytes. For C3 A9 that leaves 3, and 3 << 6 | 0x29 is 0xE9.
    long cp = extra == 0 ? b : b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        auto c = std::uint8_t(s[i + k]);
        if ((c & 0xC0) != 0x80) return -1;
        cp = cp << 6 | (c & 0x3F);
    }
    // The smallest code point that needs each length. C0 AF decodes to 0x2F, below 0x80, and is
    // refused as overlong; ED A0 80 gives 0xD800 and is refused as a surrogate.
    static constexpr long kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
    i += std::size_t(extra) + 1;
    return cp;
}

// The Char range of XML 1.0. Among others it leaves out NUL, most control characters, U+FFFE and
// U+FFFF, which XML does not allow even as a numeric reference.
bool xmlChar(long cp)
{
    return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) || (cp >= 0xE000 && cp <= 0xFFFD) ||
           (cp >= 0x10000 && cp <= 0x10FFFF);
}

// Judges single bytes, so each byte of a non-ASCII character passes. Such names are accepted
// without a look at XML's exact ranges.
bool nameStart(unsigned char c) { return std::isalpha(c) || c == '_' || c >= 0x80; }
bool nameChar(unsigned char c) { return nameStart(c) || std::isdigit(c) || c == '-' || c == '.'; }

// A name without a colon: "c1" passes, while "1c", "a b" and the empty string fail.
bool isNCName(std::string_view s)
{
    if (s.empty() || !nameStart(std::uint8_t(s[0]))) return false;
    return std::all_of(s.begin(), s.end(), [](char c) { return nameChar(std::uint8_t(c)); });
}

// Splits at the first colon. In "a:b:c" the second part still holds a colon and fails, and in ":a"
// the prefix is empty and fails.
bool isQName(std::string_view s)
{
    auto colon = s.find(':');
    if (colon == std::string_view::npos) return isNCName(s);
    return isNCName(s.substr(0, colon)) && isNCName(s.substr(colon + 1));
}

// Stops at the first fault of a text. After a malformed sequence there is no certain place to
// resume, and one bad entry should not flood the list.
void checkCharacters(std::string_view name, std::string_view text, std::vector<std::string>& problems)
{
    for (std::size_t i = 0; i < text.size();) {
        // Kept for the message, since decodeUtf8 moves i past a character that decodes but is not
        // allowed.
        std::size_t at = i;
        long cp = decodeUtf8(text, i);
        if (cp < 0) {
            problems.push_back(std::string(name) + ": malformed UTF-8 at byte " + std::to_string(at));
            return;
        }
        if (!xmlChar(cp)) {
            problems.push_back(std::string(name) + ": character U+" + std::to_string(cp) +
                               " not allowed in XML at byte " + std::to_string(at));
            return;
        }
    }
}

// Entity references outside comments, CDATA, processing instructions and the DOCTYPE.
void checkReferences(std::string_view name, std::string_view t, bool namedEntities, std::vector<std::string>& problems)
{
    // Moves i behind the end mark, or to the end of the text when the mark is missing, so the loop
    // always comes to an end.
    auto skipTo = [&](std::size_t& i, std::string_view end) {
        auto e = t.find(end, i);
        i = e == std::string_view::npos ? t.size() : e + end.size();
    };
    for (std::size_t i = 0; i < t.size();) {
        if (t.compare(i, 4, "<!--") == 0) {
            skipTo(i, "-->");
            continue;
        }
        if (t.compare(i, 9, "<![CDATA[") == 0) {
            skipTo(i, "]]>");
            continue;
        }
        if (t.compare(i, 2, "<?") == 0) {
            skipTo(i, "?>");
            continue;
        }
        if (t.compare(i, 9, "<!DOCTYPE") == 0) {
            // A '[' before the first '>' means an internal subset, which contains '>' characters
            // of its own and closes with "]>". Without a '[' the find gives npos, which is not
            // smaller, and the plain '>' is used.
            auto gt = t.find('>', i), br = t.find('[', i);
            skipTo(i, br < gt ? "]>" : ">");
            continue;
        }
        if (t[i] != '&') {
            ++i;
            continue;
        }
        auto semi = t.find(';', i);
        // Without a semicolon the reference has no known end, so ten characters are taken for the
        // message.
        std::string_view ref = semi == std::string_view::npos ? t.substr(i + 1, 10) : t.substr(i + 1, semi - i - 1);
        bool ok = false;
        if (semi != std::string_view::npos && ref.size() > 1 && ref[0] == '#') {
            bool hex = ref[1] == 'x';
            auto digits = ref.substr(hex ? 2 : 1);
            // At most seven digits are accepted, so stol cannot overflow even where long has 32
            // bits: seven hex digits reach 0xFFFFFFF.
            ok = !digits.empty() && digits.size() < 8 && std::all_of(digits.begin(), digits.end(), [&](char c) {
                return hex ? std::isxdigit(std::uint8_t(c)) : std::isdigit(std::uint8_t(c));
            });
            // A well-formed number must also name an allowed character, so &#0; is a fault.
            if (ok) ok = xmlChar(std::stol(std::string(digits), nullptr, hex ? 16 : 10));
        } else if (semi != std::string_view::npos) {
            // The five names that XML itself defines. XHTML may use others from its DTD, such as
            // &nbsp;, and there the form of the name is checked but not whether it is defined.
            ok = ref == "amp" || ref == "lt" || ref == "gt" || ref == "quot" || ref == "apos" ||
                 (namedEntities && isNCName(ref));
        }
        if (!ok) {
            problems.push_back(std::string(name) + ": bad reference &" + std::string(ref.substr(0, 20)) + " at byte " +
                               std::to_string(i));
            return;
        }
        // A reference counted as good has a semicolon, so semi is a real position here.
        i = semi + 1;
    }
}

// Holds copies of the strings, so the facts do not depend on how long the parsed document lives.
struct XmlFacts {
    std::vector<std::string> problems;
    std::unordered_set<std::string> ids;
    std::vector<std::string> links;   // a/@href and link/@href as written
    std::vector<std::string> images;  // img/@src as written
};

// The caller owns doc because it goes on to query the tree. When parsing fails, the facts come
// back with the problems but without ids or links.
XmlFacts inspectXml(std::string_view name, std::string_view text, bool namedEntities, pugi::xml_document& doc)
{
    XmlFacts facts;
    auto& problems = facts.problems;
    std::string label(name);
    // Both checks work on the raw text, before parsing, because the parser is lenient about
    // characters and references and the tree no longer shows them as written.
    checkCharacters(name, text, problems);
    checkReferences(name, text, namedEntities, problems);
    auto result = doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result) {
        problems.push_back(label + ": not well-formed: " + result.description() + " at byte " +
                           std::to_string(result.offset));
        return facts;
    }
    // pugixml accepts several elements at the top level, so the rule of a single root is enforced
    // here.
    int roots = 0;
    for (auto n : doc.children()) {
        if (n.type() == pugi::node_element) ++roots;
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
            std::string_view v = n.value();
            if (v.find_first_not_of(" \t\r\n") != std::string_view::npos)
                problems.push_back(label + ": text outside the root");
        }
    }
    if (roots != 1) problems.push_back(label + ": " + std::to_string(roots) + " root elements");

    // Iterative walk with a stack of declared-prefix scopes, so deep output cannot overflow.
    std::vector<std::vector<std::string>> scopes;
    // A multiset, because a nested element may declare a prefix again. Closing the inner element
    // must leave the outer declaration in force. The prefix xml is bound without a declaration.
    std::multiset<std::string> declared{"xml"};
    pugi::xml_node node = doc.first_child();
    while (node) {
        if (node.type() == pugi::node_element) {
            std::string_view qname = node.name();
            if (!isQName(qname)) problems.push_back(label + ": bad element name '" + std::string(qname) + "'");
            std::vector<std::string> added;
            // pugixml keeps repeated attributes, though XML forbids them, so they are looked for
            // by name.
            std::set<std::string_view> seen;
            // This pass gathers the declarations and the next one checks prefixes, because an
            // attribute may use a prefix that is declared later in the same tag.
            for (auto a : node.attributes()) {
                std::string_view an = a.name();
                if (!seen.insert(an).second)
                    problems.push_back(label + ": duplicate attribute '" + std::string(an) + "'");
                if (!isQName(an)) problems.push_back(label + ": bad attribute name '" + std::string(an) + "'");
                if (an.substr(0, 6) == "xmlns:") {
                    // Namespaces in XML 1.0 does not let a prefix be bound to an empty name.
                    if (std::string_view(a.value()).empty())
                        problems.push_back(label + ": empty namespace for " + std::string(an));
                    added.emplace_back(an.substr(6));
                    declared.insert(added.back());
                }
            }
            auto prefixOk = [&](std::string_view q) {
                auto colon = q.find(':');
                return colon == std::string_view::npos || q.substr(0, colon) == "xmlns" ||
                       declared.count(std::string(q.substr(0, colon)));
            };
            if (!prefixOk(qname)) problems.push_back(label + ": undeclared prefix in '" + std::string(qname) + "'");
            for (auto a : node.attributes()) {
                std::string_view an = a.name();
                if (!prefixOk(an)) problems.push_back(label + ": undeclared prefix in '" + std::string(an) + "'");
                // Both spellings share one set, so an id and an xml:id of the same value in one
                // document collide.
                if (an == "id" || an == "xml:id") {
                    if (namedEntities && !isNCName(a.value()))
                        problems.push_back(label + ": id '" + std::string(a.value()) + "' is not an NCName");
                    if (!facts.ids.insert(a.value()).second)
                        problems.push_back(label + ": duplicate id '" + std::string(a.value()) + "'");
                }
            }
            // Without a colon, find gives npos and npos + 1 wraps to 0, so the whole name is
            // taken.
            std::string_view local = qname.substr(qname.find(':') + 1);
            if (local == "a" || local == "link") {
                if (auto h = node.attribute("href")) facts.links.emplace_back(h.value());
            } else if (local == "img") {
                if (auto s = node.attribute("src")) facts.images.emplace_back(s.value());
            }
            // Pushed for each element, even one that declares nothing, because leaving an element
            // pops exactly one scope.
            scopes.push_back(std::move(added));
            if (node.first_child()) {
                node = node.first_child();
                continue;
            }
        } else if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        // Leave finished nodes, closing the prefix scope of each element left.
        while (node) {
            if (node.type() == pugi::node_element) {
                // Erases through an iterator to drop a single occurrence. Erasing by value would
                // also remove the same prefix declared by an outer element.
                for (auto& p : scopes.back()) declared.erase(declared.find(p));
                scopes.pop_back();
            }
            if (node.next_sibling()) {
                node = node.next_sibling();
                break;
            }
            // A parent reached this way has no children left to visit, so the loop goes round
            // again and closes its scope too. Arriving at the document node ends the walk.
            node = node.parent();
            if (node.type() == pugi::node_document) {
                node = pugi::xml_node();
                break;
            }
        }
    }
    // A document with one repeated fault would otherwise bury the problems of the other entries.
    if (problems.size() > 20) problems.resize(20);
    return facts;
}

bool endsWith(std::string_view s, std::string_view suffix)
{
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// SVG is left out because checkBook parses it separately, with other options.
bool isXmlEntry(std::string_view n)
{
    return endsWith(n, ".xml") || endsWith(n, ".opf") || endsWith(n, ".ncx") || endsWith(n, ".html") ||
           endsWith(n, ".xhtml") || endsWith(n, ".htm");
}

// Windows reserves these names with an extension as well, so the part before the first dot
// decides: "con.html" is refused like "CON". The four-letter rule covers com and lpt with one
// digit, so "com10" passes.
bool isWindowsDevice(std::string stem)
{
    stem = lower(stem.substr(0, stem.find('.')));
    static const std::set<std::string> devices{"con", "prn", "aux", "nul"};
    if (devices.count(stem)) return true;
    return stem.size() == 4 && (stem.compare(0, 3, "com") == 0 || stem.compare(0, 3, "lpt") == 0) && stem[3] >= '0' &&
           stem[3] <= '9';
}

void checkEntryName(const std::string& n, std::vector<std::string>& problems)
{
    auto bad = [&](const std::string& why) { problems.push_back("entry '" + n + "': " + why); };
    std::vector<std::string> errors;
    checkCharacters(n, n, errors);
    if (!errors.empty()) bad("name is not valid UTF-8 text");
    // Returns at once, which also keeps front() away from an empty string; the milder faults below
    // let the checks go on.
    if (n.empty() || n.front() == '/') return bad("absolute or empty name");
    if (n.find('\\') != std::string::npos) bad("backslash in name");
    if (n.find_first_of("<>:\"|?*") != std::string::npos) bad("character not allowed in file names");
    for (char c : n)
        if (std::uint8_t(c) < 0x20) return bad("control character in name");
    std::size_t start = 0;
    std::vector<std::string> segments;
    // The bound includes n.size(), so a trailing slash yields an empty last segment: "OEBPS/"
    // gives "OEBPS" and "", and the second is reported. At least one segment results, which
    // front() relies on below.
    while (start <= n.size()) {
        auto slash = n.find('/', start);
        segments.push_back(n.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    for (auto& s : segments) {
        if (s.empty() || s == "." || s == "..")
            bad("empty, '.' or '..' segment");
        else if (isWindowsDevice(s))
            bad("Windows device name '" + s + "'");
        else if (s.back() == '.' || s.back() == ' ')
            bad("segment ends in '.' or blank");
    }
    // The mimetype entry is the one name accepted at the top level; the rest must lie in one of
    // the two folders.
    if (n != "mimetype" && segments.front() != "META-INF" && segments.front() != "OEBPS")
        bad("outside META-INF/ and OEBPS/");
}

// "a%20b" becomes "a b". A percent sign without two hex digits after it is copied as it stands.
std::string percentDecode(std::string_view s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(std::uint8_t(s[i + 1])) &&
            std::isxdigit(std::uint8_t(s[i + 2]))) {
            out += char(std::stoi(std::string(s.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Joins a relative reference to the folder of the entry it appears in.
std::string resolve(std::string_view from, std::string_view ref)
{
    // For an entry at the top level rfind gives npos, and npos + 1 is 0, so the base is empty.
    // With "OEBPS/text/c1.html" and "../images/a.png" the result is "OEBPS/images/a.png".
    std::string base(from.substr(0, from.rfind('/') + 1));
    std::string joined = base + percentDecode(ref);
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= joined.size()) {
        auto slash = joined.find('/', start);
        std::string seg = joined.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (seg == "..") {
            // A step above the archive's root is dropped, as a browser does with a URL path.
            if (!parts.empty()) parts.pop_back();
        } else if (seg != "." && !seg.empty())
            parts.push_back(seg);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    std::string out;
    for (auto& p : parts) out += (out.empty() ? "" : "/") + p;
    return out;
}

// The colon must come before a slash, hash or question mark: "mailto:x" has a scheme, while
// "a/b:c" and "c1.html#x:y" are relative references.
bool hasScheme(std::string_view ref)
{
    auto colon = ref.find(':');
    return colon != std::string_view::npos && colon < ref.find_first_of("/#?");
}

// Browsers skip tabs and line breaks inside a URL, so a scheme broken over two lines still counts.
// Dropping blanks and control characters brings such spellings into one form.
std::string squeezedLower(std::string_view v)
{
    std::string out;
    for (char c : v)
        if (std::uint8_t(c) > 0x20) out += char(std::tolower(std::uint8_t(c)));
    return out;
}

// Expects a lower-case name without its prefix, so xlink:href is looked up as href.
bool isReferenceAttribute(std::string_view local)
{
    return local == "href" || local == "src" || local == "action" || local == "formaction" || local == "data" ||
           local == "background" || local == "poster" || local == "codebase" || local == "cite";
}

// What in a reference or style could run or read outside the book: a script URL, a file: URL.
void checkReference(const std::string& label, std::string_view what, std::string_view value,
                    std::vector<std::string>& problems)
{
    const std::string v = squeezedLower(value);
    // As the URL itself or inside url(): elsewhere the text is part of another URL.
    auto names = [&v](const std::string& scheme) {
        return v.rfind(scheme, 0) == 0 || v.find("url(" + scheme) != std::string::npos ||
               v.find("url('" + scheme) != std::string::npos || v.find("url(\"" + scheme) != std::string::npos;
    };
    if (names("javascript:") || names("vbscript:")) problems.push_back(label + ": script URL in " + std::string(what));
    if (names("file:")) problems.push_back(label + ": file: reference in " + std::string(what));
}

// Nothing that runs in a reader or reaches outside the book: no script or embedding element,
// no event handler, no script or file: URL, no DTD or style sheet instruction that loads a file.
void checkActiveContent(const std::string& label, const pugi::xml_document& doc, std::vector<std::string>& problems)
{
    // In lower case, because element names are lowered before the lookup; foreignObject is found
    // as "foreignobject".
    static const std::set<std::string> kActive = {"script",  "iframe",   "object", "embed", "foreignobject",
                                                  "handler", "listener", "applet", "frame"};
    pugi::xml_node node = doc.first_child();
    while (node) {
        if (node.type() == pugi::node_doctype && lower(node.value()).find("file:") != std::string::npos)
            problems.push_back(label + ": the DOCTYPE names a file: URL");
        if (node.type() == pugi::node_pi && std::string_view(node.name()) == "xml-stylesheet")
            problems.push_back(label + ": a processing instruction loads a style sheet");
        if (node.type() == pugi::node_element) {
            std::string_view qname = node.name();
            std::string local = lower(std::string(qname.substr(qname.find(':') + 1)));
            if (kActive.count(local)) problems.push_back(label + ": <" + local + "> element");
            for (auto a : node.attributes()) {
                std::string_view an = a.name();
                std::string attribute = lower(std::string(an.substr(an.find(':') + 1)));
                // A namespace declaration is no reference, and its prefix could look like an event
                // handler: the local part of xmlns:one begins with "on".
                if (an.substr(0, 5) == "xmlns") continue;
                if (attribute.size() > 2 && attribute.rfind("on", 0) == 0)
                    problems.push_back(label + ": event handler " + std::string(an));
                // Other attributes, such as style or fill, can carry a URL too, so url( in the
                // value is enough to have it checked.
                if (isReferenceAttribute(attribute) || lower(a.value()).find("url(") != std::string::npos)
                    checkReference(label, an, a.value(), problems);
            }
            if (local == "style") checkReference(label, "<style>", node.child_value(), problems);
        }
        // Goes down first. At a leaf the walk climbs to the nearest ancestor with a next sibling,
        // and above the document node the null node ends it. No recursion is used, so deep
        // documents do not exhaust the call stack.
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node && !node.next_sibling()) node = node.parent();
        if (node) node = node.next_sibling();
    }
}

// PNG stores its numbers with the high byte first, unlike zip.
std::uint32_t be32(std::string_view b, std::size_t at)
{
    return std::uint32_t(std::uint8_t(b[at])) << 24 | std::uint32_t(std::uint8_t(b[at + 1])) << 16 |
           std::uint32_t(std::uint8_t(b[at + 2])) << 8 | std::uint32_t(std::uint8_t(b[at + 3]));
}

// Why a raster image would not decode: a walk of its container structure, no pixels.
std::string rasterFault(std::string_view b, std::string_view extension)
{
    if (extension == "png") {
        if (b.substr(0, 8) != std::string_view("\x89PNG\r\n\x1A\n", 8)) return "no PNG signature";
        // A chunk carries 12 bytes besides its data: length, type and CRC of four each. A 13-byte
        // IHDR at 8 puts the next chunk at 8 + 12 + 13 = 33.
        for (std::size_t at = 8; at + 12 <= b.size();) {
            std::uint32_t length = be32(b, at);
            // Written as a subtraction so that a huge length cannot wrap around; the loop
            // condition guarantees that the difference is not negative.
            if (length > b.size() - at - 12) return "a PNG chunk runs past the end";
            // The CRC covers the type and the data but not the length field, hence the start at +
            // 4 and the size length + 4.
            if (libdeflate_crc32(0, b.data() + at + 4, length + 4) != be32(b, at + 8 + length))
                return "a PNG chunk fails its CRC";
            if (b.substr(at + 4, 4) == "IEND") return {};
            at += 12 + std::size_t(length);
        }
        return "no PNG IEND chunk";
    }
    if (extension == "jpg" || extension == "jpeg") {
        if (b.substr(0, 2) != "\xFF\xD8") return "no JPEG SOI marker";
        bool scanned = false;
        for (std::size_t at = 2; at + 1 < b.size();) {
            // Bytes that do not start a marker are compressed picture data, which may appear only
            // once a scan has begun.
            if (std::uint8_t(b[at]) != 0xFF) {
                if (!scanned) return "JPEG bytes outside a scan";
                ++at;
                continue;
            }
            std::uint8_t m = std::uint8_t(b[at + 1]);
            if (m == 0xD9) return scanned ? "" : "a JPEG without a scan";
            // These carry no length field: stuffed zeros, TEM and the restart markers are two
            // bytes long. A repeated FF is padding, so one byte is skipped and the next FF may
            // still start a marker.
            if (m == 0xFF || m == 0x00 || m == 0x01 || (m >= 0xD0 && m <= 0xD7)) {
                at += m == 0xFF ? 1 : 2;
                continue;
            }
            if (at + 4 > b.size()) break;
            // The length counts its own two bytes but not the marker, so it is at least 2. FF E0
            // 00 10 means 16, and the next marker is 18 bytes on.
            std::size_t length = std::size_t(std::uint8_t(b[at + 2])) << 8 | std::uint8_t(b[at + 3]);
            if (length < 2 || at + 2 + length > b.size()) return "a JPEG segment runs past the end";
            at += 2 + length;
            if (m == 0xDA) scanned = true;
        }
        return "no JPEG EOI marker";
    }
    if (extension == "gif") {
        if (b.size() < 13 || (b.substr(0, 6) != "GIF87a" && b.substr(0, 6) != "GIF89a")) return "no GIF header";
        // The signature of 6 bytes and the screen descriptor of 7 come first. If the top bit of
        // byte 10 is set, a colour table follows, with 3 bytes for each of 2^(n+1) colours: n = 7
        // gives 768 bytes.
        std::size_t at = 13;
        if (std::uint8_t(b[10]) & 0x80) at += 3u << ((std::uint8_t(b[10]) & 7) + 1);
        // Skips a chain of sub-blocks, each led by its length, up to the zero that ends it. False
        // means that the data ran out first.
        auto blocks = [&]() {
            while (at < b.size()) {
                std::size_t n = std::uint8_t(b[at++]);
                if (n == 0) return true;
                at += n;
            }
            return false;
        };
        while (at < b.size()) {
            std::uint8_t kind = std::uint8_t(b[at++]);
            if (kind == 0x3B) return {};
            if (kind == 0x21) {
                // Steps over the label of the extension, which stands before its sub-blocks.
                ++at;
                if (!blocks()) break;
            } else if (kind == 0x2C) {
                if (at + 9 > b.size()) break;
                std::uint8_t flags = std::uint8_t(b[at + 8]);
                // Passes the rest of the image descriptor, a local colour table if there is one,
                // and the byte with the LZW code size.
                at += 9 + ((flags & 0x80) ? 3u << ((flags & 7) + 1) : 0u) + 1;
                if (!blocks()) break;
            } else {
                return "an unknown GIF block";
            }
        }
        return "no GIF trailer";
    }
    // Other extensions have no raster structure to check, so checkBook can call this for each
    // entry.
    return {};
}

}  // namespace

std::vector<ZipEntry> readZip(std::string_view z, std::vector<std::string>& problems)
{
    std::vector<ZipEntry> entries;
    // An end record without a comment is 22 bytes long, so nothing shorter can be a zip.
    if (z.size() < 22) {
        problems.push_back("archive shorter than an end record");
        return entries;
    }
    std::size_t eocd = std::string_view::npos;
    // Searches backwards from the last possible place, over at most the 65535 bytes a comment can
    // have. The comment length must reach exactly to the end, so a signature inside a comment is
    // not easily taken for the record.
    for (std::size_t i = z.size() - 22 + 1; i-- > 0 && z.size() - i <= 22 + 65535;)
        if (le32(z, i) == 0x06054b50 && i + 22 + le16(z, i + 20) == z.size()) {
            eocd = i;
            break;
        }
    if (eocd == std::string_view::npos) {
        problems.push_back("no end of central directory record");
        return entries;
    }
    std::uint32_t count = le16(z, eocd + 10), cdSize = le32(z, eocd + 12), cdOffset = le32(z, eocd + 16);
    // Summed in 64 bits, because two 32-bit values from the archive could wrap around and seem to
    // fit.
    if (std::uint64_t(cdOffset) + cdSize > eocd) {
        problems.push_back("central directory out of bounds");
        return entries;
    }
    Deflater inflater;
    std::size_t at = cdOffset;
    for (std::uint32_t k = 0; k < count; ++k) {
        // Without a valid header the place of the next one is unknown, so the loop ends here.
        // Faults within an entry merely skip that entry.
        if (at + 46 > eocd || le32(z, at) != 0x02014b50) {
            problems.push_back("bad central directory header");
            break;
        }
        std::uint32_t flags = le16(z, at + 8), method = le16(z, at + 10), crc = le32(z, at + 16),
                      csize = le32(z, at + 20), usize = le32(z, at + 24), nameLen = le16(z, at + 28),
                      extraLen = le16(z, at + 30), commentLen = le16(z, at + 32), local = le32(z, at + 42);
        if (at + 46 + nameLen > eocd) {
            problems.push_back("central name out of bounds");
            break;
        }
        ZipEntry e;
        e.name = std::string(z.substr(at + 46, nameLen));
        e.method = int(method);
        // Moves on before the entry is examined, so a continue below lands on the next header.
        at += 46 + nameLen + extraLen + commentLen;
        auto bad = [&](const std::string& why) { problems.push_back("entry '" + e.name + "': " + why); };
        if (std::uint64_t(local) + 30 > cdOffset || le32(z, local) != 0x04034b50) {
            bad("bad local header");
            continue;
        }
        std::uint32_t lNameLen = le16(z, local + 26), lExtraLen = le16(z, local + 28);
        if (z.substr(local + 30, lNameLen) != e.name) bad("local name differs from the central one");
        // With flag bit 3 set, the CRC and sizes follow the data in a descriptor and the local
        // header need not hold them, so the comparison would be wrong.
        if (!(flags & 8) &&
            (le32(z, local + 14) != crc || le32(z, local + 18) != csize || le32(z, local + 22) != usize))
            bad("local CRC or sizes differ from the central ones");
        // The mimetype content must sit at a fixed place: in an archive that starts with this
        // header it begins at byte 30 + 8 = 38, which an extra field would shift.
        if (k == 0 && lExtraLen != 0) bad("first entry has an extra field");
        // Uses the lengths of the local header, since its extra field may differ from the central
        // one.
        std::uint64_t dataAt = std::uint64_t(local) + 30 + lNameLen + lExtraLen;
        if (dataAt + csize > cdOffset) {
            bad("data out of bounds");
            continue;
        }
        // Tested before the buffer is sized, because the number comes from the archive and would
        // decide how much is allocated.
        if (usize > kMaxEntrySize) {
            bad("claims an implausible size");
            continue;
        }
        auto data = z.substr(dataAt, csize);
        if (method == 0) {
            if (csize != usize) bad("stored with differing sizes");
            e.bytes = std::string(data);
        } else if (method == 8) {
            e.bytes.resize(usize);
            std::size_t got = 0;
            auto r = libdeflate_deflate_decompress(inflater.d, data.data(), data.size(), e.bytes.data(), usize, &got);
            // Because got is requested, a stream that ends early still counts as a success for
            // libdeflate, so the size has to be compared as well.
            if (r != LIBDEFLATE_SUCCESS || got != usize) {
                bad("does not inflate to its size");
                continue;
            }
        } else {
            bad("unknown method " + std::to_string(method));
            continue;
        }
        if (libdeflate_crc32(0, e.bytes.data(), e.bytes.size()) != crc) bad("CRC mismatch");
        entries.push_back(std::move(e));
    }
    // An entry loop that stopped early leaves at short of the end, so the mismatch is reported
    // only when nothing else was wrong.
    if (at != cdOffset + cdSize && problems.empty()) problems.push_back("central directory size mismatch");
    return entries;
}

std::vector<std::string> checkXml(std::string_view name, std::string_view text, bool namedEntities)
{
    pugi::xml_document doc;
    return inspectXml(name, text, namedEntities, doc).problems;
}

std::vector<std::string> checkBook(std::string_view archive)
{
    std::vector<std::string> problems;
    auto entries = readZip(archive, problems);
    if (entries.empty()) {
        if (problems.empty()) problems.push_back("archive has no entries");
        return problems;
    }
    // The EPUB container format asks for this entry first and uncompressed, so that the file type
    // can be read from the leading bytes.
    if (entries[0].name != "mimetype" || entries[0].method != 0 || entries[0].bytes != "application/epub+zip")
        problems.push_back("first entry is not a stored mimetype of application/epub+zip");

    // Points into entries, which must not grow or be reordered from here on.
    std::map<std::string, const ZipEntry*> byName;
    // Names that differ only in case would overwrite each other when unpacked on a file system
    // that ignores case.
    std::set<std::string> folded;
    for (auto& e : entries) {
        checkEntryName(e.name, problems);
        if (!byName.emplace(e.name, &e).second)
            problems.push_back("entry '" + e.name + "' appears twice");
        else if (!folded.insert(lower(e.name)).second)
            problems.push_back("entry '" + e.name + "' differs from another only in case");
    }

    std::unordered_map<std::string, XmlFacts> facts;
    std::unordered_map<std::string, std::unique_ptr<pugi::xml_document>> docs;
    for (auto& e : entries) {
        // A name without a dot is taken whole, as npos + 1 is 0; "mimetype" then matches none of
        // the extensions.
        const std::string extension = lower(e.name.substr(e.name.rfind('.') + 1));
        if (std::string fault = rasterFault(e.bytes, extension); !fault.empty())
            problems.push_back(e.name + ": broken image: " + fault);
        if (extension == "css") checkReference(e.name, "the style sheet", e.bytes, problems);
        if (extension == "svg") {
            pugi::xml_document svg;
            // Keeps the DOCTYPE and processing instruction nodes, which parse_default drops and
            // checkActiveContent looks at.
            constexpr unsigned kOptions = pugi::parse_default | pugi::parse_doctype | pugi::parse_pi;
            if (!svg.load_buffer(e.bytes.data(), e.bytes.size(), kOptions) ||
                std::string_view(svg.document_element().name()).find("svg") == std::string_view::npos)
                problems.push_back(e.name + ": broken image: no well-formed SVG document");
            else
                checkActiveContent(e.name, svg, problems);
        }
        if (!isXmlEntry(e.name)) continue;
        auto doc = std::make_unique<pugi::xml_document>();
        // The suffix "html" also covers .xhtml. The flag allows named entities and makes
        // inspectXml demand NCName ids.
        bool xhtml = endsWith(e.name, "html") || endsWith(e.name, ".htm");
        auto f = inspectXml(e.name, e.bytes, xhtml, *doc);
        problems.insert(problems.end(), f.problems.begin(), f.problems.end());
        checkActiveContent(e.name, *doc, problems);
        facts.emplace(e.name, std::move(f));
        docs.emplace(e.name, std::move(doc));
    }

    auto docOf = [&](const std::string& n) -> pugi::xml_document* {
        auto it = docs.find(n);
        return it == docs.end() ? nullptr : it->second.get();
    };
    auto* container = docOf("META-INF/container.xml");
    if (!container) {
        problems.push_back("no META-INF/container.xml");
        return problems;
    }
    // local-name() matches the element whatever prefix it carries. The path counts from the
    // archive's root, so it is not resolved against META-INF. A missing rootfile gives an empty
    // name, which docOf does not find.
    std::string opfName = container->select_node("//*[local-name()='rootfile']/@full-path").attribute().value();
    auto* opf = docOf(opfName);
    if (!opf) {
        problems.push_back("container names '" + opfName + "', which is no XML entry");
        return problems;
    }

    std::map<std::string, std::string> manifest;  // id -> entry name
    // Starts with the package document itself, which is not expected to list itself in its
    // manifest.
    std::set<std::string> listed{opfName};
    std::string ncxName;
    for (auto item : opf->select_nodes("//*[local-name()='manifest']/*[local-name()='item']")) {
        auto n = item.node();
        // Manifest references are relative to the package document's folder: with
        // "OEBPS/content.opf", the href "c1.html" names "OEBPS/c1.html".
        std::string href = n.attribute("href").value(), target = resolve(opfName, href);
        if (!byName.count(target)) problems.push_back("manifest item '" + href + "' has no entry");
        if (!manifest.emplace(n.attribute("id").value(), target).second)
            problems.push_back(std::string("manifest id '") + n.attribute("id").value() + "' appears twice");
        listed.insert(target);
        if (std::string_view(n.attribute("media-type").value()) == "application/x-dtbncx+xml") ncxName = target;
    }
    for (auto& e : entries)
        if (e.name != "mimetype" && e.name.rfind("META-INF/", 0) != 0 && !listed.count(e.name))
            problems.push_back("entry '" + e.name + "' is not in the manifest");
    auto spine = opf->select_nodes("//*[local-name()='spine']/*[local-name()='itemref']");
    if (spine.empty()) problems.push_back("the spine is empty");
    for (auto ref : spine)
        if (!manifest.count(ref.node().attribute("idref").value()))
            problems.push_back(std::string("spine idref '") + ref.node().attribute("idref").value() +
                               "' not in the manifest");

    // A reference to another entry, with a fragment that must name an id there.
    auto checkRef = [&](const std::string& from, const std::string& ref, bool fragmentMatters) {
        // References with a scheme lead out of the book and are not followed.
        if (ref.empty() || hasScheme(ref)) return;
        auto hash = ref.find('#');
        std::string file = ref.substr(0, hash), fragment = hash == std::string::npos ? "" : ref.substr(hash + 1);
        // A bare fragment such as "#x" refers to the entry it stands in.
        std::string target = file.empty() ? from : resolve(from, file);
        if (!byName.count(target)) {
            problems.push_back(from + ": reference '" + ref + "' to no entry");
            return;
        }
        // Only entries inspected as XML have known ids, so a fragment on another kind of entry is
        // let through.
        auto f = facts.find(target);
        if (fragmentMatters && !fragment.empty() && f != facts.end() && !f->second.ids.count(percentDecode(fragment)))
            problems.push_back(from + ": reference '" + ref + "' to no id");
    };
    if (auto* ncx = ncxName.empty() ? nullptr : docOf(ncxName)) {
        for (auto c : ncx->select_nodes("//*[local-name()='navPoint']/*[local-name()='content']/@src"))
            checkRef(ncxName, c.attribute().value(), true);
    } else {
        problems.push_back("no NCX in the manifest");
    }
    // Runs after the loop over the entries, when the ids of each inspected document are known.
    for (auto& [name, f] : facts) {
        if (!endsWith(name, "html")) continue;
        for (auto& link : f.links) checkRef(name, link, true);
        for (auto& src : f.images) {
            // The picture is in the attribute itself, so there is no entry to look for. This comes
            // before the scheme test, which would count data: as outside the book.
            if (src.rfind("data:", 0) == 0) continue;
            // EPUB 2 readers show only images inside the book.
            if (hasScheme(src))
                problems.push_back(name + ": image '" + src.substr(0, 60) + "' is outside the book");
            else
                checkRef(name, src, false);
        }
    }
    return problems;
}

}  // namespace Reliability
