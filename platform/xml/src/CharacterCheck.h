#pragma once

#include <string_view>

namespace Xml::Detail {

// Refuses, at its position, the first character of the UTF-8 text that XML 1.0 cannot
// carry: malformed UTF-8, a C0 control other than tab, LF and CR (NUL included), U+FFFE or
// U+FFFF. One pass over the raw text, names and markup included.
void checkCharacters(std::string_view text);

// Refuses a character reference to a code point XML cannot carry, such as &#1; or &#xD800;
// (pugixml would decode it into the tree, and &#0; even cuts the value short), and a
// reference to an entity that no DTD declares, such as &nbsp; without one (pugixml would keep
// it as text). References inside comments, CDATA sections, processing instructions and the
// DOCTYPE are only text.
void checkCharacterReferences(std::string_view text);
// Whether the text holds any reference checkCharacterReferences would have to look at twice;
// a large text is read in parts on `threads` threads at once.
bool hasSuspectCharacterReference(std::string_view text, unsigned threads = 1);

}  // namespace Xml::Detail
