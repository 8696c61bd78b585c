/*
 * Decides which FO ids are sections of an XHTML5 document and writes the attributes that tell a
 * section's kind. The constructor keeps the id locations for that form alone: under another form
 * the pointer is null, no id counts as a target and nothing is appended.
 */
#include "render/Sections.h"

#include "output/HtmlText.h"

#include <utility>

namespace HTML {

namespace {

// Each kind of section the engine names and its DPUB-ARIA role: a kind missing here is
// written as a plain section.
constexpr std::pair<std::string_view, std::string_view> kRoles[] = {
    {"acknowledgments", "doc-acknowledgments"},
    {"afterword", "doc-afterword"},
    {"appendix", "doc-appendix"},
    {"bibliography", "doc-bibliography"},
    {"chapter", "doc-chapter"},
    {"colophon", "doc-colophon"},
    {"conclusion", "doc-conclusion"},
    {"dedication", "doc-dedication"},
    {"epilogue", "doc-epilogue"},
    {"foreword", "doc-foreword"},
    {"glossary", "doc-glossary"},
    {"index", "doc-index"},
    {"introduction", "doc-introduction"},
    {"part", "doc-part"},
    {"preface", "doc-preface"},
    {"prologue", "doc-prologue"},
    {"toc", "doc-toc"},
};

std::string_view roleOf(std::string_view type)
{
    for (const auto& [kind, role] : kRoles)
        if (kind == type) return role;
    return {};
}

}  // namespace

// Only a raw pointer is kept, so the id locations must outlive this object.
Sections::Sections(const HtmlOuptSettings& settings)
    : locations_(settings.form == DocumentForm::Xhtml5 ? settings.idLocations.get() : nullptr),
      chapterId_(settings.chapterId.toUtf8())
{
}

bool Sections::isTarget(std::string_view foId) const
{
    // An empty id is refused before the lookup, so without a chapter id the whole document is no
    // section.
    return locations_ && !foId.empty() && locations_->bookmarkDepth.count(std::string(foId)) != 0;
}

void Sections::appendAttributes(std::string_view foId, std::string& attributes) const
{
    if (!locations_) return;
    auto found = locations_->sectionType.find(std::string(foId));
    if (found == locations_->sectionType.end()) return;
    // The role is looked up before anything is appended, so a kind without one leaves attributes
    // as they were.
    std::string_view role = roleOf(found->second);
    if (role.empty()) return;
    attributes += " epub:type=\"";
    appendEscapedAttribute(attributes, found->second);
    attributes += "\" role=\"";
    attributes += role;
    attributes += '"';
}

}  // namespace HTML
