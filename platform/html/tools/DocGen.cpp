// fo2epub_docgen: writes docs/supported-fo.md to standard output, from the renderer's own
// tables (properties, shorthands, object classification) and from what the renderer
// writes for small examples. Fails, naming what is missing, when the descriptions here no
// longer cover the tables.
#include "Notes.h"
#include "RenderProbe.h"

#include "properties/PropertyTable.h"
#include "properties/Shorthands.h"
#include "reader/FoNames.h"
#include "render/FoIterator.h"

#include <pugixml.hpp>

#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using HTML::FoKind;
using HTML::PropertyId;

std::vector<std::string> problems;

void problem(std::string text) { problems.push_back(std::move(text)); }

FoKind classifyName(std::string_view name)
{
    pugi::xml_document d;
    pugi::xml_node e = d.append_child(("fo:" + std::string(name)).c_str());
    e.append_attribute("xmlns:fo") = HTML::kFoNamespace.data();
    return HTML::classify(e);
}

std::string cell(std::string_view text)
{
    std::string out;
    for (char c : text) {
        if (c == '|') out += '\\';
        out += c;
    }
    return out;
}

std::string code(std::string_view text) { return "`" + cell(text) + "`"; }

// The top-level elements of an XML fragment, one a line.
std::string lines(std::string_view fragment)
{
    // The fo prefix is declared on the wrapper, so that it is implied, as in a real document.
    static constexpr std::string_view kDeclaration = " xmlns:fo=\"http://www.w3.org/1999/XSL/Format\"";
    pugi::xml_document d;
    std::string wrapped = "<w" + std::string(kDeclaration) + ">" + std::string(fragment) + "</w>";
    if (!d.load_buffer(wrapped.data(), wrapped.size())) return std::string(fragment) + "\n";
    std::ostringstream out;
    for (pugi::xml_node c = d.first_child().first_child(); c; c = c.next_sibling()) {
        c.print(out, "", pugi::format_raw);
        out << '\n';
    }
    std::string text = out.str();
    for (std::size_t at; (at = text.find(kDeclaration)) != std::string::npos;) text.erase(at, kDeclaration.size());
    return text;
}

std::string_view percentBase(HTML::PercentBase base)
{
    switch (base) {
    case HTML::PercentBase::None:
        return "";
    case HTML::PercentBase::ParentFontSize:
        return "parent's font-size";
    case HTML::PercentBase::OwnFontSize:
        return "font-size";
    case HTML::PercentBase::ReferenceWidth:
        return "containing width";
    case HTML::PercentBase::ReferenceShare:
        return "containing width, kept as a share";
    case HTML::PercentBase::LineHeight:
        return "line-height";
    }
    return "";
}

std::string_view valueType(HTML::ValueType type)
{
    using T = HTML::ValueType;
    switch (type) {
    case T::Any:
        return "as written";
    case T::Text:
        return "text";
    case T::FontSize:
        return "length, size keyword";
    case T::Weight:
        return "100-900, keyword";
    case T::LineHeight:
        return "normal, number, length";
    case T::Color:
        return "color";
    case T::NormalOrLength:
        return "normal, length";
    case T::Length:
        return "length";
    case T::Margin:
        return "length, auto";
    case T::BorderWidth:
        return "length, thin, medium, thick";
    case T::Integer:
        return "integer >= 0";
    case T::Precedence:
        return "integer, force";
    }
    return "";
}

std::string withAttribute(std::string_view context, std::string_view attribute)
{
    std::string out(context);
    std::size_t at = out.find('@');
    if (at == std::string::npos) return out;
    out.replace(at, 1, attribute);
    // No stray space where the attribute was left out.
    if (attribute.empty() && at > 0 && out[at - 1] == ' ') out.erase(at - 1, 1);
    return out;
}

