#include "engine/FragmentMarkup.h"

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
    writer_->addMarkup({});
    wholes_.push_back(Whole{own_->view().size(), element});
}

void FragmentMarkup::writeTo(Core::IO::MemoryStream& out) const
{
    const std::string_view own = own_->view();
    std::size_t written = 0;
    std::string element;  // one buffer for all: most elements are small
    for (const Whole& whole : wholes_) {
        out.write(own.data() + written, whole.offset - written);
        written = whole.offset;
        element.clear();
        whole.element.appendMarkup(element);
        out.write(element.data(), element.size());
    }
    out.write(own.data() + written, own.size() - written);
}

std::string FragmentMarkup::text() const
{
    Core::IO::MemoryStream out;
    writeTo(out);
    return std::string(out.view());
}

}  // namespace EPUB::engine
