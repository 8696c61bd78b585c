/*
 * Evaluates a property value written as an expression into one PropertyValue, by recursive
 * descent. evaluateExpression runs a Parser over the text; additive calls multiplicative, that
 * calls unary, and that calls primary, which goes back to additive for parentheses and call
 * arguments. The levels share the read position pos_ and the flag failed_, which stays set once
 * raised and makes the whole result a default PropertyValue. Percentages are turned into lengths
 * only where an operator or function needs them, or at the very end.
 */
#include "properties/Expression.h"

#include <core/AsciiCase.h>
#include <core/XmlSpace.h>

#include "properties/NameLookup.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <iterator>
#include <string>

namespace HTML {

namespace {

// ASCII classes, whatever the host's locale: property values are ASCII syntax.
bool isAsciiAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) { return isAsciiDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
// Bytes from 0x80 up are taken as letters, so a UTF-8 name is read whole without being decoded.
bool isNameStart(char c) { return isAsciiAlpha(c) || c == '_' || static_cast<unsigned char>(c) >= 0x80; }
// The hyphen belongs to names, so "body-start" is one name and not a subtraction. Units are read
// as letters only, so "10pt-2pt" still subtracts.
bool isNameChar(char c) { return isNameStart(c) || isAsciiDigit(c) || c == '-' || c == '.' || c == ':'; }

// Names here must be lower-case ASCII letters, at most 16 of them, because parseColor lowers its
// input and turns away anything else before the lookup.
struct NamedColor {
    std::string_view name;
    std::uint32_t rgb;
};
// The CSS 2 / XSL 1.1 named colors, plus a few common extras.
constexpr NamedColor kColors[] = {
    {"aqua", 0x00FFFF},      {"black", 0x000000},     {"blue", 0x0000FF},     {"fuchsia", 0xFF00FF},
    {"gray", 0x808080},      {"green", 0x008000},     {"lime", 0x00FF00},     {"maroon", 0x800000},
    {"navy", 0x000080},      {"olive", 0x808000},     {"purple", 0x800080},   {"red", 0xFF0000},
    {"silver", 0xC0C0C0},    {"teal", 0x008080},      {"white", 0xFFFFFF},    {"yellow", 0xFFFF00},
    {"orange", 0xFFA500},    {"grey", 0x808080},      {"darkgray", 0xA9A9A9}, {"lightgray", 0xD3D3D3},
    {"lightgrey", 0xD3D3D3}, {"darkgrey", 0xA9A9A9},  {"brown", 0xA52A2A},    {"darkblue", 0x00008B},
    {"darkred", 0x8B0000},   {"darkgreen", 0x006400},
};

// One evaluated operand: a number with a length dimension (0 or 1), or a non-numeric value.
struct Operand {
    PropertyValue value;
    bool numeric() const { return value.isNumeric() || value.kind == PropertyValue::Kind::Percent; }
};

// Holds the text as a view and the context by reference, so both must outlive the parser.
class Parser {
public:
    Parser(std::string_view text, const EvaluationContext& context) : text_(text), context_(context) {}

    PropertyValue parseAll()
    {
        // Most values are one token ("12pt", "bold", "#336699"): read it alone first. When
        // it is all of the text, the full grammar would give the same value.
        if (Operand token = primary(); !failed_ && pos_ == text_.size()) return token.value;
        // The first try may have stopped midway, as in "12pt + 3pt", or failed outright, as in
        // "-3pt", where primary knows no sign. The nesting count is reset too, since a failure at
        // the limit leaves it raised.
        pos_ = 0;
        nesting_ = 0;
        failed_ = false;
        Operand result = additive();
        skipSpace();
        // Text left over voids the value: "10pt 5pt" gives a default PropertyValue, not 10pt.
        if (failed_ || pos_ != text_.size()) return {};
        return result.value;
    }

private:
    static constexpr int kMaxNesting = 64;  // parentheses and calls; real values nest a few levels

    std::string_view text_;
    const EvaluationContext& context_;
    std::size_t pos_ = 0;
    int nesting_ = 0;
    bool failed_ = false;

    // Returns an empty operand so that callers can write "return fail()". The operand alone does
    // not show the failure, so callers test failed_ before using one.
    Operand fail()
    {
        failed_ = true;
        return {};
    }

    void skipSpace()
    {
        while (pos_ < text_.size() && Core::isXmlSpace(text_[pos_])) ++pos_;
    }

    // White space is skipped even when the character does not match, so pos_ may move on a false
    // return; the next token would skip it anyway.
    bool accept(char c)
    {
        skipSpace();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    bool acceptWord(std::string_view word)
    {
        skipSpace();
        if (text_.substr(pos_, word.size()) != word) return false;
        std::size_t end = pos_ + word.size();
        // The word must end here, so that "divide" is not read as div followed by "ide".
        if (end < text_.size() && isNameChar(text_[end])) return false;
        pos_ = end;
        return true;
    }

    // Percentages become lengths once their base is known.
    PropertyValue resolvePercent(PropertyValue v) const
    {
        // A NaN base means that none is known, and the percentage stays as it is. With a base of
        // 200, 50% becomes a length of 100.
        if (v.kind == PropertyValue::Kind::Percent && !std::isnan(context_.percentBase))
            return PropertyValue::length(context_.percentBase * v.number / 100.0);
        return v;
    }

    static bool isLength(const PropertyValue& v)
    {
        return v.kind == PropertyValue::Kind::Length || v.kind == PropertyValue::Kind::Percent;
    }

    // Groups from the left: 10pt - 3pt - 2pt is 7pt - 2pt, so 5pt. A lone keyword, color or string
    // passes through unchanged; it fails only once an operator follows it.
    Operand additive()
    {
        Operand left = multiplicative();
        while (!failed_) {
            bool plus;
            if (accept('+'))
                plus = true;
            else if (peekMinusOperator()) {
                ++pos_;
                plus = false;
            } else
                break;
            Operand right = multiplicative();
            if (failed_ || !left.numeric() || !right.numeric()) return fail();
            PropertyValue a = resolvePercent(left.value), b = resolvePercent(right.value);
            double n = plus ? a.number + b.number : a.number - b.number;
            // Two percentages without a base stay a percentage, so 10% + 5% is 15%; two plain
            // numbers stay a plain number.
            if (a.kind == PropertyValue::Kind::Percent && b.kind == PropertyValue::Kind::Percent)
                left.value = PropertyValue::percent(n);
            else if (isLength(a) || isLength(b))
                left.value = PropertyValue::length(n);
            else
                left.value = PropertyValue::plainNumber(n);
        }
        return left;
    }

    // Asked only after a complete operand, where a hyphen can only be the operator, as one inside
    // a name was read with the name. On true, pos_ stands on the sign and additive steps over it.
    bool peekMinusOperator()
    {
        skipSpace();
        return pos_ < text_.size() && text_[pos_] == '-';
    }

    Operand multiplicative()
    {
        Operand left = unary();
        while (!failed_) {
            enum { Mul, Div, Mod } op;
            if (accept('*'))
                op = Mul;
            else if (acceptWord("div"))
                op = Div;
            else if (acceptWord("mod"))
                op = Mod;
            else
                break;
            Operand right = unary();
            if (failed_ || !left.numeric() || !right.numeric()) return fail();
            PropertyValue a = resolvePercent(left.value), b = resolvePercent(right.value);
            double n;
            // Covers div and mod alike: a zero divisor fails the expression instead of producing
            // an infinity or NaN.
            if (op == Mul)
                n = a.number * b.number;
            else if (b.number == 0)
                return fail();
            else if (op == Div)
                n = a.number / b.number;
            else
                n = std::fmod(a.number, b.number);
            // Tracks the dimension: 2 * 3pt is the length 6pt and 10pt div 2 is 5pt, while 10pt
            // div 5pt is the plain number 2. The result of fmod takes the sign of the left
            // operand, so -7 mod 3 is -1.
            bool length = op == Mul ? (isLength(a) != isLength(b)) : isLength(a) && !isLength(b);
            left.value = length ? PropertyValue::length(n) : PropertyValue::plainNumber(n);
        }
        return left;
    }

    // A sign binds tighter than the operators, so -2 * 3 is (-2) * 3.
    Operand unary()
    {
        if (accept('-')) {
            // Each minus recurses, so a run of them counts against the nesting limit like
            // parentheses do: the 65th in a row fails.
            if (++nesting_ > kMaxNesting) return fail();
            Operand inner = unary();
            --nesting_;
            if (failed_ || !inner.numeric()) return fail();
            // Only the number changes and the kind stays, so -50% is still a percentage.
            inner.value.number = -inner.value.number;
            return inner;
        }
        if (accept('+')) return unary();
        return primary();
    }

    // The first character alone decides what is read, so no branch has to back up.
    Operand primary()
    {
        skipSpace();
        if (pos_ >= text_.size()) return fail();
        char c = text_[pos_];
        if (c == '(') {
            ++pos_;
            if (++nesting_ > kMaxNesting) return fail();
            Operand inner = additive();
            --nesting_;
            // A failure within the parentheses needs no test of its own here: failed_ is still
            // set, and the callers look at it.
            if (!accept(')')) return fail();
            return inner;
        }
        if (isAsciiDigit(c) || c == '.') return numeric();
        if (c == '#') return hashColor();
        if (c == '"' || c == '\'') return literal(c);
        if (isNameStart(c)) return nameOrCall();
        return fail();
    }

    // Collects digits and points first and then demands that from_chars use them all, so "1.2.3"
    // fails. The letter e is not collected, so "2em" is 2 with the unit em and never the start of
    // an exponent.
    Operand numeric()
    {
        std::size_t start = pos_;
        while (pos_ < text_.size() && (isAsciiDigit(text_[pos_]) || text_[pos_] == '.')) ++pos_;
        double n = 0;
        auto [ptr, ec] = std::from_chars(text_.data() + start, text_.data() + pos_, n);
        if (ec != std::errc() || ptr != text_.data() + pos_) return fail();
        if (pos_ < text_.size() && text_[pos_] == '%') {
            ++pos_;
            return {PropertyValue::percent(n)};
        }
        std::size_t unitStart = pos_;
        while (pos_ < text_.size() && isAsciiAlpha(text_[pos_])) ++pos_;
        std::string_view unit = text_.substr(unitStart, pos_ - unitStart);
        if (unit.empty()) return {PropertyValue::plainNumber(n)};
        // em depends on the context, so it is handled before the fixed units: 1.5em at a font size
        // of 12 is 18pt.
        if (unit == "em") return {PropertyValue::length(n * context_.fontSize)};
        double factor;
        if (!unitToPoints(unit, factor)) return fail();
        return {PropertyValue::length(n * factor)};
    }

    Operand hashColor()
    {
        // The '#' stays in the piece passed on, as parseColor tells hex colors from names by it.
        std::size_t start = pos_++;
        while (pos_ < text_.size() && isHexDigit(text_[pos_])) ++pos_;
        std::uint32_t rgb;
        if (!parseColor(text_.substr(start, pos_ - start), rgb)) return fail();
        return {PropertyValue::rgb(rgb)};
    }

    // There are no escapes: the string runs to the next quote of the same kind, and the other kind
    // may stand inside it.
    Operand literal(char quote)
    {
        std::size_t start = ++pos_;
        std::size_t end = text_.find(quote, start);
        if (end == std::string_view::npos) return fail();
        pos_ = end + 1;
        return {PropertyValue::string(text_.substr(start, end - start))};
    }

    // White space may stand between a function name and its parenthesis. Without a parenthesis, a
    // color name becomes a color and any other name a keyword.
    Operand nameOrCall()
    {
        std::size_t start = pos_;
        while (pos_ < text_.size() && isNameChar(text_[pos_])) ++pos_;
        std::string_view name = text_.substr(start, pos_ - start);
        skipSpace();
        if (pos_ < text_.size() && text_[pos_] == '(') {
            ++pos_;
            if (++nesting_ > kMaxNesting) return fail();
            Operand result = name == "rgb-icc" ? iccColor() : call(name);
            --nesting_;
            return result;
        }
        std::uint32_t rgb;
        if (parseColor(name, rgb)) return {PropertyValue::rgb(rgb)};
        return {PropertyValue::keyword(name)};
    }

    // Arguments up to the closing parenthesis; the opening one is consumed.
    bool arguments(std::array<Operand, 8>& args, int& count)
    {
        count = 0;
        if (accept(')')) return true;
        do {
            Operand a = additive();
            if (failed_) return false;
            // Arguments past the eighth are parsed and counted but not stored, so count can exceed
            // the array. Code that reads args must check count first and stay below index 8.
            if (count < static_cast<int>(args.size())) args[count] = a;
            ++count;
        } while (accept(','));
        return accept(')');
    }

    // Percentages here are of 255, not of the context's base, so callers pass the value
    // unresolved: 50% is 127.5, rounded to 128. Values out of range are clamped, 300 to 255 and -5
    // to 0.
    static double clampByte(const PropertyValue& v)
    {
        double n = v.kind == PropertyValue::Kind::Percent ? v.number * 255.0 / 100.0 : v.number;
        return std::clamp(std::round(n), 0.0, 255.0);
    }

    // rgb-icc(r, g, b, profile, values...): the first three are its sRGB fallback (5.10.2);
    // the rest may be any tokens, so they are skipped up to the closing parenthesis.
    Operand iccColor()
    {
        double rgb[3];
        for (int i = 0; i < 3; ++i) {
            if (i > 0 && !accept(',')) return fail();
            Operand a = additive();
            if (failed_ || !a.numeric()) return fail();
            rgb[i] = clampByte(a.value);
        }
        // depth counts parentheses opened within the skipped part. In "f(x))" the first closing
        // one brings it from 1 back to 0, and the second finds 0 and ends the call.
        int depth = 0;
        for (; pos_ < text_.size(); ++pos_) {
            if (text_[pos_] == '(')
                ++depth;
            else if (text_[pos_] == ')' && depth-- == 0)
                break;
        }
        if (pos_ >= text_.size()) return fail();
        ++pos_;
        auto byte = [](double v) { return static_cast<std::uint32_t>(v); };
        return {PropertyValue::rgb((byte(rgb[0]) << 16) | (byte(rgb[1]) << 8) | byte(rgb[2]))};
    }

    // The arguments are evaluated before the name is looked at, so a bad argument fails any
    // function. The functions that need only their arguments come first, then those that ask the
    // environment.
    Operand call(std::string_view name)
    {
        std::array<Operand, 8> args;
        int count = 0;
        if (!arguments(args, count)) return fail();
        auto numberArg = [&](int i) { return resolvePercent(args[i].value); };
        // For from-parent(font-size) this is "font-size"; without an argument, or with one that is
        // not a keyword, it is an empty view.
        auto propertyName = [&]() -> std::string_view {
            return count > 0 && args[0].value.kind == PropertyValue::Kind::Keyword ? args[0].value.text
                                                                                   : std::string_view();
        };
        const ExpressionEnvironment* env = context_.environment;

        if (name == "floor" || name == "ceiling" || name == "round" || name == "abs") {
            if (count != 1 || !args[0].numeric()) return fail();
            PropertyValue v = numberArg(0);
            // The kind is kept, so floor(2.7pt) is 2pt. Rounding takes halves upwards: round(-2.5)
            // is -2, where std::round would give -3.
            if (name == "floor")
                v.number = std::floor(v.number);
            else if (name == "ceiling")
                v.number = std::ceil(v.number);
            else if (name == "round")
                v.number = std::floor(v.number + 0.5);
            else
                v.number = std::fabs(v.number);
            return {v};
        }
        if (name == "min" || name == "max") {
            if (count != 2 || !args[0].numeric() || !args[1].numeric()) return fail();
            PropertyValue a = numberArg(0), b = numberArg(1);
            // Compares the numbers after percentages are resolved, and the winner keeps its own
            // kind; on a tie the first is taken. With a base of 100, min(50%, 30pt) compares 50
            // with 30 and gives 30pt.
            bool takeA = name == "min" ? a.number <= b.number : a.number >= b.number;
            return {takeA ? a : b};
        }
        if (name == "rgb") {
            if (count < 3 || !args[0].numeric() || !args[1].numeric() || !args[2].numeric()) return fail();
            auto r = static_cast<std::uint32_t>(clampByte(args[0].value));
            auto g = static_cast<std::uint32_t>(clampByte(args[1].value));
            auto b = static_cast<std::uint32_t>(clampByte(args[2].value));
            // Packs the channels as 0xRRGGBB: rgb(255, 128, 0) is 0xFF8000. A fourth argument and
            // later ones are ignored.
            return {PropertyValue::rgb((r << 16) | (g << 8) | b)};
        }
        // Black for any system color, whatever its argument.
        if (name == "system-color") return {PropertyValue::rgb(0)};
        if (name == "proportional-column-width") {
            if (count != 1 || !args[0].value.isNumeric()) return fail();
            return {PropertyValue::proportional(args[0].value.number)};
        }
        // The environment may be null; the functions below then fail, while those above still
        // work.
        if (!env) return fail();
        if (name == "from-parent" || name == "inherited-property-value" || name == "merge-property-values")
            return {env->fromParent(propertyName())};
        if (name == "from-nearest-specified-value") return {env->nearestSpecified(propertyName())};
        if (name == "from-table-column") return {env->fromTableColumn(propertyName())};
        if (name == "body-start") return {PropertyValue::length(env->bodyStart())};
        if (name == "label-end") return {PropertyValue::length(env->labelEnd())};
        return fail();
    }
};

}  // namespace

// Gives the points in one unit, with 96 px to the inch: 72 / 96 is 0.75, so 16px is 12pt. Units
// are matched in lower case only, and factor is left unset when the unit is unknown.
bool unitToPoints(std::string_view unit, double& factor)
{
    if (unit == "pt")
        factor = 1;
    else if (unit == "in")
        factor = 72;
    else if (unit == "cm")
        factor = 72 / 2.54;
    else if (unit == "mm")
        factor = 72 / 25.4;
    else if (unit == "pc")
        factor = 12;
    else if (unit == "px")
        factor = 0.75;
    else
        return false;
    return true;
}

// Writes rgb only on success, so a caller must not read it after false.
bool parseColor(std::string_view text, std::uint32_t& rgb)
{
    if (!text.empty() && text[0] == '#') {
        std::string_view hex = text.substr(1);
        if (hex.size() != 3 && hex.size() != 6) return false;
        std::uint32_t value = 0;
        for (char c : hex) {
            if (!isHexDigit(c)) return false;
            std::uint32_t d = isAsciiDigit(c) ? c - '0' : (Core::asciiLower(c) - 'a' + 10);
            value = value * 16 + d;
            // In the short form each digit counts twice: #f80 gives ff, 88, 00, the same as
            // #ff8800.
            if (hex.size() == 3) value = value * 16 + d;
        }
        rgb = value;
        return true;
    }
    // Nearly every keyword reaches here and is no color: one lookup of its lowered form.
    static const NameLookup<std::uint32_t> colors = [] {
        NameLookup<std::uint32_t> t(std::size(kColors));
        for (const NamedColor& named : kColors) t.add(named.name, named.rgb);
        return t;
    }();
    constexpr std::size_t kLongest = 16;  // longer than any color name
    // Must come before the loop below, which copies into a buffer of just this size.
    if (text.size() > kLongest) return false;
    char lowered[kLongest];
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!isAsciiAlpha(text[i])) return false;  // "treat-as-space", "lr-tb": no color
        lowered[i] = Core::asciiLower(text[i]);
    }
    const std::uint32_t* found = colors.find(std::string_view(lowered, text.size()));
    if (!found) return false;
    rgb = *found;
    return true;
}

PropertyValue evaluateExpression(std::string_view text, const EvaluationContext& context)
{
    Parser parser(text, context);
    PropertyValue v = parser.parseAll();
    // The parser resolves percentages only inside operations and functions, so a bare "50%"
    // arrives here unresolved; with a base of 200 it becomes a length of 100, and without one the
    // caller gets the percentage.
    if (v.kind == PropertyValue::Kind::Percent && !std::isnan(context.percentBase))
        return PropertyValue::length(context.percentBase * v.number / 100.0);
    return v;
}

}  // namespace HTML