void objects(std::ostream& out)
{
    out << "## Formatting objects\n\n"
           "\"Read\" says whether the renderer reads the object's content as part of the book.\n\n"
           "| Object | Read | Becomes |\n|---|---|---|\n";
    std::set<int> reached;
    std::map<std::string_view, FoKind> kindOf;
    for (const docgen::ObjectName& n : docgen::objectNames()) {
        FoKind kind = classifyName(n.name);
        kindOf[n.name] = kind;
        reached.insert(static_cast<int>(kind));
        if (!n.onlyInside.empty() && kind != FoKind::UnknownFo)
            problem("fo:" + std::string(n.name) +
                    " is now classified: describe it by its kind, not as inside fo:" + std::string(n.onlyInside));
        if (n.onlyInside.empty() && kind == FoKind::UnknownFo)
            problem("fo:" + std::string(n.name) + " is not classified: give the object it occurs in");
    }
    for (const docgen::ObjectName& n : docgen::objectNames()) {
        if (!n.onlyInside.empty()) {
            FoKind container = kindOf[n.onlyInside];
            if (HTML::isReadingContent(container))
                problem("fo:" + std::string(n.onlyInside) + " is read now, so fo:" + std::string(n.name) +
                        " needs a kind");
            out << "| " << code("fo:" + std::string(n.name)) << " | no | Nothing: it occurs only inside "
                << code("fo:" + std::string(n.onlyInside)) << ". |\n";
            continue;
        }
        FoKind kind = kindOf[n.name];
        out << "| " << code("fo:" + std::string(n.name)) << " | " << (HTML::isReadingContent(kind) ? "yes" : "no")
            << " | " << cell(docgen::objectNote(kind).becomes) << " |\n";
    }
    out << "| any other `fo:` name | yes | " << cell(docgen::objectNote(FoKind::UnknownFo).becomes) << " |\n"
        << "| elements of other namespaces | no | " << cell(docgen::objectNote(FoKind::NotFo).becomes) << " |\n\n";

    // Kinds are numbered from NotFo on; the first without a note is past the last kind.
    for (int k = 0; k < 256 && !docgen::objectNote(static_cast<FoKind>(k)).becomes.empty(); ++k) {
        if (static_cast<FoKind>(k) != FoKind::NotFo && !reached.count(k))
            problem("object kind " + std::to_string(k) + " has no fo: name in objectNames()");
    }

    out << "### Examples\n\n"
           "What the renderer writes for each snippet (inside a one-page document), with the class rules of its "
           "style sheet written in as `style` attributes.\n\n";
    std::set<int> shown;
    auto example = [&](std::string_view label, FoKind kind) {
        docgen::ObjectNote note = docgen::objectNote(kind);
        if (note.example.empty() || !shown.insert(static_cast<int>(kind)).second) return;
        docgen::Rendering r = docgen::render(note.example, note.beforeFlow);
        out << "#### " << label << "\n\n```xml\n"
            << lines(note.example) << "```\n\nbecomes\n\n```html\n"
            << lines(r.body) << "```\n\n";
    };
    for (const docgen::ObjectName& n : docgen::objectNames())
        if (n.onlyInside.empty()) example(code("fo:" + std::string(n.name)), kindOf[n.name]);
    example("Any other `fo:` name", FoKind::UnknownFo);
    example("Elements of other namespaces", FoKind::NotFo);
}

