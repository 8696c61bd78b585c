#pragma once

#include <core/Exception.h>
#include <core/SmartPtr.h>
#include <core/String.h>
#include <core/Vector.h>
#include <core/io/Stream.h>
#include <core/io/XmlWriter.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
struct xml_node_struct;
struct xml_attribute_struct;
struct xml_parse_result;
}  // namespace pugi

namespace Xml {

using Core::SmartPtr;
using Core::String;

class Element;
class XmlDocument;
class ElementView;
class NodeView;

// A parse failure, with the line and column (both from 1; the column counts characters) of
// the fault. The message reads "LINE:COLUMN: reason".
class ParseException : public Core::Exception {
public:
    ParseException(std::string reason, std::size_t line, std::size_t column);
    ~ParseException() override;
    const std::string& reason() const { return reason_; }
    std::size_t line() const { return line_; }
    std::size_t column() const { return column_; }

private:
    std::string reason_;
    std::size_t line_, column_;
};

// The ParseException for a fault at a byte offset of UTF-8 text, its column counted in
// characters. Every reader of XML here reports through these two, with one wording of each
// reason.
[[noreturn]] void throwParseErrorAt(std::string_view text, std::size_t offset, std::string reason);
// The ParseException for a failed pugixml parse of the UTF-8 text.
[[noreturn]] void throwParseFailure(const pugi::xml_parse_result& result, std::string_view text);

class Node;
using NodeList = Core::Vector<Node*>;

// A node of the parsed tree. Nodes are plain pointers owned by their document and valid
// while the parser that built it lives. Names are matched by local name, whatever the prefix.
class Node {
public:
    virtual ~Node();
    // Writes the node through the writer: an element with its attributes and whole subtree,
    // a text node its text, an attribute itself onto the element the writer has open.
    virtual void writeTo(SmartPtr<Core::IO::XmlWriter> writer) const = 0;

    // The direct children in document order. An empty name gives every child node;
    // a name gives the child elements of that local name.
    NodeList get_children(const String& name = String()) const;
    String get_name() const;              // local name, without prefix
    String get_namespace_prefix() const;  // without colon; empty when there is none
    Element* get_parent() const;
    bool is_element() const;
    bool is_text() const;  // character data, CDATA included

    // Fast access to the UTF-8 bytes, for hot walks.
    std::string_view localNameUtf8() const;
    std::string_view qualifiedNameUtf8() const;

protected:
    Node(XmlDocument* document, pugi::xml_node_struct* node) : document_(document), node_(node) {}
    XmlDocument* document_;
    pugi::xml_node_struct* node_;
    bool isAttribute_ = false;  // an Attribute's node_ is its owner element
    friend class XmlDocument;
};

class Attribute : public Node {
public:
    String get_name() const;  // the qualified name as written: "xml:lang", "fox:alt-text"
    String get_value() const;
    std::string_view nameUtf8() const;
    std::string_view valueUtf8() const;
    void writeTo(SmartPtr<Core::IO::XmlWriter> writer) const override;

private:
    Attribute(XmlDocument* document, pugi::xml_node_struct* owner, pugi::xml_attribute_struct* attribute)
        : Node(document, owner), attribute_(attribute)
    {
        isAttribute_ = true;
    }
    pugi::xml_attribute_struct* attribute_;
    friend class XmlDocument;
    friend class Node;
};

using AttributeList = Core::Vector<Attribute*>;

class ContentNode : public Node {
public:
    String get_content() const;
    std::string_view contentUtf8() const;

protected:
    using Node::Node;
};

class TextNode : public ContentNode {
public:
    void writeTo(SmartPtr<Core::IO::XmlWriter> writer) const override;

private:
    using ContentNode::ContentNode;
    friend class XmlDocument;
};

// A comment or processing instruction: kept and written back as it was.
class OtherNode : public ContentNode {
public:
    void writeTo(SmartPtr<Core::IO::XmlWriter> writer) const override;

private:
    using ContentNode::ContentNode;
    friend class XmlDocument;
};

class Element : public Node {
public:
    // The unprefixed attribute of that name; namespace must be empty. Null when absent.
    Attribute* get_attribute(const String& name, const String& nameSpace = String()) const;
    AttributeList get_attributes() const;  // document order, namespace declarations included
    // Sets or replaces the attribute in place.
    Attribute* set_attribute(const String& name, const String& value, const String& nameSpace = String());
    TextNode* get_child_text() const;  // the first text child, or null

