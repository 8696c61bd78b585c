#pragma once

#include <core/SmartPtr.h>
#include <core/String.h>
#include <core/io/Encoding.h>
#include <core/io/Stream.h>

#include <string>
#include <string_view>
#include <vector>

namespace Core::IO {

// Serialises XML in one forward pass, straight through to the stream: once an element is
// closed, its bytes are in the stream. Text escapes & < > (">" always after "]]"; CR as
// &#13;, which a parser would otherwise read as LF); attribute values & < " (and tab, CR,
// LF as references). Characters XML cannot carry (controls, unpaired surrogates,
// U+FFFE/U+FFFF) raise FormatException, and nothing of the refused call is written.
// No white space is ever added: in FO, white space is content.
class XmlWriter : public Object {
public:
    enum Options : int {
        EscapeGreaterThan = 2,  // write > in text as &gt;
        SelfCloseEmpty = 4,     // write an element without content as <a/>
    };

    // The stream must outlive the writer. Only UTF-8 is supported. options is a set of Options
    // (the package's files use 6: both).
    XmlWriter(Stream* stream, Encoding encoding, int options);
    ~XmlWriter() override;

    // <?xml version="1.0" encoding="UTF-8" standalone="yes"?>
    void beginXml();
    void beginElement(const String& name);
    // Right after beginElement; a second attribute of the same name throws FormatException.
    void addAttribute(const String& name, const String& value);
    // Empty text still ends the start tag, so <a></a> can be had where <a/> is unwanted.
    void addText(const String& text);
    void addComment(const String& text);
    void addProcessingInstruction(const String& target, const String& data);
    // Closes the innermost open element. Throws FormatException when none is open.
    void endElement();
    int openElements() const { return static_cast<int>(openStarts_.size()); }

    int options() const { return options_; }
    // Markup that is complete and escaped as this writer escapes (a serialised subtree):
    // written as it is, after the '>' of an open start tag.
    void addMarkup(std::string_view markup);

    // From hold() to the matching release(), the bytes gather in the writer and reach the
    // stream in one write at release(): for a whole subtree, where a write per call would
    // cost more than the escaping. A refused call still writes nothing.
    void hold();
    void release();

    // The same operations on UTF-8 input, for hot paths (the bytes must be valid UTF-8).
    void beginElementUtf8(std::string_view name);
    void addAttributeUtf8(std::string_view name, std::string_view value);
    void addTextUtf8(std::string_view text);

private:
    void closeStartTag();
    void put(std::string_view bytes);
    void beginCall();  // each writing call's bytes gather in scratch_ from here...
    void endCall();    // ...and go to the stream here, unless held
    void putEscaped(std::string_view utf8, bool attribute);
    void beginAttribute(std::string_view name);  // checks the name, writes ` name="`
    void endAttribute(std::string_view name);    // closes the value, remembers the name

    Stream* stream_;
    int options_;
    bool startTagOpen_ = false;
    std::string openNames_;                // of the open elements, one after the other
    std::vector<std::size_t> openStarts_;  // where each open element's name starts in openNames_
    std::string scratch_;
    std::string attributeNames_;  // of the open start tag, each followed by '\0', to refuse duplicates
    int held_ = 0;
    std::size_t callStart_ = 0;  // where the current call's bytes start in scratch_
    bool callDone_ = true;
    int trailingBrackets_ = 0;  // "]" ending the text just written, so "]]>" never forms across calls
};

}  // namespace Core::IO