// Which properties each shorthand sets, by expanding it.
std::map<PropertyId, std::vector<std::string_view>> shorthands(std::ostream& out)
{
    std::map<PropertyId, std::vector<std::string_view>> setBy;
    std::map<std::string_view, std::set<PropertyId>> sets;
    std::vector<std::string_view> order;
    std::set<std::size_t> reached;
    for (const docgen::ShorthandProbe& probe : docgen::shorthandProbes()) {
        std::optional<HTML::ShorthandId> id = HTML::shorthandByName(probe.name);
        if (!id) {
            problem("shorthand " + std::string(probe.name) + " is no longer expanded");
            continue;
        }
        reached.insert(static_cast<std::size_t>(*id));
        std::array<std::string_view, HTML::kShorthandCount> texts{};
        texts[static_cast<std::size_t>(*id)] = probe.value;
        HTML::ShorthandValues values{};
        HTML::expandShorthands(texts, values);
        if (!sets.count(probe.name)) order.push_back(probe.name);
        std::set<PropertyId>& mine = sets[probe.name];
        for (std::size_t i = 0; i < HTML::kPropertyCount; ++i)
            if (!values[i].empty()) mine.insert(static_cast<PropertyId>(i));
    }
    for (std::size_t i = 0; i < HTML::kShorthandCount; ++i)
        if (!reached.count(i)) problem("shorthand number " + std::to_string(i) + " has no probe in shorthandProbes()");

    out << "## Shorthands\n\nEach is expanded into the properties it sets (a more specific one, such as "
           "`border-top`, wins over `border`); those are mapped as above.\n\n| Shorthand | Sets |\n|---|---|\n";
    for (std::string_view name : order) {
        out << "| " << code(name) << " | ";
        bool first = true;
        for (PropertyId p : sets[name]) {
            out << (first ? "" : ", ") << code(HTML::propertyInfo(p).name);
            first = false;
            setBy[p].push_back(name);
        }
        out << " |\n";
    }
    out << "\n";
    return setBy;
}

// The declarations and attributes the property adds, and those it replaces.
std::string difference(const docgen::Rendering& with, const docgen::Rendering& without)
{
    std::multiset<std::string> added(with.facts.begin(), with.facts.end());
    std::vector<std::string> removed;
    for (const std::string& f : without.facts) {
        auto it = added.find(f);
        if (it != added.end())
            added.erase(it);
        else
            removed.push_back(f);
    }
    auto join = [](const std::vector<std::string>& facts) {
        std::string text;
        for (const std::string& f : facts) text += (text.empty() ? "" : "; ") + f;
        return text;
    };
    std::vector<std::string> ordered;
    std::set<std::string> written;
    for (const std::string& f : with.facts)
        if (added.count(f) && written.insert(f).second) ordered.push_back(f);
    if (ordered.empty() && removed.empty()) return {};
    std::string text = ordered.empty() ? "nothing" : code(join(ordered));
    if (!removed.empty()) text += " (was " + code(join(removed)) + ")";
    return text;
}

