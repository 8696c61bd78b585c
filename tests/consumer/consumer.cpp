// Converts a small FO document from memory with the installed library and checks the archive.
#include <core/io/MemoryStream.h>
#include <fo2epub/EPUBEngine.h>

#include <cstdio>
#include <cstring>

int main()
{
    const char* fo = "<fo:root xmlns:fo='http://www.w3.org/1999/XSL/Format'><fo:info title='Consumer'/>"
                     "<fo:page-sequence master-reference='p'><fo:flow flow-name='xsl-region-body'>"
                     "<fo:block>Hello from a host program.</fo:block></fo:flow></fo:page-sequence></fo:root>";
    Core::SmartPtr<Core::IO::MemoryStream> in(new Core::IO::MemoryStream(std::string_view(fo)));
    Core::SmartPtr<Core::IO::MemoryStream> out(new Core::IO::MemoryStream());
    try {
        EPUB::EPUBEngine::process(in, out, "");
    } catch (const Core::Exception& e) {
        std::fprintf(stderr, "conversion failed: %s\n", e.what());
        return 1;
    }
    auto bytes = out->view();
    // A zip that starts with the stored "mimetype" entry.
    if (bytes.size() < 58 || bytes.substr(0, 2) != "PK" || bytes.substr(30, 8) != "mimetype") {
        std::fprintf(stderr, "not an EPUB archive\n");
        return 1;
    }
    std::printf("ok %zu bytes\n", bytes.size());
    return 0;
}
