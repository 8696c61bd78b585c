#include "render/Lists.h"

#include "render/PageGeometry.h"

#include <string>
#include <string_view>

namespace HTML {

namespace {

std::string_view localName(const char* name)
{
    std::string_view n(name);
    std::size_t colon = n.find(':');
    return colon == std::string_view::npos ? n : n.substr(colon + 1);
}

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

}  // namespace

Tag listTagOf(pugi::xml_node listBlock)
{
    bool anyItem = false;
    for (pugi::xml_node item = listBlock.first_child(); item; item = item.next_sibling()) {
        if (item.type() != pugi::node_element || localName(item.name()) != "list-item") continue;
        pugi::xml_node label;
        for (pugi::xml_node c = item.first_child(); c && !label; c = c.next_sibling())
            if (c.type() == pugi::node_element && localName(c.name()) == "list-item-label") label = c;
        std::string text;
        if (label) collectText(label, text, 16);
        if (!isOrdinal(text)) return Tag::Ul;
        anyItem = true;
    }
    return anyItem ? Tag::Ol : Tag::Ul;
}

}  // namespace HTML
