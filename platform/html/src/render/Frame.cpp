/*
 * Sorts FO kinds into the roles the renderer works by and readies a reused frame for the next
 * element. A frame's role is settled once, in reset, from its kind alone.
 */
#include "render/Frame.h"

namespace HTML {

bool isBlockLevel(FoKind kind)
{
    switch (kind) {
    case FoKind::Block:
    case FoKind::BlockContainer:
    case FoKind::ListBlock:
    case FoKind::ListItem:
    case FoKind::ListItemLabel:
    case FoKind::ListItemBody:
    case FoKind::TableAndCaption:
    case FoKind::TableCaption:
    case FoKind::Table:
    case FoKind::TableHeader:
    case FoKind::TableFooter:
    case FoKind::TableBody:
    case FoKind::TableRow:
    case FoKind::TableCell:
    case FoKind::Float:
    case FoKind::InlineContainer:
    case FoKind::FootnoteBody:
        return true;
    default:
        return false;
    }
}

Role roleOf(FoKind kind)
{
    // Block-level kinds are settled first, so the switch below lists only the others. A
    // FootnoteBody thus comes out as Block, while the Footnote around it is Inline.
    if (isBlockLevel(kind)) return Role::Block;
    switch (kind) {
    case FoKind::Inline:
    case FoKind::Wrapper:
    case FoKind::BasicLink:
    case FoKind::BidiOverride:
    case FoKind::Footnote:
        return Role::Inline;
    case FoKind::Character:
    case FoKind::ExternalGraphic:
    case FoKind::InstreamForeignObject:
    case FoKind::Leader:
    case FoKind::TableColumn:
        return Role::Leaf;
    default:
        // Any kind not named above ends up Transparent; Skip is never returned here.
        return Role::Transparent;
    }
}

void Frame::reset(pugi::xml_node entered, FoKind enteredKind, const ElementFacts& facts)
{
    node = entered;
    kind = enteredKind;
    role = roleOf(enteredKind);
    tag = Tag::Div;
    element = false;
    containsBlock = facts.holdsBlock;
    textLength = facts.textLength;
    blockDepth = facts.blockDepth;
    holdsUrl = facts.holdsUrl;
    link = false;
    shown = false;
    pageCitation = false;
    classId = 0;
    // -1 marks a frame with no open element, since 0 is a valid index in the writer's open
    // elements.
    open = -1;
    id.clear();
    href.clear();
    startOffset = contentOffset = 0;
    childStartIndent = childEndIndent = 0;
    table = -1;
    footnote = -1;
    footnoteMarker = false;
    rightToLeft = false;
    afterInline = false;
    markerId.clear();
    language.clear();
}

}  // namespace HTML
