/*
 * Builds small FO documents from text and reads the words back out of documents and fragments. The
 * builders nest: bookmarks and page-sequences are made as strings and handed to foBook, whose
 * result can go to ParsedFo or flowWords. Word reading uses pugixml rather than the Xml parser
 * behind ParsedFo, which gives tests a second opinion on the same text.
 */
#include "FoFixture.h"

#include <pugixml.hpp>

#include <gtest/gtest.h>

#include <sstream>

namespace EPUB::engine::testing {
namespace {

// Splits at whitespace, so line breaks and indentation make no difference. Each text node is split
// on its own: "ab<i>c</i>" gives "ab" and "c", not "abc".
void addWords(std::string_view text, std::vector<std::string>& words)
{
    std::istringstream stream{std::string(text)};
    for (std::string word; stream >> word;) words.push_back(word);
}

// "fo:flow" gives "flow", and a name without a colon is returned whole. The view points into the
// node's document and must not outlive it.
std::string_view localName(const pugi::xml_node& node)
{
    std::string_view name = node.name();
    std::size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Walks in document order without recursion, so deep nesting costs no call stack. After a leaf it
// climbs until a node has a next sibling, and it stops on reaching top, so it never strays into
// top's own siblings.
void collectWords(const pugi::xml_node& top, std::vector<std::string>& words)
{
    for (pugi::xml_node node = top.first_child(); node;) {
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) addWords(node.value(), words);
        // Markers only feed static content; they are no reading content.
        bool marker = localName(node) == "marker";
        // A marker is not entered, but the walk goes on with what follows it.
        if (node.first_child() && !marker) {
            node = node.first_child();
            continue;
        }
        while (node && node != top && !node.next_sibling()) node = node.parent();
        if (!node || node == top) break;
        node = node.next_sibling();
    }
}

}  // namespace

// The root is a raw pointer into the parser's document, so use it only while this object lives.
ParsedFo::ParsedFo(std::string_view fo) : parser_(Core::makeObject<Xml::DomParser>())
{
    parser_->parseMemory(fo);
    root_ = parser_->getDocument()->getRootNode();
}

// The parts are inserted unescaped and must already be well-formed. With no bookmarks the
// bookmark-tree element is left out altogether rather than written empty.
std::string foBook(std::string_view bookmarks, std::string_view pageSequences, std::string_view rootAttributes)
{
    std::string fo = "<fo:root xmlns:fo=\"http://www.w3.org/1999/XSL/Format\"";
    if (!rootAttributes.empty()) fo += " " + std::string(rootAttributes);
    fo += "><fo:layout-master-set><fo:simple-page-master master-name=\"p\"><fo:region-body/>"
          "</fo:simple-page-master></fo:layout-master-set>";
    if (!bookmarks.empty()) fo += "<fo:bookmark-tree>" + std::string(bookmarks) + "</fo:bookmark-tree>";
    fo += pageSequences;
    fo += "</fo:root>";
    return fo;
}

// The header words lie outside the flow, so flowWords does not return them. The attributes must
// not repeat master-reference, since a duplicate attribute is malformed.
std::string pageSequence(std::string_view flowContent, std::string_view attributes)
{
    std::string text = "<fo:page-sequence master-reference=\"p\"";
    if (!attributes.empty()) text += " " + std::string(attributes);
    text += "><fo:static-content flow-name=\"xsl-region-before\"><fo:block>running header</fo:block>"
            "</fo:static-content><fo:flow flow-name=\"xsl-region-body\">";
    text += flowContent;
    text += "</fo:flow></fo:page-sequence>";
    return text;
}

std::string bookmark(std::string_view destination, std::string_view nested)
{
    return "<fo:bookmark internal-destination=\"" + std::string(destination) + "\"><fo:bookmark-title>Title " +
           std::string(destination) + "</fo:bookmark-title>" + std::string(nested) + "</fo:bookmark>";
}

std::vector<std::string> flowWords(std::string_view fo)
{
    pugi::xml_document document;
    EXPECT_TRUE(document.load_buffer(fo.data(), fo.size(), pugi::parse_default | pugi::parse_ws_pcdata));
    std::vector<std::string> words;
    std::vector<pugi::xml_node> holders = {document.document_element()};
    while (!holders.empty()) {
        pugi::xml_node holder = holders.back();
        holders.pop_back();
        std::vector<pugi::xml_node> wrappers;
        for (pugi::xml_node sequence : holder.children()) {
            if (localName(sequence) == "page-sequence-wrapper") wrappers.push_back(sequence);
            if (localName(sequence) == "page-sequence")
                for (pugi::xml_node flow : sequence.children())
                    if (localName(flow) == "flow") collectWords(flow, words);
        }
        // Pushed in reverse because the stack is popped from its end: of two sibling wrappers the
        // first is then visited first.
        holders.insert(holders.end(), wrappers.rbegin(), wrappers.rend());
    }
    return words;
}

std::vector<std::string> fragmentWords(std::string_view xml)
{
    pugi::xml_document document;
    // parse_fragment accepts text at the top level and a missing root element, both of which a
    // plain document parse would refuse.
    EXPECT_TRUE(document.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_fragment)) << xml;
    std::vector<std::string> words;
    collectWords(document, words);
    return words;
}

}  // namespace EPUB::engine::testing
