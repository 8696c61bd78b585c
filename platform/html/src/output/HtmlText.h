#pragma once

#include <string>
#include <string_view>

namespace HTML {

// Appends character data with &, < and > escaped.
void appendEscapedText(std::string& out, std::string_view text);
// Appends an attribute value (between double quotes) with &, <, > and " escaped.
void appendEscapedAttribute(std::string& out, std::string_view text);
// Appends words joined by single spaces, escaped as character data, up to the first
// other white space (or a space at the end); returns the bytes taken.
std::size_t appendEscapedWords(std::string& out, std::string_view text);
// A CSS number: at most four decimals, no trailing zeros, never "-0".
void appendNumber(std::string& out, double value);

}  // namespace HTML
