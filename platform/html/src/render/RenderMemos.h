#pragma once

#include "properties/ResolverCaching.h"
#include "render/ClassMemo.h"

namespace HTML {

// What a renderer keeps for the documents after its own when a caller renders many in turn
// (HTML::RenderSession): the values of repeated elements and the declarations of their
// classes.
struct RenderMemos {
    // `manyDocuments` false: the memos of one document's renderer.
    explicit RenderMemos(bool manyDocuments) : values(manyDocuments) {}
    ValuesMemo values;
    ClassMemo classes;
};

}  // namespace HTML
