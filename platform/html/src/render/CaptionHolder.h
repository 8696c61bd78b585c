#pragma once

#include "render/Frame.h"
#include "render/XhtmlWriter.h"

#include <string>

namespace HTML {

struct RenderContext;

// table-caption (6.7.2, 6.7.5): the caption comes before its table in FO but inside it in
// XHTML, so an inline-only caption is written apart and held until its table opens. A
// caption that no table takes becomes a block where the table would have been.
class CaptionHolder {
public:
    explicit CaptionHolder(RenderContext& context);

    // Whether the table-caption being entered is written apart (inline-only, in a
    // table-and-caption, not inside another caption).
    bool takes(const Frame& caption) const;
    void enter(Frame& caption);
    void exit(Frame& caption);
    // The table-and-caption frame whose caption waits, or -1.
    int owner() const { return owner_; }
    // Whether a caption is being written apart.
    bool writing() const { return depth_ > 0; }
    // The waiting caption as the first content of the table just opened, if it is its own.
    void writeIntoTable();
    // The waiting caption in place, as a block (or inline content where only that may stand).
    void flushWaiting();

private:
    RenderContext& c_;
    XhtmlWriter saved_;    // the flow while a caption is written apart
    std::string caption_;  // a finished caption waiting for its table
    std::string content_;  // the same without its caption element
    std::string id_;       // and its id
    int depth_ = 0;
    int owner_ = -1;
};

}  // namespace HTML
