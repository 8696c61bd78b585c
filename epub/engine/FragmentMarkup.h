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
// closes itself, and names the elements it takes whole, with the place each goes. Those are
// serialised only when the text is asked for, by reading the tree: so on any thread, while
// the tree lives and nobody edits it.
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

    // Appends the markup with every element taken whole written in its place.
    void writeTo(Core::IO::MemoryStream& out) const;
    std::string text() const;

private:
    struct Whole {
        std::size_t offset;  // in the cut's own markup
        Xml::NodeView element;
    };
    Core::SmartPtr<Core::IO::MemoryStream> own_;
    Core::SmartPtr<Core::IO::XmlWriter> writer_;
    std::vector<Whole> wholes_;
};

}  // namespace EPUB::engine
