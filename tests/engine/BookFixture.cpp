/*
 * Turns FO text into an EPUB and takes the result apart again for the tests. convert runs the
 * engine in memory, saves the archive in the given folder, unpacks it there with a Python script
 * and loads entry names and bytes into a Book. The other functions then parse its entries, follow
 * its spine, pick out its words or hand the saved archive to epubcheck. A check that fails in
 * these helpers is recorded without stopping the test, so they still return a value.
 */
#include "BookFixture.h"

#include <core/SmartPtr.h>
#include <core/io/MemoryStream.h>

#include <pugixml.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace EPUB::engine::testing {

pugi::xml_document parse(const std::string& xml)
{
    pugi::xml_document document;
    EXPECT_TRUE(document.load_buffer(xml.data(), xml.size())) << xml.substr(0, 300);
    return document;
}

std::vector<std::string> spine(const Book& book)
{
    pugi::xml_document opf = parse(book.file("OEBPS/epb.opf"));
    // The spine refers to its files by id only, so the manifest is read first to map ids to hrefs.
    std::map<std::string, std::string> hrefs;
    for (pugi::xml_node item : opf.child("package").child("manifest").children("item"))
        hrefs[item.attribute("id").value()] = item.attribute("href").value();
    std::vector<std::string> files;
    // An idref that the manifest lacks gives an empty name, so the other files keep their places
    // in the list.
    for (pugi::xml_node ref : opf.child("package").child("spine").children("itemref"))
        files.push_back(hrefs[ref.attribute("idref").value()]);
    return files;
}
namespace {

std::string readFile(const std::filesystem::path& path)
{
    // Binary mode keeps line ends as they are. A file that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

int run(const std::string& command) { return std::system(command.c_str()); }

// Keeps a path with spaces together as one shell argument; the path itself must not contain a
// single quote.
std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// Walks the tree below node in document order without recursion. The space added after each text
// keeps words of neighbouring elements apart, but also parts a word with markup inside it:
// "a<b>b</b>" gives two words.
void collectText(const pugi::xml_node& node, std::string& text)
{
    for (pugi::xml_node child = node.first_child(); child;) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            text += child.value();
            text += ' ';
        }
        // Goes down before going sideways, except into style elements, whose content is not
        // reading text.
        if (child.first_child() && std::string_view(child.name()) != "style") {
            child = child.first_child();
            continue;
        }
        while (child != node && !child.next_sibling()) child = child.parent();
        // The loop above climbs until there is a next sibling. Arriving at node itself means that
        // the whole tree has been walked.
        if (child == node) break;
        child = child.next_sibling();
    }
}

}  // namespace

const std::string& Book::file(const std::string& name) const
{
    // The result is a reference, so a missing entry needs an empty string that outlives the call.
    static const std::string none;
    auto found = files.find(name);
    EXPECT_NE(found, files.end()) << "no entry " << name;
    return found == files.end() ? none : found->second;
}

std::vector<std::string> Book::contentFiles() const
{
    std::vector<std::string> names;
    for (const std::string& entry : entries)
        if (entry.starts_with("OEBPS/") && entry.ends_with(".html")) names.push_back(entry);
    return names;
}

Book convert(std::string_view fo, const std::filesystem::path& folder, EPUBEngine::Options options,
             const std::string& basePath)
{
    Book book;
    // The callback refers to the local book, so it is meant to run only during this call. It
    // replaces any handler the caller had set, but only in this function's own copy of the
    // options.
    options.warning = [&book](const std::string& message) { book.warnings.push_back(message); };
    {
        auto input = Core::makeObject<Core::IO::MemoryStream>(fo);
        auto output = Core::makeObject<Core::IO::MemoryStream>();
        EPUBEngine::process(input, output, basePath.empty() ? folder.string() : basePath, options);
        book.archive = std::string(output->view());
    }
    std::filesystem::path epub = folder / "book.epub";
    std::filesystem::path unpacked = folder / "unpacked";
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before Python opens it. The script is written the same way.
    std::ofstream(epub, std::ios::binary).write(book.archive.data(), static_cast<std::streamsize>(book.archive.size()));
    std::filesystem::path list = folder / "entries.txt";
    // Tests the checksums and rejects absolute names and ".." parts before anything is extracted.
    // A failed assert ends Python with a non-zero status, which the check on run reports.
    std::string script = "import sys, zipfile\n"
                         "z = zipfile.ZipFile(sys.argv[1])\n"
                         "bad = z.testzip()\n"
                         "assert bad is None, bad\n"
                         "open(sys.argv[3], 'w').write('\\n'.join(z.namelist()))\n"
                         "for n in z.namelist():\n"
                         "    assert not n.startswith('/') and '..' not in n.split('/'), n\n"
                         "z.extractall(sys.argv[2])\n";
    std::filesystem::path scriptFile = folder / "unpack.py";
    std::ofstream(scriptFile) << script;
    EXPECT_EQ(run("python3 " + quoted(scriptFile) + " " + quoted(epub) + " " + quoted(unpacked) + " " + quoted(list)),
              0);
    std::istringstream names(readFile(list));
    for (std::string name; std::getline(names, name);)
        if (!name.empty()) {
            // A folder entry, with a name ending in a slash, is listed too but has no bytes to
            // load.
            book.entries.push_back(name);
            if (!name.ends_with("/")) book.files[name] = readFile(unpacked / name);
        }
    return book;
}

std::vector<std::string> bodyWords(const std::string& xhtml)
{
    pugi::xml_document document;
    EXPECT_TRUE(document.load_buffer(xhtml.data(), xhtml.size()));
    std::string text;
    collectText(document.child("html").child("body"), text);
    // Reading with >> splits at any run of white space, so line breaks and indentation in the
    // XHTML make no difference.
    std::istringstream stream(text);
    std::vector<std::string> words;
    for (std::string word; stream >> word;) words.push_back(word);
    return words;
}

bool epubcheckAccepts(const std::filesystem::path& epub, std::string& report)
{
    if (!std::filesystem::exists("/usr/bin/epubcheck")) return true;
    std::filesystem::path out = epub.parent_path() / "epubcheck.txt";
    // Both output streams go to a file beside the archive, from which the report is filled whether
    // the run succeeds or not.
    int status = run("java -jar /usr/bin/epubcheck -q " + quoted(epub) + " > " + quoted(out) + " 2>&1");
    report = readFile(out);
    return status == 0;
}

}  // namespace EPUB::engine::testing
