#pragma once

#include <core/SmartPtr.h>
#include <xml/Dom.h>

#include <string>
#include <string_view>

namespace XmlTest {

// Parses UTF-8 (or other) bytes; the parser owns the document.
Core::SmartPtr<Xml::DomParser> parse(std::string_view bytes);

// The serialisation of a node through an XmlWriter, as the engine writes fragments.
std::string written(const Xml::Node& node);

// The document written by writeToStream.
std::string writtenDocument(Xml::XmlDocument& document);

// The root of a document that must parse.
Xml::Element* rootOf(const Core::SmartPtr<Xml::DomParser>& parser);

// Names of the nodes, joined by spaces ("#text" for text).
std::string names(const Xml::NodeList& nodes);

// A test name from a case label: letters and digits, the rest as '_'.
std::string caseName(std::string_view label);

}  // namespace XmlTest
