#pragma once

#include <core/SmartPtr.h>
#include <core/io/MemoryStream.h>
#include <core/io/XmlWriter.h>
#include <xml/Dom.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace EPUB::engine {

// A chapter fragment's markup as the cut leaves it: the cut writes the elements it opens and
// closes itself, and names the elements it takes whole, each with a mark where it goes. The
// renderer reads those from the tree: so on any thread, while the tree lives and nobody
// edits it.
class FragmentMarkup {
public:
    FragmentMarkup();
    // Text that is markup already, taken as it is.
    explicit FragmentMarkup(std::string_view text);
    FragmentMarkup(const FragmentMarkup&) = delete;
    FragmentMarkup& operator=(const FragmentMarkup&) = delete;
    FragmentMarkup(FragmentMarkup&&) = default;
    FragmentMarkup& operator=(FragmentMarkup&&) = default;

    // Writes the cut's own markup (EscapeGreaterThan | SelfCloseEmpty).
    Core::IO::XmlWriter& writer() { return *writer_; }
    // The element, whole, goes where the writer stands: its parent's start tag is closed now,
    // as writing the element through the writer would close it.
    void takeWhole(Xml::NodeView element);
    // Writes a node that is not an element (text, a comment, a processing instruction) as
    // it is; an instruction that could be taken for a mark becomes an empty comment.
    void copyNode(Xml::NodeView node);

    // The cut's own markup, with HTML::wholeElementMark(i) where wholes()[i] goes.
    std::string_view markup() const { return own_->view(); }
    // The elements taken whole, in the order of their marks.
    const std::vector<Xml::ElementView>& wholes() const { return wholes_; }

    // The markup with every element taken whole written in its place.
    std::string text() const;

private:
    Core::SmartPtr<Core::IO::MemoryStream> own_;
    Core::SmartPtr<Core::IO::XmlWriter> writer_;
    std::vector<Xml::ElementView> wholes_;
    struct Mark {
        std::size_t offset, length;  // in the cut's own markup
    };
    std::vector<Mark> marks_;
};

}  // namespace EPUB::engine
