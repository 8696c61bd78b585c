#include "render/Lists.h"

#include "reader/FoNames.h"
#include "render/PageGeometry.h"

#include <core/Utf8.h>

#include <string>
#include <string_view>

namespace HTML {

namespace {

bool isRoman(std::string_view text)
{
    if (text.size() > 8) return false;
    for (char c : text)
        if (std::string_view("ivxlcdmIVXLCDM").find(c) == std::string_view::npos) return false;
    return true;
}

// "1.", "12)", "a.", "(b)", "iv." and the like.
bool isOrdinal(std::string_view label)
{
    const std::string_view punctuation = "().[]:";
    while (!label.empty() && punctuation.find(label.front()) != std::string_view::npos) label.remove_prefix(1);
    while (!label.empty() && punctuation.find(label.back()) != std::string_view::npos) label.remove_suffix(1);
    if (label.empty()) return false;
    bool digits = true;
    for (char c : label) digits = digits && c >= '0' && c <= '9';
    if (digits && label.size() <= 6) return true;
    bool letter = label.size() == 1 && ((label[0] >= 'a' && label[0] <= 'z') || (label[0] >= 'A' && label[0] <= 'Z'));
    return letter || isRoman(label);
}

// Whether the label holds a letter of some script: a term ("bash", "${HOME}", "Überblick").
// Bullets, dashes, arrows and dingbats are symbols; so are symbol fonts' private glyphs.
bool hasLetter(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = Core::Utf8::sequenceLength(text, i);
        if (length == 0) return false;  // cut short by the label's text limit
        char32_t c = Core::Utf8::codePointAt(text, i, length);
        i += length;
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
        if (c < 0xC0 || c == 0xD7 || c == 0xF7) continue;  // Latin-1 punctuation and signs, x and ÷
        bool symbol = (c >= 0x2000 && c <= 0x2BFF) ||      // punctuation, arrows, shapes, dingbats
                      (c >= 0x3000 && c <= 0x303F) ||      // CJK punctuation
                      (c >= 0xE000 && c <= 0xF8FF) ||      // private use
                      (c >= 0xFE00 && c <= 0xFE6F) ||      // variation selectors, small forms
                      (c >= 0xFF00 && c <= 0xFF20) || (c >= 0x1F000 && c <= 0x1FAFF);  // emoji, cards
        if (!symbol) return true;
    }
    return false;
}

}  // namespace

Tag listTagOf(pugi::xml_node listBlock, const WholeElements& wholes)
{
    bool ordinals = true, terms = true, anyTerm = false, anyItem = false;
    for (pugi::xml_node met = listBlock.first_child(); met; met = met.next_sibling()) {
        const pugi::xml_node item = wholes.resolve(met);
        if (item.type() != pugi::node_element || localName(item.name()) != "list-item") continue;
        pugi::xml_node label;
        for (pugi::xml_node c = item.first_child(); c && !label; c = c.next_sibling()) {
            const pugi::xml_node child = wholes.resolve(c);
            if (child.type() == pugi::node_element && localName(child.name()) == "list-item-label") label = child;
        }
        std::string text;
        if (label) collectText(label, text, 16, wholes);
        anyItem = true;
        const bool ordinal = isOrdinal(text);
        ordinals = ordinals && ordinal;
        // A term list may leave a term out; an ordinal among words is a word ("iv", "cd").
        const bool word = hasLetter(text);
        terms = terms && (word || text.empty());
        anyTerm = anyTerm || word;
        if (!ordinals && !terms) return Tag::Ul;
    }
    if (anyItem && ordinals) return Tag::Ol;
    return terms && anyTerm ? Tag::Dl : Tag::Ul;
}

}  // namespace HTML