void properties(std::ostream& out, const std::map<PropertyId, std::vector<std::string_view>>& setBy)
{
    std::map<std::string_view, const docgen::PropertyNote*> notes;
    for (const docgen::PropertyNote& n : docgen::propertyNotes()) {
        if (!notes.emplace(n.name, &n).second) problem("property " + std::string(n.name) + " is described twice");
        if (!HTML::propertyByName(n.name))
            problem("property " + std::string(n.name) + " is described but not in the property table");
    }
    out << "## Properties\n\n"
           "The property table: every property the renderer resolves, with inheritance, initial value and what "
           "a percentage refers to. Inherited CSS is written only where it differs from the parent element's; "
           "the other properties where they are not initial. Lengths become em of the element's font size, so "
           "that the book scales with the reader's text size. The example adds `name=\"value\"` to a small "
           "snippet and shows what changes in the XHTML.\n\n"
           "A value that is not of the property's type is ignored, so that the inherited or initial value stays.\n\n"
           "| Property | Inherited | Initial | Value | % of | Set by | Becomes | Example |\n"
           "|---|---|---|---|---|---|---|---|\n";
    std::vector<std::pair<std::string, std::pair<std::string, std::string>>> markup;
    for (std::size_t i = 0; i < HTML::kPropertyCount; ++i) {
        const HTML::PropertyInfo& info = HTML::propertyInfo(static_cast<PropertyId>(i));
        auto found = notes.find(info.name);
        if (found == notes.end()) {
            problem("property " + std::string(info.name) + " is in the property table but not in propertyNotes()");
            continue;
        }
        const docgen::PropertyNote& note = *found->second;
        std::string becomes;
        if (info.lrTbCorresponding != PropertyId::Count) {
            PropertyId rtl = info.rlTbCorresponding;
            becomes = "Corresponds to " + code(HTML::propertyInfo(info.lrTbCorresponding).name) + " in lr-tb";
            if (rtl != info.lrTbCorresponding) becomes += ", " + code(HTML::propertyInfo(rtl).name) + " in rl-tb";
            becomes += info.mirrorsCorresponding ? ", and takes its value. " : ". ";
        }
        becomes += cell(note.becomes);
        std::string sets;
        if (auto s = setBy.find(info.id); s != setBy.end()) {
            std::set<std::string_view> unique(s->second.begin(), s->second.end());
            for (std::string_view name : unique) {
                if (!sets.empty()) sets += ", ";
                sets += code(name);
            }
        }
        std::string example;
        if (!note.sample.empty()) {
            // A block after a block, so that a space-before is not at the start of the file.
            std::string context(note.context.empty() ? "<fo:block>Before</fo:block><fo:block @>Text</fo:block>"
                                                     : note.context);
            std::string attribute = std::string(info.name) + "=\"" + std::string(note.sample) + "\"";
            std::string withFo = withAttribute(context, attribute), withoutFo = withAttribute(context, "");
            docgen::Rendering with = docgen::render(withFo), without = docgen::render(withoutFo);
            std::string diff = difference(with, without);
            if (!diff.empty()) {
                example = code(attribute) + " → " + diff;
            } else if (with.body != without.body) {
                example = code(attribute) + ": [markup](#" + std::string(info.name) + ")";
                markup.push_back({std::string(info.name), {withFo, with.body}});
            } else {
                problem("property " + std::string(info.name) + ": " + attribute +
                        " changes nothing in its example; fix the note (no sample if it has no effect)");
            }
        }
        out << "| " << code(info.name) << " | " << (info.inherited ? "yes" : "no") << " | " << code(info.initial)
            << " | " << valueType(info.type) << " | " << percentBase(info.percentBase) << " | " << sets << " | "
            << becomes << " | " << example << " |\n";
    }
    out << "\nAttributes outside this table are not mapped. Of page geometry, only `page-width` and the side "
           "margins count: they set the width that percentages are measured against.\n\n";
    if (!markup.empty()) {
        out << "### Properties that change the markup\n\n";
        for (const auto& [name, pair] : markup) {
            out << "<a id=\"" << name << "\"></a>\n#### `" << name << "`\n\n```xml\n"
                << lines(pair.first) << "```\n\nbecomes\n\n```html\n"
                << lines(pair.second) << "```\n\n";
        }
    }
}

}  // namespace

int main()
{
    std::ostringstream out;
    out << "# Supported XSL-FO\n\n"
           "What the renderer (`platform/html`) makes of each XSL-FO formatting object and property. This file "
           "is generated from the renderer's own tables and from what it writes for the examples; do not edit "
           "it. To regenerate it after a change to the renderer:\n\n"
           "```sh\ncmake --build build --target fo2epub_docgen && build/platform/html/tools/fo2epub_docgen > "
           "docs/supported-fo.md\n```\n\n"
           "The test `docs.supported_fo_up_to_date` fails while this file is stale.\n\n"
           "An e-book reflows, so nothing is laid out into pages: the structure becomes XHTML 1.1 and the "
           "properties CSS 2.1, and what only makes sense on a page is left out.\n\n";
    objects(out);
    std::ostringstream propertyText;
    auto setBy = shorthands(propertyText);
    std::ostringstream tableText;
    properties(tableText, setBy);
    out << tableText.str() << propertyText.str();
    if (!problems.empty()) {
        for (const std::string& p : problems) std::cerr << "fo2epub_docgen: " << p << "\n";
        std::cerr << "fo2epub_docgen: the descriptions in platform/html/tools no longer match the renderer's tables\n";
        return 1;
    }
    std::string text = out.str();
    while (text.size() >= 2 && text[text.size() - 1] == '\n' && text[text.size() - 2] == '\n') text.pop_back();
    std::cout << text;
    return 0;
}
