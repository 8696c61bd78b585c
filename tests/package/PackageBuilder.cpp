/*
 * Builds an EPUB package in memory and returns its bytes, so tests can unzip and parse what the
 * document wrote. fill runs after writeContainer and before finalize, so it only registers
 * content.
 */
#include "PackageBuilder.h"

#include <gtest/gtest.h>

namespace PackageTest {

std::string buildPackage(const std::function<void(EPUB::EPUBDocument&)>& fill)
{
    Core::SmartPtr<Core::IO::MemoryStream> output = Core::makeObject<Core::IO::MemoryStream>();
    {
        Core::SmartPtr<EPUB::EPUBDocument> document = Core::makeObject<EPUB::EPUBDocument>(output);
        document->writeContainer();
        fill(*document);
        document->finalize();
    }
    return std::string(output->view());
}

Core::SmartPtr<Core::IO::Stream> streamOf(std::string_view bytes)
{
    return Core::makeObject<Core::IO::MemoryStream>(bytes);
}

void parseXml(pugi::xml_document& document, const std::string& bytes)
{
    // ASSERT_TRUE returns only from this function, so the caller still runs on after a parse
    // failure.
    pugi::xml_parse_result result = document.load_buffer(bytes.data(), bytes.size());
    ASSERT_TRUE(result) << result.description() << " at offset " << result.offset;
}

}  // namespace PackageTest