    // UTF-8 fast paths; an empty view when the attribute is absent.
    std::string_view attributeUtf8(std::string_view name) const;
    bool hasAttribute(std::string_view name) const;
    void writeTo(SmartPtr<Core::IO::XmlWriter> writer) const override;
    ElementView view() const;

private:
    using Node::Node;
    friend class XmlDocument;
};

// An element seen by a walk that visits many and keeps few: it makes no wrapper (and so
// costs no memory) until element() is asked for. Valid while the document lives.
class ElementView {
public:
    ElementView() = default;
    explicit operator bool() const { return node_ != nullptr; }
    bool operator==(const ElementView& other) const { return node_ == other.node_; }

    std::string_view localNameUtf8() const;
    std::string_view attributeUtf8(std::string_view name) const;  // empty when absent
    ElementView firstChildElement() const;
    ElementView nextSiblingElement() const;
    ElementView parent() const;   // empty above the root element
    NodeView firstChild() const;  // any kind of node
    NodeView node() const;        // the element itself, seen as a node
    Element* element() const;     // the wrapper, the same one every time
    // The wrapper when one was made already, else null: finds an element among those a
    // walk kept without making wrappers for the others.
    Element* existingElement() const;
    // The elements of a local name below this one, in document order, leaving out those
    // inside one found. On several threads a large tree, unedited since its parse, is
    // searched in parts at once.
    std::vector<ElementView> descendantsNamed(std::string_view localName, unsigned threads = 1) const;
    // The pugixml node, for the renderer, which reads the same tree without wrappers.
    pugi::xml_node_struct* handle() const { return node_; }
    // The view of another element of the same document, from its handle: a walk that reads
    // the pugixml tree comes back to views for the few elements it keeps.
    ElementView sameDocument(pugi::xml_node_struct* element) const { return ElementView(document_, element); }

private:
    ElementView(XmlDocument* document, pugi::xml_node_struct* node) : document_(document), node_(node) {}
    XmlDocument* document_ = nullptr;
    pugi::xml_node_struct* node_ = nullptr;
    friend class Element;
    friend class NodeView;
};

// A child node seen by a walk, as cheap as ElementView: an element, character data or
// another node (a comment, a processing instruction).
class NodeView {
public:
    NodeView() = default;
    explicit operator bool() const { return node_ != nullptr; }
    bool isElement() const;
    bool isText() const;                                   // character data, CDATA included
    bool isInstructionFor(std::string_view target) const;  // a processing instruction for that target
    ElementView element() const;                           // empty unless isElement()
    std::string_view contentUtf8() const;                  // the characters of text
    NodeView nextSibling() const;
    // Writes the node as Node::writeTo writes its wrapper.
    void writeTo(Core::IO::XmlWriter& writer) const;
    // Appends an element, with its subtree, as writeTo writes it into a writer of
    // EscapeGreaterThan | SelfCloseEmpty in an element's content. Only reads the tree, so
    // threads may call it at once while the document is not edited.
    void appendMarkup(std::string& out) const;

private:
    NodeView(XmlDocument* document, pugi::xml_node_struct* node) : document_(document), node_(node) {}
    XmlDocument* document_ = nullptr;
    pugi::xml_node_struct* node_ = nullptr;
    friend class ElementView;
};

// The parsed tree; owns its nodes.
class XmlDocument {
public:
    XmlDocument();
    ~XmlDocument();
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    Element* getRootNode();  // null when the document has no element
    // False when `text` lies nowhere in the bytes the tree was parsed from, and the tree has
    // not been edited since: no name, value or character data holds it, and a walk that
    // looks for it can be skipped. True when it may be there.
    bool mayHold(std::string_view text) const;
    // The bytes the tree was parsed from, which the names and values of the parse point
    // into. They live as long as the document, and only an edit of the tree changes them.
    std::string_view parsedBytes() const;
    // Writes the whole tree as it now stands, with an XML declaration. Comments and processing
    // instructions around the root are written too; white space there is not. Only "UTF-8" is
    // supported (ArgumentException otherwise).
    void writeToStream(SmartPtr<Core::IO::Stream> stream, const String& encodingName);

