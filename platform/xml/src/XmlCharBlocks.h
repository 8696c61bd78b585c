#pragma once

namespace Xml::Detail {

// How far from `begin` the bytes up to `end` hold only characters XML carries, as far as a
// check of many bytes at once shows it quickly: the returned point, at or before the first
// fault and never inside a character, is where findCharFault's character by character look
// goes on. `begin` itself, where the machine has no such check.
const char* faultlessPrefixEnd(const char* begin, const char* end);

}  // namespace Xml::Detail
