#pragma once

#include "output/StyleSheet.h"
#include "properties/PropertyResolver.h"
#include "reader/WholeElements.h"
#include "render/BlockWriter.h"
#include "render/CaptionHolder.h"
#include "render/ClassMemo.h"
#include "render/CssMapping.h"
#include "render/FootnoteCollector.h"
#include "render/Frame.h"
#include "render/HeadingOutline.h"
#include "render/IdRegistry.h"
#include "render/InlineWriter.h"
#include "render/LinkResolver.h"
#include "render/RenderMemos.h"
#include "render/Sections.h"
#include "render/TableBuilder.h"
#include "render/XhtmlWriter.h"

#include <html/HTMLEngine.h>

#include <pugixml.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace HTML {

// How an element's space-before meets what came before it (4.3.1), for its CSS.
struct SpaceBefore {
    bool discard = false;  // conditional, at the start of a reference area or page
    double points = -1;    // resolved against the preceding space-after, or -1
};

// Values for classOf other than the resolver's top: a cell's, with its column's merged in,
// or an enclosing element's (a term list's item, whose box its dd takes).
struct MergedValues {
    const ComputedValues* values = nullptr;
    std::uint64_t merged = 0;  // as TableBuilder::placedColumn gives it, or those values' content number
};

// What the builders of one output document share: the open frames, the writer, the
// resolved properties, the style sheet and the ids. Each builder keeps its own state to
// itself and reaches the others through here.
struct RenderContext {
    // `memos` may have served documents before this one; this one uses them alone.
    RenderContext(pugi::xml_node root, const HtmlOuptSettings& settings, const WholeElements& wholes,
                  RenderMemos& memos);

    // The entered element's attribute (empty when it has none).
    std::string_view ownAttribute(std::string_view name) const;
    // The class of the frame's element: its declarations measured against its XHTML
    // parent (the closest block-level one for a block), from `own` or the top values.
    std::size_t classOf(int frame, bool blockLevel, CssRole role, const MergedValues& own = {}, SpaceBefore space = {},
                        bool breakBefore = false);
    // A start or end indent of the box in `frame` as the screen gets it: less the shared
    // indent when the box stands in the flow's reference area, never negative, and capped so
    // that no nesting leaves a phone's column less than about two thirds of its width.
    double screenIndent(int frame, double indent, bool start) const;

    const HtmlOuptSettings& settings;
    // Every walk below an element resolves each child it meets through this.
    const WholeElements& wholes;
    FrameStack frames;
    XhtmlWriter out{frames, settings.form};
    PropertyResolver resolver;
    StyleSheet styles;
    IdRegistry ids;
    ComputedValues bodyValues;      // the flow's values, which the body's CSS states
    std::uint64_t bodyContent = 0;  // their content number (PropertyResolver::contentAt)
    // The indents the current flow's body text shares (points): print's margin inside the
    // page, which a screen has no room for. Boxes in the flow's own reference area measure
    // their indents from them.
    double sharedStartIndent = 0, sharedEndIndent = 0;
    std::vector<Attribute> attributes;  // the entered element's
    std::string declarations;           // reused scratch

    BlockWriter blocks{*this};
    InlineWriter inlines{*this};
    TableBuilder tables{*this};
    FootnoteCollector footnotes{*this};
    CaptionHolder captions{*this};
    LinkResolver links{settings, ids.documentIds()};
    HeadingOutline headings{settings};
    Sections sections{settings};

private:
    int cssParent(int frame, bool blockLevel) const;

    ClassMemo& classes_;
};

}  // namespace HTML
