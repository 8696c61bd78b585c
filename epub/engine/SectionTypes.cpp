#include "engine/SectionTypes.h"

#include <core/XmlSpace.h>

#include <cctype>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace EPUB::engine {

namespace {

// Lower case, a no-break space as a space: DocBook writes "Chapter&#160;1.".
std::string lowered(std::string_view text)
{
    std::string out;
    text = Core::trimXmlSpace(text);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.substr(i, 2) == "\xC2\xA0") {
            out += ' ';
            ++i;
        } else {
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
        }
    }
    return out;
}

bool isLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

// Whether the title is `word`, maybe with a remark after it ("Glossary (draft)",
// "Index-Draft"), but not a longer title that begins with it ("Introduction to Linux").
bool isOnly(std::string_view title, std::string_view word)
{
    if (!title.starts_with(word)) return false;
    std::string_view rest = title.substr(word.size());
    if (rest.empty()) return true;
    if (isLetter(rest.front())) return false;
    rest = Core::trimXmlSpace(rest);
    return rest.empty() || !isLetter(rest.front());
}

// Whether the title is `word` and a number or letter: "Chapter 3. Files", "Appendix B".
bool isNumbered(std::string_view title, std::string_view word)
{
    if (!title.starts_with(word) || title.size() <= word.size() || title[word.size()] != ' ') return false;
    std::string_view rest = Core::trimXmlSpace(title.substr(word.size()));
    // DocBook may write the word twice, once from the label and once from the title: "Part Part 1.".
    if (rest.starts_with(word) && rest.size() > word.size() && rest[word.size()] == ' ')
        rest = Core::trimXmlSpace(rest.substr(word.size()));
    std::size_t length = 0;
    while (length < rest.size() && std::isalnum(static_cast<unsigned char>(rest[length]))) ++length;
    if (length == 0 || (length < rest.size() && rest[length] != '.' && rest[length] != ' ' && rest[length] != ':'))
        return false;
    // A letter for appendices, or a number (arabic or roman).
    std::string_view label = rest.substr(0, length);
    bool digits = label.find_first_not_of("0123456789") == std::string_view::npos;
    bool roman = label.find_first_not_of("ivxlc") == std::string_view::npos;
    return digits || roman || length == 1;
}

// Front and back matter named by its title alone.
constexpr std::pair<std::string_view, std::string_view> kTitles[] = {
    {"preface", "preface"},
    {"foreword", "foreword"},
    {"introduction", "introduction"},
    {"prologue", "prologue"},
    {"epilogue", "epilogue"},
    {"afterword", "afterword"},
    {"conclusion", "conclusion"},
    {"acknowledgments", "acknowledgments"},
    {"acknowledgements", "acknowledgments"},
    {"dedication", "dedication"},
    {"colophon", "colophon"},
    {"glossary", "glossary"},
    {"bibliography", "bibliography"},
    {"index", "index"},
    {"table of contents", "toc"},
    {"contents", "toc"},
};

// The ids DocBook authors and stylesheets give front and back matter.
constexpr std::pair<std::string_view, std::string_view> kIds[] = {
    {"preface", "preface"},
    {"foreword", "foreword"},
    {"dedication", "dedication"},
    {"colophon", "colophon"},
    {"glossary", "glossary"},
    {"bibliography", "bibliography"},
    {"biblio", "bibliography"},
    {"acknowledgments", "acknowledgments"},
    {"acknowledgements", "acknowledgments"},
};

std::string_view typeOf(const NavigationEntry& entry, std::string_view parentType)
{
    const std::string title = lowered(entry.label);
    if (entry.depth == 2) return parentType == "part" && isNumbered(title, "chapter") ? "chapter" : "";
    if (entry.depth != 1) return {};
    if (isNumbered(title, "chapter")) return "chapter";
    if (isNumbered(title, "appendix")) return "appendix";
    if (isNumbered(title, "part")) return "part";
    for (const auto& [name, type] : kTitles)
        if (isOnly(title, name)) return type;
    const std::string id = lowered(entry.destination);
    if (id.starts_with("toc...")) return "toc";  // DocBook's table of contents
    for (const auto& [name, type] : kIds)
        if (id == name) return type;
    return {};
}

}  // namespace

std::unordered_map<std::string, std::string> sectionTypes(const NavigationTree& bookmarks)
{
    std::unordered_map<std::string, std::string> types;
    std::vector<std::string_view> open;  // the types of the entries above, by depth
    std::unordered_set<std::string_view> seen;
    for (const NavigationEntry& entry : bookmarks) {
        if (entry.depth < 1) continue;
        open.resize(static_cast<std::size_t>(entry.depth - 1));
        std::string_view parent = open.empty() ? std::string_view() : open.back();
        std::string_view type = typeOf(entry, parent);
        open.push_back(type);
        if (entry.destination.empty() || !seen.insert(entry.destination).second) continue;
        if (!type.empty()) types.emplace(entry.destination, std::string(type));
    }
    return types;
}

}  // namespace EPUB::engine
