#include "CharacterCheck.h"

#include "InParts.h"
#include "MarkupScanner.h"
#include "TextPosition.h"
#include "XmlChars.h"

#include <core/XmlSpace.h>

#include <algorithm>
#include <optional>
#include <unordered_set>
#include <vector>

namespace Xml::Detail {

namespace {

int digitValue(char c, bool hex)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (hex && c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (hex && c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The code point of a well-formed reference at "&#", or nothing (such text stays literal).
bool referenceAt(std::string_view text, std::size_t at, char32_t& codePoint)
{
    std::size_t i = at + 2;
    bool hex = i < text.size() && text[i] == 'x';
    if (hex) ++i;
    std::size_t digits = i;
    std::uint64_t value = 0;
    for (; i < text.size(); ++i) {
        int d = digitValue(text[i], hex);
        if (d < 0) break;
        value = value * (hex ? 16 : 10) + static_cast<unsigned>(d);
        if (value > 0x10FFFF) value = 0x110000;  // saturate: out of range either way
    }
    if (i == digits || i >= text.size() || text[i] != ';') return false;
    codePoint = static_cast<char32_t>(value);
    return true;
}

}  // namespace

void checkCharacters(std::string_view text)
{
    CharFault fault = findCharFault(text.data(), text.data() + text.size());
    if (fault) throwParseError(text, fault.offset, fault.reason());
}

namespace {

bool isNameByte(char c)
{
    const auto b = static_cast<unsigned char>(c);
    return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '_' || b == ':' ||
           b == '-' || b == '.' || b >= 0x80;
}

// The name of an entity reference "&name;" at `at`; empty when the '&' starts none (a
// character reference, or a '&' pugixml keeps as text).
std::string_view entityNameAt(std::string_view text, std::size_t at)
{
    std::size_t end = at + 1;
    while (end < text.size() && isNameByte(text[end])) ++end;
    if (end == at + 1 || end >= text.size() || text[end] != ';') return {};
    const char first = text[at + 1];
    if ((first >= '0' && first <= '9') || first == '-' || first == '.') return {};
    return text.substr(at + 1, end - at - 1);
}

bool isPredefinedEntity(std::string_view name)
{
    return name == "lt" || name == "gt" || name == "amp" || name == "quot" || name == "apos";
}

// Whether the '&' at `at` starts a reference to a predefined entity, as most of a book's do:
// seen at a glance, before entityNameAt reads a name.
bool isPredefinedReference(std::string_view text, std::size_t at)
{
    const std::string_view next = text.substr(at + 1, 5);
    switch (next.empty() ? 0 : next[0]) {
    case 'a':
        return next.starts_with("amp;") || next.starts_with("apos;");
    case 'l':
        return next.starts_with("lt;");
    case 'g':
        return next.starts_with("gt;");
    case 'q':
        return next.starts_with("quot;");
    default:
        return false;
    }
}

// The entity declarations a document type gives. Entities are never expanded; a reference
// to one the document declares, or may declare in an external subset we never read, stays
// literal text, and any other is an error, as XML makes it.
class DeclaredEntities {
public:
    explicit DeclaredEntities(std::string_view text)
    {
        const std::size_t doctype = text.find("<!DOCTYPE");
        if (doctype == std::string_view::npos) return;
        const std::size_t subset = text.find_first_of("[>", doctype);
        const std::string_view head =
            text.substr(doctype, subset == std::string_view::npos ? subset : subset - doctype);
        external_ = head.find("SYSTEM") != std::string_view::npos || head.find("PUBLIC") != std::string_view::npos;
        if (subset == std::string_view::npos || text[subset] != '[') return;
        const std::size_t close = text.find(']', subset);
        const std::string_view declarations =
            text.substr(subset, close == std::string_view::npos ? close : close - subset);
        // A parameter entity may bring in declarations from outside, as an external subset does.
        if (declarations.find('%') != std::string_view::npos) external_ = true;
        for (std::size_t at = declarations.find("<!ENTITY"); at != std::string_view::npos;
             at = declarations.find("<!ENTITY", at + 8)) {
            std::size_t i = at + 8;
            while (i < declarations.size() && Core::isXmlSpace(declarations[i])) ++i;
            std::size_t end = i;
            while (end < declarations.size() && isNameByte(declarations[end])) ++end;
            names_.insert(declarations.substr(i, end - i));
        }
    }

    bool declares(std::string_view name) const { return external_ || names_.contains(name); }

private:
    bool external_ = false;
    std::unordered_set<std::string_view> names_;
};

// The '&' of every reference that XML refuses, wherever it stands (the caller sets aside
// those in comments and other literal text): a character reference to a code point XML
// cannot carry, and an entity no declaration gives. Only those at `from` and before `to`.
std::vector<std::size_t> refusedReferences(std::string_view text, std::size_t from = 0,
                                           std::size_t to = std::string_view::npos)
{
    std::vector<std::size_t> refused;
    std::optional<DeclaredEntities> declared;  // read at the first entity that needs it
    for (std::size_t at = text.find('&', from); at < to && at != std::string_view::npos; at = text.find('&', at + 1)) {
        if (at + 1 < text.size() && text[at + 1] == '#') {
            char32_t codePoint = 0;
            if (referenceAt(text, at, codePoint) && !isXmlChar(codePoint)) refused.push_back(at);
            continue;
        }
        if (isPredefinedReference(text, at)) continue;
        const std::string_view name = entityNameAt(text, at);
        if (name.empty() || isPredefinedEntity(name)) continue;
        if (!declared) declared.emplace(text);
        if (!declared->declares(name)) refused.push_back(at);
    }
    return refused;
}

}  // namespace

bool hasSuspectCharacterReference(std::string_view text, unsigned threads)
{
    if (threads <= 1 || text.size() < kLeastSplitBytes) return !refusedReferences(text).empty();
    // A reference is read whole by the part it starts in.
    const std::size_t share = text.size() / threads + 1;
    std::vector<char> found(threads, 0);
    runInParts(threads, [&](unsigned part) {
        try {
            found[part] = !refusedReferences(text, part * share, (part + 1) * share).empty();
        } catch (...) {  // out of memory: the caller's slower path reads the text again
            found[part] = 1;
        }
    });
    return std::find(found.begin(), found.end(), 1) != found.end();
}

void checkCharacterReferences(std::string_view text)
{
    std::vector<std::size_t> refused = refusedReferences(text);
    if (refused.empty()) return;
    std::size_t at = firstOutsideLiterals(text, refused);
    if (at == std::string_view::npos) return;
    if (text[at + 1] != '#')
        throwParseError(text, at,
                        "undeclared entity &" + std::string(entityNameAt(text, at)) +
                            ";: only &amp; &lt; &gt; &quot; &apos; need no DTD");
    char32_t codePoint = 0;
    referenceAt(text, at, codePoint);
    CharFault fault;
    fault.codePoint = codePoint;
    std::string what = codePoint > 0x10FFFF ? std::string("a code point beyond U+10FFFF") : fault.codePointName();
    throwParseError(text, at, "character reference to " + what + ", which XML cannot carry");
}

}  // namespace Xml::Detail
