#pragma once

#include "package/EPUBDocument.h"

#include <core/SmartPtr.h>
#include <core/io/MemoryStream.h>

#include <pugixml.hpp>

#include <functional>
#include <string>
#include <string_view>

namespace PackageTest {

// Builds a package in memory: container, whatever fill registers, finalize.
std::string buildPackage(const std::function<void(EPUB::EPUBDocument&)>& fill);

Core::SmartPtr<Core::IO::Stream> streamOf(std::string_view bytes);

// Parses bytes with pugixml; fails the test when they are not well-formed.
void parseXml(pugi::xml_document& document, const std::string& bytes);

}  // namespace PackageTest
