/*
 * Writes XML piece by piece as UTF-8 and refuses characters and constructs that XML does not
 * allow. A call builds its output in scratch_ between beginCall and endCall, and the bytes reach
 * the stream when it succeeds or, under hold, at the last release. A call refused midway leaves
 * nothing in the output. startTagOpen_ delays the '>' of a start tag so that attributes can
 * follow, openNames_ and openStarts_ remember the open elements, and trailingBrackets_ carries a
 * "]]" across separate text calls.
 */
#include <core/Exception.h>
#include <core/XmlEscapes.h>
#include <core/io/XmlWriter.h>

#include <core/Utf8.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

namespace Core::IO {

namespace {

namespace Escapes = XmlEscapes;

// The escapes, plus what this writer checks: characters XML cannot carry, and UTF-8
// sequences, whose code points it looks at. A '>' in text is Gt, escaped as asked or
// after "]]".
constexpr std::uint8_t Plain = Escapes::Keep;
constexpr std::uint8_t Forbidden = Escapes::kFirstFree;
constexpr std::uint8_t NonAscii = Escapes::kFirstFree + 1;
// Raw serves names, comments and processing instructions: nothing is escaped, but characters XML
// forbids are still refused.
enum class Mode { Text, Attribute, Raw };

constexpr Escapes::Table makeTable(Mode mode)
{
    Escapes::Table t{};
    if (mode == Mode::Text) t = Escapes::table({.greaterThan = true, .carriageReturn = true});
    if (mode == Mode::Attribute) t = Escapes::table({.attribute = true, .greaterThan = false});
    for (int c = 0; c < 0x20; ++c)
        if (c != '\t' && c != '\n' && c != '\r') t[c] = Forbidden;
    for (int c = 0x80; c < 0x100; ++c) t[c] = NonAscii;
    return t;
}

constexpr auto textTable = makeTable(Mode::Text);
constexpr auto attributeTable = makeTable(Mode::Attribute);
constexpr auto rawTable = makeTable(Mode::Raw);

const std::array<std::uint8_t, 256>& tableFor(Mode mode)
{
    return mode == Mode::Text ? textTable : mode == Mode::Attribute ? attributeTable : rawTable;
}

// The offset counts bytes when the input was UTF-8 and UTF-16 units when it was a String.
[[noreturn]] void refuse(char32_t c, std::size_t offset)
{
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    throw FormatException(std::string("the character ") + code + " at offset " + std::to_string(offset) +
                          " cannot be written in XML");
}

bool isForbiddenAbove127(char32_t c) { return c == 0xFFFE || c == 0xFFFF; }

// The escaped form of an ASCII character of a special kind. A ">" is escaped when asked to,
// and always after "]]", which XML forbids in character data.
void appendSpecial(std::uint8_t kind, char c, bool afterTwoBrackets, bool escapeGreaterThan, std::string& out,
                   std::size_t offset)
{
    if (kind == Escapes::Gt && !escapeGreaterThan && !afterTwoBrackets)
        out += '>';
    else if (kind < Escapes::kFirstFree)
        out += Escapes::kReplacements[kind];
    else
        refuse(static_cast<unsigned char>(c), offset);
}

// Brackets before position i of the text, counting those that ended the previous text.
template <class Text>
bool afterTwoBrackets(const Text& in, std::size_t i, int carried)
{
    // If one text ends in "]" and the next is "]>", then i is 1, in[0] is ']' and carried is 1, so
    // the '>' is escaped although the brackets came in two calls.
    if (i >= 2) return in[i - 1] == ']' && in[i - 2] == ']';
    if (i == 1) return in[0] == ']' && carried >= 1;
    return carried >= 2;
}

template <class Text>
int trailingBrackets(const Text& in, int carried)
{
    std::size_t n = 0;
    while (n < 2 && n < in.size() && in[in.size() - 1 - n] == ']') ++n;
    // A text made up of brackets alone extends the earlier run: "]" after a carried 1 gives 2. An
    // empty text keeps the count, while "a]" starts over at 1.
    if (n == in.size()) return std::min(2, carried + static_cast<int>(n));
    return static_cast<int>(n);
}

// Copies stretches of plain bytes in one go: run marks the start of what is not yet copied, and i
// looks for the next byte that needs treatment.
void escapeUtf8(std::string_view in, Mode mode, bool escapeGreaterThan, int carried, std::string& out)
{
    const auto& table = tableFor(mode);
    out.reserve(out.size() + in.size());
    std::size_t run = 0, i = 0;
    const std::size_t n = in.size();
    while (i < n) {
        const std::uint8_t kind = table[static_cast<unsigned char>(in[i])];
        if (kind == Plain) {
            ++i;
            continue;
        }
        out.append(in.data() + run, i - run);
        if (kind == NonAscii) {
            const std::size_t length = Utf8::sequenceLength(in, i);
            if (length == 0) throw FormatException("malformed UTF-8 at byte offset " + std::to_string(i));
            const char32_t c = Utf8::codePointAt(in, i, length);
            if (isForbiddenAbove127(c)) refuse(c, i);
            out.append(in.data() + i, length);
            i += length;
        } else {
            appendSpecial(kind, in[i], kind == Escapes::Gt && afterTwoBrackets(in, i, carried), escapeGreaterThan, out,
                          i);
            ++i;
        }
        run = i;
    }
    out.append(in.data() + run, n - run);
}

// Writes through a pointer into pre-sized chunks: appending per character costs more than
// the escaping itself. Each code unit takes at most 6 bytes ("&quot;").
void escapeUtf16(std::u16string_view in, Mode mode, bool escapeGreaterThan, int carried, std::string& out)
{
    constexpr std::size_t chunk = 4096, widest = 6;
    const auto& table = tableFor(mode);
    const std::size_t n = in.size();
    std::size_t i = 0;
    std::string special;
    while (i < n) {
        const std::size_t chunkEnd = std::min(n, i + chunk);
        const std::size_t base = out.size();
        out.resize(base + (chunkEnd - i + 1) * widest);  // + 1: a pair may straddle the chunk's end
        // Taken again in each round, since the resize may have moved the buffer. 5000 ASCII units
        // take two rounds, of 4096 and 904.
        char* p = out.data() + base;
        for (; i < chunkEnd; ++i) {
            const char16_t c = in[i];
            if (c < 0x80) {
                const std::uint8_t kind = table[c];
                if (kind == Plain) {
                    *p++ = static_cast<char>(c);
                } else {
                    special.clear();
                    appendSpecial(kind, static_cast<char>(c), kind == Escapes::Gt && afterTwoBrackets(in, i, carried),
                                  escapeGreaterThan, special, i);
                    std::memcpy(p, special.data(), special.size());
                    p += special.size();
                }
            } else if (c >= 0xD800 && c <= 0xDBFF) {
                if (i + 1 >= n || in[i + 1] < 0xDC00 || in[i + 1] > 0xDFFF) refuse(c, i);
                p = Utf8::putCodePoint(0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (in[i + 1] - 0xDC00), p);
                ++i;
            } else if ((c >= 0xDC00 && c <= 0xDFFF) || isForbiddenAbove127(c)) {
                refuse(c, i);
            } else {
                p = Utf8::putCodePoint(c, p);
            }
        }
        // Cuts off the unused rest of the worst-case space. If refuse throws before this, the
        // padding stays in out, and beginCall or release removes it from scratch_.
        out.resize(static_cast<std::size_t>(p - out.data()));
    }
}

constexpr std::array<bool, 256> makeNameRefusals()
{
    std::array<bool, 256> t{};
    // Control characters and the space are refused together with the marks that would end the name
    // or open other markup. Refusing NUL also lets containsName use it as a separator.
    for (int c = 0; c <= 0x20; ++c) t[c] = true;
    for (char c : {'<', '>', '&', '"', '\'', '=', '/', '?', '!'}) t[static_cast<unsigned char>(c)] = true;
    return t;
}

constexpr auto nameRefusals = makeNameRefusals();

// Names are written as they are; refuse what would break the markup around them.
void checkName(std::string_view name, const char* what)
{
    if (name.empty()) throw FormatException(std::string("an empty ") + what + " name cannot be written in XML");
    bool refused = false;
    for (char c : name) refused |= nameRefusals[static_cast<unsigned char>(c)];
    if (refused)
        throw FormatException(std::string("the ") + what + " name \"" + std::string(name) + "\" is not an XML name");
}

bool containsName(std::string_view names, std::string_view name)
{
    std::size_t at = 0;
    while (at < names.size()) {
        const std::size_t end = names.find('\0', at);
        // The list holds id NUL class NUL, so whole names are compared and "cl" does not match
        // "class".
        if (names.substr(at, end - at) == name) return true;
        at = end + 1;
    }
    return false;
}

std::string rawUtf8(const String& text)
{
    std::string out;
    escapeUtf16(text.str(), Mode::Raw, false, 0, out);
    return out;
}

// A checked name without a copy when it is plain ASCII, as names nearly always are.
std::string_view checkedUtf8(std::string_view text, std::string& storage)
{
    // One pass ORs the bytes together; the top bit is set if one of them is not ASCII. The result
    // refers either to text or to storage, so both must outlive it.
    unsigned char high = 0;
    for (char c : text) high |= static_cast<unsigned char>(c);
    if (high < 0x80) return text;
    storage.clear();
    escapeUtf8(text, Mode::Raw, false, 0, storage);
    return storage;
}

}  // namespace

XmlWriter::XmlWriter(Stream* stream, Encoding encoding, int options) : stream_(stream), options_(options)
{
    if (!stream_) throw ArgumentException("an XML writer needs a stream");
    if (encoding != Encoding::UTF8) throw ArgumentException("the XML writer writes UTF-8 only");
}

XmlWriter::~XmlWriter() = default;

void XmlWriter::put(std::string_view bytes)
{
    if (!bytes.empty()) stream_->write(bytes.data(), bytes.size());
}

// Starts one unit of output. callStart_ marks where it begins in scratch_, and callDone_ stays
// false until endCall, so an exception in between leaves a trace that the next beginCall or
// release acts on.
void XmlWriter::beginCall()
{
    if (held_ == 0) {
        scratch_.clear();
    } else if (!callDone_) {
        scratch_.resize(callStart_);  // the call before failed: none of it is written
    }
    callStart_ = scratch_.size();
    callDone_ = false;
}

void XmlWriter::endCall()
{
    callDone_ = true;
    if (held_ == 0) put(scratch_);
}

void XmlWriter::hold()
{
    // Holds nest: the outermost one starts a fresh buffer, and two holds need two releases before
    // anything is written.
    if (held_++ == 0) {
        scratch_.clear();
        callStart_ = 0;
        callDone_ = true;
    }
}

void XmlWriter::release()
{
    if (held_ == 0 || --held_ > 0) return;
    // The last held call threw, so its partial output is cut off while the finished calls before
    // it are written.
    if (!callDone_) scratch_.resize(callStart_);
    callDone_ = true;
    put(scratch_);
    scratch_.clear();
}

void XmlWriter::closeStartTag()
{
    if (startTagOpen_) {
        scratch_ += '>';
        startTagOpen_ = false;
    }
}

void XmlWriter::putEscaped(std::string_view utf8, bool attribute)
{
    escapeUtf8(utf8, attribute ? Mode::Attribute : Mode::Text, (options_ & EscapeGreaterThan) != 0, trailingBrackets_,
               scratch_);
}

void XmlWriter::beginXml()
{
    beginCall();
    scratch_ += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
    endCall();
}

void XmlWriter::beginElement(const String& name) { beginElementUtf8(rawUtf8(name)); }

void XmlWriter::beginElementUtf8(std::string_view name)
{
    std::string storage;
    const std::string_view checked = checkedUtf8(name, storage);
    // The name is checked before beginCall, so a refused one changes no state.
    checkName(checked, "element");
    beginCall();
    if (startTagOpen_) scratch_ += '>';
    scratch_ += '<';
    scratch_ += checked;
    // Inside "html", opening "body" makes openNames_ "htmlbody" and openStarts_ 0, 4; endElement
    // cuts the name off at the last start.
    openStarts_.push_back(openNames_.size());
    openNames_ += checked;
    attributeNames_.clear();
    startTagOpen_ = true;
    trailingBrackets_ = 0;
    endCall();
}

void XmlWriter::addAttribute(const String& name, const String& value)
{
    if (!startTagOpen_) throw FormatException("an attribute can only follow the start of its element");
    const std::string checked = rawUtf8(name);
    beginAttribute(checked);
    escapeUtf16(value.str(), Mode::Attribute, false, 0, scratch_);
    endAttribute(checked);
}

void XmlWriter::addAttributeUtf8(std::string_view name, std::string_view value)
{
    if (!startTagOpen_) throw FormatException("an attribute can only follow the start of its element");
    std::string storage;
    const std::string_view checked = checkedUtf8(name, storage);
    beginAttribute(checked);
    putEscaped(value, true);
    endAttribute(checked);
}

void XmlWriter::beginAttribute(std::string_view name)
{
    checkName(name, "attribute");
    // Names are compared in UTF-8 form, so addAttribute and addAttributeUtf8 notice each other's
    // duplicates.
    if (containsName(attributeNames_, name))
        throw FormatException("the attribute \"" + std::string(name) + "\" is already set on this element");
    beginCall();
    scratch_ += ' ';
    scratch_ += name;
    scratch_ += "=\"";
}

void XmlWriter::endAttribute(std::string_view name)
{
    scratch_ += '"';
    // Recorded after the value was escaped: an attribute whose value is refused can be set again
    // with another value.
    attributeNames_ += name;
    attributeNames_ += '\0';
    endCall();
}

void XmlWriter::addText(const String& text)
{
    beginCall();
    // startTagOpen_ is not cleared yet, because escaping may throw; the '>' is then dropped with
    // the rest and the tag remains open for attributes. An empty text also ends the tag, so the
    // element no longer gets the self-closed form.
    if (startTagOpen_) scratch_ += '>';
    escapeUtf16(text.str(), Mode::Text, (options_ & EscapeGreaterThan) != 0, trailingBrackets_, scratch_);
    startTagOpen_ = false;
    trailingBrackets_ = trailingBrackets(text.str(), trailingBrackets_);
    endCall();
}

void XmlWriter::addTextUtf8(std::string_view text)
{
    beginCall();
    if (startTagOpen_) scratch_ += '>';
    putEscaped(text, false);
    startTagOpen_ = false;
    trailingBrackets_ = trailingBrackets(text, trailingBrackets_);
    endCall();
}

void XmlWriter::addComment(const String& text)
{
    const std::string body = rawUtf8(text);
    // The final "-" is refused because it would run into the closing mark and give "--->".
    if (body.find("--") != std::string::npos || (!body.empty() && body.back() == '-'))
        throw FormatException("a comment cannot contain \"--\" or end with \"-\"");
    beginCall();
    closeStartTag();
    scratch_ += "<!--";
    scratch_ += body;
    scratch_ += "-->";
    // Markup now stands between the texts, so brackets before it no longer count.
    trailingBrackets_ = 0;
    endCall();
}

void XmlWriter::addProcessingInstruction(const String& target, const String& data)
{
    const std::string name = rawUtf8(target);
    checkName(name, "processing instruction");
    // Setting bit 0x20 folds letters to lower case, so "XML" is refused too, while
    // "xml-stylesheet" passes by its length.
    if (name.size() == 3 && (name[0] | 0x20) == 'x' && (name[1] | 0x20) == 'm' && (name[2] | 0x20) == 'l')
        throw FormatException("a processing instruction cannot be named \"xml\"");
    const std::string body = rawUtf8(data);
    if (body.find("?>") != std::string::npos) throw FormatException("a processing instruction cannot contain \"?>\"");
    beginCall();
    closeStartTag();
    scratch_ += "<?";
    scratch_ += name;
    if (!body.empty()) {
        scratch_ += ' ';
        scratch_ += body;
    }
    scratch_ += "?>";
    trailingBrackets_ = 0;
    endCall();
}

void XmlWriter::addMarkup(std::string_view markup)
{
    beginCall();
    closeStartTag();
    // The markup is copied without checks or escapes, so the caller must supply well-formed
    // content with balanced elements; openNames_ does not learn of elements in it.
    scratch_ += markup;
    trailingBrackets_ = 0;
    endCall();
}

void XmlWriter::endElement()
{
    if (openStarts_.empty()) throw FormatException("endElement without an open element");
    beginCall();
    // The tag is still open when nothing has followed it, so the element is empty. Without
    // SelfCloseEmpty it gets a separate end tag.
    if (startTagOpen_ && (options_ & SelfCloseEmpty)) {
        scratch_ += "/>";
    } else {
        if (startTagOpen_) scratch_ += '>';
        scratch_ += "</";
        scratch_.append(openNames_, openStarts_.back(), std::string::npos);
        scratch_ += '>';
    }
    startTagOpen_ = false;
    trailingBrackets_ = 0;
    openNames_.resize(openStarts_.back());
    openStarts_.pop_back();
    endCall();
}

}  // namespace Core::IO
