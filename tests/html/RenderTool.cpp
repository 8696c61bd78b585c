// fo2html INPUT.fo OUTPUT.xhtml: the renderer alone, for browser tests and corpus checks.
#include <html/HTMLEngine.h>

#include <core/io/MemoryStream.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

// Reads the whole input file into memory, renders it with default settings into a second memory
// stream and writes that stream's bytes to the output path. Exits with 0 when the output was
// written, 1 with a message on stderr when an exception stopped it, and 2 when the argument count
// is wrong.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: fo2html INPUT.fo OUTPUT.xhtml\n";
        return 2;
    }
    try {
        std::ifstream file(argv[1], std::ios::binary);
        if (!file) throw std::runtime_error(std::string("cannot read ") + argv[1]);
        std::stringstream bytes;
        bytes << file.rdbuf();
        Core::SmartPtr<Core::IO::MemoryStream> in(new Core::IO::MemoryStream(bytes.str()));
        Core::SmartPtr<Core::IO::MemoryStream> out(new Core::IO::MemoryStream());
        HTML::HtmlOuptSettings settings;
        HTML::HTMLEngine::generateHTML(in, out, settings);
        // Opened only after rendering has succeeded, so a document that fails leaves an existing
        // output file untouched.
        std::ofstream result(argv[2], std::ios::binary);
        result.write(reinterpret_cast<const char*>(out->bytes().data()),
                     static_cast<std::streamsize>(out->bytes().size()));
        if (!result) throw std::runtime_error(std::string("cannot write ") + argv[2]);
    } catch (const std::exception& e) {
        std::cerr << "fo2html: " << argv[1] << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
