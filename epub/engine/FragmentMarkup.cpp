/*
 * Builds a fragment's markup in a memory stream through an XML writer. An element taken whole is
 * not serialized at once: takeWhole puts a mark in the stream and keeps the element with the
 * mark's offset and length. text() then copies the stream and writes each element's markup over
 * its mark.
 */
#include "engine/FragmentMarkup.h"

#include <html/HTMLEngine.h>

namespace EPUB::engine {
namespace {

constexpr int kWriterOptions = Core::IO::XmlWriter::EscapeGreaterThan | Core::IO::XmlWriter::SelfCloseEmpty;

}  // namespace

FragmentMarkup::FragmentMarkup()
    : own_(Core::makeObject<Core::IO::MemoryStream>()),
      writer_(Core::makeObject<Core::IO::XmlWriter>(own_.get(), Core::IO::Encoding::UTF8, kWriterOptions))
{
}

FragmentMarkup::FragmentMarkup(std::string_view text) : FragmentMarkup() { own_->write(text.data(), text.size()); }

void FragmentMarkup::takeWhole(Xml::NodeView element)
{
    // Settles the parent's start tag before the offset is read; otherwise its closing ">" would
    // fall inside the mark and text() would drop it.
    writer_->addMarkup({});
    const std::size_t offset = own_->view().size();
    writer_->addMarkup(HTML::wholeElementMark(wholes_.size()));
    marks_.push_back(Mark{offset, own_->view().size() - offset});
    wholes_.push_back(element.element());
}

void FragmentMarkup::copyNode(Xml::NodeView node)
{
    // A comment keeps the text around it apart, as the instruction did; neither is content.
    if (node.isInstructionFor(HTML::kWholeElementTarget))
        writer_->addComment(Core::String());
    else
        node.writeTo(*writer_);
}

std::string FragmentMarkup::text() const
{
    const std::string_view own = own_->view();
    std::string out;
    std::size_t written = 0;
    for (std::size_t i = 0; i < wholes_.size(); ++i) {
        // A mark at offset 10 with length 5 copies up to 10, and the next copy starts at 15.
        out.append(own.data() + written, marks_[i].offset - written);
        written = marks_[i].offset + marks_[i].length;
        wholes_[i].node().appendMarkup(out);
    }
    out.append(own.data() + written, own.size() - written);
    return out;
}

}  // namespace EPUB::engine
