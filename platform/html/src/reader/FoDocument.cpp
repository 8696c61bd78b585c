#include "reader/FoDocument.h"

#include <core/ByteArray.h>
#include <core/io/MemoryStream.h>
#include <xml/Dom.h>

#include <algorithm>
#include <cstring>

namespace HTML {

namespace {

std::string readAll(Core::IO::Stream& in)
{
    in.seek(0, Core::IO::SeekOrigin::Begin);
    std::string bytes;
    std::uint64_t length = in.length();
    bytes.resize(static_cast<std::size_t>(length));
    std::size_t done = 0;
    while (done < bytes.size()) {
        std::size_t got = in.read(bytes.data() + done, bytes.size() - done);
        if (got == 0) break;
        done += got;
    }
    bytes.resize(done);
    // Streams whose length is unknown or grows: read on until the end.
    char chunk[65536];
    for (;;) {
        std::size_t got = in.read(chunk, sizeof chunk);
        if (got == 0) break;
        bytes.append(chunk, got);
    }
    return bytes;
}

}  // namespace

FoDocument::FoDocument(Core::SmartPtr<Core::IO::Stream> in)
{
    // A memory stream is parsed where it lies; pugixml makes its own copy anyway.
    if (auto* memory = dynamic_cast<Core::IO::MemoryStream*>(in.get())) {
        parse(memory->view());
        return;
    }
    std::string bytes = readAll(*in);
    parse(bytes);
}

FoDocument::FoDocument(std::string bytes) { parse(bytes); }

FoDocument::FoDocument(std::string_view markup, std::vector<pugi::xml_node> wholes)
{
    parse(markup);
    wholes_ = WholeElements(std::move(wholes), document_);
}

void FoDocument::parse(std::string_view bytes)
{
    byteCount_ = bytes.size();
    // parse_ws_pcdata keeps white space between inlines; no entity beyond the five
    // predefined ones and character references is ever expanded by pugixml.
    unsigned options = pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_comments | pugi::parse_pi;
    pugi::xml_parse_result result = document_.load_buffer(bytes.data(), bytes.size(), options, pugi::encoding_auto);
    if (!result) Xml::throwParseFailure(result, bytes);
    // Every later walk keeps a frame per level; refuse what no real FO comes near. Each
    // element starts at a '<' byte (in any encoding), so a document with no more of them
    // than the limit cannot nest deeper, and needs no walk: a chapter seldom has more.
    // memchr hops from '<' to '<' and stops counting past the limit.
    std::size_t lessThans = 0;
    for (const char *p = bytes.data(), *end = p + bytes.size();
         lessThans <= static_cast<std::size_t>(Xml::kMaxDepth) &&
         (p = static_cast<const char*>(std::memchr(p, '<', static_cast<std::size_t>(end - p)))) != nullptr;
         ++p)
        ++lessThans;
    if (lessThans <= static_cast<std::size_t>(Xml::kMaxDepth)) return;
    auto element = [](pugi::xml_node n) {
        while (n && n.type() != pugi::node_element) n = n.next_sibling();
        return n;
    };
    pugi::xml_node n = document_.document_element();
    int depth = 1;
    while (n) {
        if (depth > Xml::kMaxDepth)
            Xml::throwParseErrorAt(bytes, static_cast<std::size_t>(n.offset_debug()) - 1,  // at its "<"
                                   "elements nested deeper than " + std::to_string(Xml::kMaxDepth) + " levels");
        if (pugi::xml_node child = element(n.first_child())) {
            n = child;
            ++depth;
            continue;
        }
        while (depth > 1 && !element(n.next_sibling())) {
            n = n.parent();
            --depth;
        }
        n = depth > 1 ? element(n.next_sibling()) : pugi::xml_node();
    }
}

}  // namespace HTML
