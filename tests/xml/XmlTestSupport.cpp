/*
 * Turns bytes into a DOM tree, and trees or node lists back into strings that a test can compare.
 * The pointer from rootOf leads into the parser's document, so the parser from parse must outlive
 * it.
 */
#include "XmlTestSupport.h"

#include <core/io/MemoryStream.h>
#include <core/io/XmlWriter.h>

#include <gtest/gtest.h>

namespace XmlTest {

Core::SmartPtr<Xml::DomParser> parse(std::string_view bytes)
{
    auto parser = Core::makeObject<Xml::DomParser>();
    parser->parseMemory(bytes);
    return parser;
}

std::string written(const Xml::Node& node)
{
    auto stream = Core::makeObject<Core::IO::MemoryStream>();
    auto writer = Core::makeObject<Core::IO::XmlWriter>(stream.get(), Core::IO::Encoding::UTF8, 6);
    // The node may leave elements open on the writer; the loop below closes them before the stream
    // is read.
    node.writeTo(writer);
    while (writer->openElements() > 0) writer->endElement();
    return std::string(stream->view());
}

std::string writtenDocument(Xml::XmlDocument& document)
{
    auto stream = Core::makeObject<Core::IO::MemoryStream>();
    document.writeToStream(stream, "UTF-8");
    return std::string(stream->view());
}

Xml::Element* rootOf(const Core::SmartPtr<Xml::DomParser>& parser)
{
    Xml::Element* root = parser->getDocument()->getRootNode();
    // A null root is recorded as a failure but still returned.
    EXPECT_NE(root, nullptr);
    return root;
}

std::string names(const Xml::NodeList& nodes)
{
    std::string out;
    for (const Xml::Node* node : nodes) {
        if (!out.empty()) out += ' ';
        out += node->is_text() ? std::string("#text") : std::string(node->qualifiedNameUtf8());
    }
    return out;
}

std::string caseName(std::string_view label)
{
    std::string name;
    for (char c : label) {
        // Works byte by byte: "ü" in UTF-8 gives two underscores.
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        name += plain ? c : '_';
    }
    return name;
}

}  // namespace XmlTest
