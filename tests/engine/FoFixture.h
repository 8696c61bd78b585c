#pragma once

#include <core/SmartPtr.h>
#include <xml/Dom.h>

#include <string>
#include <string_view>
#include <vector>

namespace EPUB::engine::testing {

// A parsed FO document for tests of the engine's steps.
class ParsedFo {
public:
    explicit ParsedFo(std::string_view fo);
    Xml::Element* root() const { return root_; }

private:
    Core::SmartPtr<Xml::DomParser> parser_;
    Xml::Element* root_ = nullptr;
};

// An FO book: the bookmark tree (may be empty) and the page-sequences as given, inside a root
// with one page master.
std::string foBook(std::string_view bookmarks, std::string_view pageSequences, std::string_view rootAttributes = "");
// A page-sequence whose flow holds the given content, with a static header beside it.
std::string pageSequence(std::string_view flowContent, std::string_view attributes = "");
// A bookmark pointing at the id, with a title and the nested bookmarks given.
std::string bookmark(std::string_view destination, std::string_view nested = "");

// The words of the character data inside the flows of an FO document, in order.
std::vector<std::string> flowWords(std::string_view fo);
// The words of the character data of an XML fragment, in order.
std::vector<std::string> fragmentWords(std::string_view xml);

}  // namespace EPUB::engine::testing
