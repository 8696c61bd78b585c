/*
 * Scans a stylesheet once, front to back, without building rules, and notes the line where each
 * kind of construct is first met. step() picks a token by its first character; number() and name()
 * take the tokens that need a closer look. Every path moves on through advance(), by at least one
 * character, which keeps the line count right and ends the loop. lastName_ carries a property's
 * name over to its value.
 */
#include "engine/CssCompatibility.h"

#include <core/AsciiCase.h>

#include <array>
#include <cctype>

namespace EPUB::engine {
namespace {

enum class Construct { Flexbox, Calc, Min, Max, Clamp, ViewportUnit, MediaQuery, Count };

// In the order of Construct, whose values index both this array and firstLine_; a new construct
// needs its name at the same place, before Count.
constexpr std::array<std::string_view, static_cast<std::size_t>(Construct::Count)> kNames = {
    "flexbox", "calc()", "min()", "max()", "clamp()", "viewport units (vw, vh, vmin, vmax)", "@media queries"};

bool isNameChar(char c)
{
    // The cast is needed because isalnum is undefined for negative values. Bytes from 0x80 up are
    // parts of UTF-8 characters, which CSS allows in names.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

// "-webkit-calc" is calc for this purpose.
std::string_view withoutVendorPrefix(std::string_view name)
{
    for (std::string_view prefix : {"-webkit-", "-moz-", "-ms-", "-o-"})
        if (name.substr(0, prefix.size()) == prefix) return name.substr(prefix.size());
    return name;
}

class Scanner {
public:
    explicit Scanner(std::string_view css) : css_(css) {}

    std::vector<std::string> problems()
    {
        while (at_ < css_.size()) step();
        std::vector<std::string> sentences;
        // Sentences come in the order of Construct, not of the stylesheet.
        for (std::size_t kind = 0; kind < kNames.size(); ++kind) {
            if (firstLine_[kind] == 0) continue;
            sentences.push_back("the stylesheet uses " + std::string(kNames[kind]) + " (first on line " +
                                std::to_string(firstLine_[kind]) +
                                "), which Adobe's reading engine rejects; it may ignore the rule or the whole "
                                "stylesheet");
        }
        return sentences;
    }

private:
    void found(Construct kind)
    {
        // Lines count from 1, so 0 can mean that the construct has not been met.
        int& line = firstLine_[static_cast<std::size_t>(kind)];
        if (line == 0) line = line_;
    }

    void advance(std::size_t count)
    {
        // Stops at the end of the text, so callers may pass a count that reaches beyond it. A
        // construct must be recorded before its token is passed.
        for (std::size_t end = std::min(css_.size(), at_ + count); at_ < end; ++at_)
            if (css_[at_] == '\n') ++line_;
    }

    void step()
    {
        const char c = css_[at_];
        if (css_.substr(at_, 2) == "/*") {
            std::size_t close = css_.find("*/", at_ + 2);
            advance(close == std::string_view::npos ? css_.size() : close + 2 - at_);
        } else if (c == '"' || c == '\'') {
            // A backslash takes the next character with it, so an escaped quote does not end the
            // string. An unclosed string ends at its line break, and scanning resumes on the next
            // line.
            std::size_t end = at_ + 1;
            while (end < css_.size() && css_[end] != c && css_[end] != '\n') end += css_[end] == '\\' ? 2 : 1;
            advance(end + 1 - at_);
        } else if (c == '@') {
            std::size_t end = at_ + 1;
            while (end < css_.size() && isNameChar(css_[end])) ++end;
            if (Core::asciiLower(css_.substr(at_ + 1, end - at_ - 1)) == "media") found(Construct::MediaQuery);
            advance(end - at_);
        } else if (c == '#') {
            std::size_t end = at_ + 1;  // a colour or id selector, never a unit
            while (end < css_.size() && isNameChar(css_[end])) ++end;
            advance(end - at_);
        } else if (std::isdigit(static_cast<unsigned char>(c)) ||
                   (c == '.' && at_ + 1 < css_.size() && std::isdigit(static_cast<unsigned char>(css_[at_ + 1])))) {
            number();
        } else if (isNameChar(c)) {
            name();
        } else {
            // A declaration or selector ends here; otherwise a display from an earlier declaration
            // would still count for later words.
            if (c == '{' || c == ';' || c == '}') lastName_.clear();
            advance(1);
        }
    }

    void number()
    {
        std::size_t end = at_;
        while (end < css_.size() && (std::isdigit(static_cast<unsigned char>(css_[end])) || css_[end] == '.')) ++end;
        // The unit is the whole run of name characters: 2.5VW gives "vw" and is found, while 3vwx
        // gives "vwx" and is not.
        std::size_t unitEnd = end;
        while (unitEnd < css_.size() && isNameChar(css_[unitEnd])) ++unitEnd;
        const std::string unit = Core::asciiLower(css_.substr(end, unitEnd - end));
        if (unit == "vw" || unit == "vh" || unit == "vmin" || unit == "vmax") found(Construct::ViewportUnit);
        advance(unitEnd - at_);
    }

    void name()
    {
        std::size_t end = at_;
        while (end < css_.size() && isNameChar(css_[end])) ++end;
        const std::string word = Core::asciiLower(css_.substr(at_, end - at_));
        const std::string_view bare = withoutVendorPrefix(word);
        // Looks past white space for the colon only, so "display : flex" still reads as a
        // property. An opening parenthesis must follow the name directly to make it a function.
        std::size_t next = end;
        while (next < css_.size() && std::isspace(static_cast<unsigned char>(css_[next]))) ++next;
        if (end < css_.size() && css_[end] == '(') {
            if (bare == "calc")
                found(Construct::Calc);
            else if (bare == "min")
                found(Construct::Min);
            else if (bare == "max")
                found(Construct::Max);
            else if (bare == "clamp")
                found(Construct::Clamp);
        } else if (next < css_.size() && css_[next] == ':') {
            // A property name, or a selector's pseudo-class (a:hover): both are harmless
            // unless they name flexbox.
            if (bare == "flex" || bare.substr(0, 5) == "flex-") found(Construct::Flexbox);
            // Kept with its vendor prefix, which is removed when it is compared. In "display:
            // -webkit-box" this stores "display"; the next word is then reduced to "box" and
            // counts as flexbox.
            lastName_ = word;
        } else if (withoutVendorPrefix(lastName_) == "display" &&
                   (bare == "flex" || bare == "inline-flex" || bare == "box" || bare == "flexbox")) {
            found(Construct::Flexbox);
        }
        advance(end - at_);
    }

    std::string_view css_;
    std::size_t at_ = 0;
    int line_ = 1;
    std::string lastName_;  // the property whose value is being read
    std::array<int, kNames.size()> firstLine_{};
};

}  // namespace

std::vector<std::string> adobeCssProblems(std::string_view css) { return Scanner(css).problems(); }

}  // namespace EPUB::engine