    // The wrapper of a pugixml node of this document (made on first use).
    Node* wrap(pugi::xml_node_struct* node);
    Attribute* wrap(pugi::xml_node_struct* owner, pugi::xml_attribute_struct* attribute);

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

// The deepest element nesting a document may have; deeper documents are refused so that
// no walk of the tree can exhaust the stack or the time budget.
constexpr int kMaxDepth = 1024;

// Checks a document's bytes while they arrive, so that what cannot be XML is refused at its
// first fault and not after the last byte (an endless stream of NULs, a binary file): an
// encoding that is not supported (EBCDIC, UTF-32, ...) and, in a document read as UTF-8,
// malformed UTF-8 and every character XML cannot carry. Throws the ParseException, with line
// and column, that DomParser throws for the same bytes. Other encodings are checked by the
// parse, after their conversion.
class ArrivingBytesCheck {
public:
    // The bytes read so far, each time more have arrived; `complete` when no more will.
    // Each byte is looked at once.
    void check(std::string_view bytesSoFar, bool complete);
    // After the complete bytes: every character was checked, as parseInPlace would check them.
    bool checkedEveryCharacter() const { return state_ == State::Utf8 && complete_; }

private:
    enum class State { Undecided, Utf8, Other };
    State state_ = State::Undecided;
    std::size_t textStart_ = 0;  // past a byte-order mark
    std::size_t checked_ = 0;
    bool complete_ = false;
};

class Parser : public Core::Object {
public:
    ~Parser() override;
};

// Parses XML into an XmlDocument. Never loads anything from outside and never expands
// DTD entities: a reference to one the document type declares (or may declare, in an
// external subset) stays literal text; one that nothing declares is a ParseException.
// Accepts UTF-8, UTF-16 with a byte-order mark (or starting "<?"), and ISO-8859-1 or US-ASCII
// when the declaration says so; any other declared encoding, and one the first bytes show
// (EBCDIC, UTF-32, ...), is a ParseException. Beyond pugixml's checks it refuses what XML
// forbids and later writing would trip on: malformed UTF-8, control characters (also as
// references), duplicate attributes, text or a second element beside the root, and nesting
// deeper than kMaxDepth. Input with no bytes, or only white space, comments, processing
// instructions and declarations, gives a document without root and no error.
class DomParser : public Parser {
public:
    DomParser();
    ~DomParser() override;
    // Parses the whole stream, from its position to its end (a MemoryStream is read in place).
    // Throws ParseException; the document is then empty.
    virtual void parseStream(SmartPtr<Core::IO::Stream> stream);
    void parseMemory(std::string_view bytes);
    // Parses bytes the caller gives up, in place: no copy of a large document is made.
    // Faults found before the bytes are touched throw as in parseMemory; for the others it
    // returns false and the document is empty: parseMemory over the original bytes then
    // throws the ParseException that says where.
    // `charactersChecked`: an ArrivingBytesCheck has seen every character, which is not
    // looked at again. `threads`: how many threads the checks of a large document may use at
    // once, the caller's included; the tree is the same on any number.
    bool parseInPlace(std::string bytes, bool charactersChecked = false, unsigned threads = 1);
    XmlDocument* getDocument() { return document_.get(); }

private:
    std::unique_ptr<XmlDocument> document_;
};

}  // namespace Xml
