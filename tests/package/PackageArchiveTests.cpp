/*
 * Checks the finished archive as a whole: which entries it holds and in what order, what the OPF
 * and NCX say, and which content files are accepted. Most tests fill an EPUBDocument inside
 * buildPackage, list the ZIP entries with readWithPython and wrap them in Opf and Ncx, which parse
 * their entry on construction. Names, chapter indexes and stream positions are varied to show how
 * registration turns into manifest and spine. The last test drives the document by hand, because
 * it needs the object after finalize.
 */
#include "PackageBuilder.h"
#include "PackageTestSupport.h"

#include <core/DateTime.h>
#include <core/Exception.h>
#include <core/io/FileStream.h>

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <utility>
#include <vector>

namespace {

using namespace PackageTest;

std::vector<std::string> entryNames(const std::vector<ArchiveEntry>& entries)
{
    std::vector<std::string> names;
    for (const ArchiveEntry& entry : entries) names.push_back(entry.name);
    return names;
}

// Returns a reference into entries, which must outlive it. A name that is not found records a
// failure and gives the static empty string, which stays valid after the call, so the test can
// carry on. An entry that is really empty gives the same value without the failure.
const std::string& entryBytes(const std::vector<ArchiveEntry>& entries, std::string_view name)
{
    static const std::string missing;
    const ArchiveEntry* entry = findEntry(entries, name);
    EXPECT_TRUE(entry) << "no entry " << name;
    return entry ? entry->bytes : missing;
}

// The manifest and spine of the OPF, read with pugixml.
struct Opf {
    pugi::xml_document document;
    std::map<std::string, std::string> hrefById;
    // Both lists keep document order, which hrefById, sorted by id, cannot show.
    std::vector<std::string> manifestIds, spineHrefs;

    explicit Opf(const std::vector<ArchiveEntry>& entries)
    {
        parseXml(document, entryBytes(entries, "OEBPS/epb.opf"));
        // The manifest has to be read before the spine, because the spine refers to files by id
        // and the loop below resolves those ids through hrefById.
        for (pugi::xml_node item : document.child("package").child("manifest").children("item")) {
            manifestIds.push_back(item.attribute("id").value());
            hrefById[item.attribute("id").value()] = item.attribute("href").value();
            EXPECT_STRNE(item.attribute("href").value(), "") << "empty href on " << item.attribute("id").value();
        }
        for (pugi::xml_node itemref : document.child("package").child("spine").children("itemref")) {
            // Checked before the lookup below, since operator[] would add an unknown id with an
            // empty href.
            EXPECT_TRUE(hrefById.count(itemref.attribute("idref").value())) << itemref.attribute("idref").value();
            EXPECT_STREQ(itemref.attribute("linear").value(), "yes");
            spineHrefs.push_back(hrefById[itemref.attribute("idref").value()]);
        }
    }
    // The node points into document and must not outlive this Opf; identifier() returns a copy and
    // can be called on a temporary.
    pugi::xml_node metadata() const { return document.child("package").child("metadata"); }
    std::string identifier() const { return metadata().child("dc:identifier").text().get(); }
};

// The NCX counterpart of Opf. meta() returns an empty string when no head entry has that name, so
// a comparison with a real value fails instead of crashing.
struct Ncx {
    pugi::xml_document document;
    explicit Ncx(const std::vector<ArchiveEntry>& entries) { parseXml(document, entryBytes(entries, "OEBPS/epb.ncx")); }
    std::string meta(const char* name) const
    {
        return document.child("ncx")
            .child("head")
            .find_child_by_attribute("meta", "name", name)
            .attribute("content")
            .value();
    }
    pugi::xml_node navMap() const { return document.child("ncx").child("navMap"); }
};

// Midnight at the start of the given day, counted in UTC seconds. Month and day are not checked,
// so callers must pass a date that exists.
Core::DateTime dateOf(int year, int month, int day)
{
    // Days from 1970-01-01 to the date (proleptic Gregorian), per H. Hinnant's days_from_civil.
    year -= month <= 2;
    // Rounds down for years before 0 too, where plain integer division would round towards zero.
    const int era = (year >= 0 ? year : year - 399) / 400;
    const int yoe = year - era * 400;
    // The year is counted from March, which puts the leap day last and lets one formula serve each
    // month. For 2009-03-07 the day of the year is 6, and doe is 9 * 365 + 2 - 0 + 6 = 3293.
    const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 2009-03-07: 5 * 146097 + 3293 - 719468 = 14310 days, or 1236384000 seconds. The 64-bit
    // era makes the whole calculation 64-bit; in 32 bits the product with 86400 would overflow for
    // dates after January 2038.
    return Core::DateTime::fromUnixSeconds((std::int64_t{era} * 146097 + doe - 719468) * 86400);
}

TEST(Package, SingleFileBookHasTheFiveEntriesInOrder)
{
    const std::string page = xhtmlPage("A Book", "<p>Hello</p>");
    const std::string book = buildPackage([&](EPUB::EPUBDocument& document) {
        document.setTitle("A Book");
        document.setAuthor("Ann Author");
        document.setPublisher("Nivale");
        document.setDate(dateOf(2009, 3, 7));
        document.addContentFile(streamOf(page), "root.html", 0);
    });
    const auto entries = readWithPython(book);

    EXPECT_EQ(entryNames(entries), (std::vector<std::string>{"mimetype", "META-INF/container.xml", "OEBPS/root.html",
                                                             "OEBPS/epb.opf", "OEBPS/epb.ncx"}));
    ASSERT_FALSE(entries.empty());
    // EPUB wants the mimetype entry first and stored uncompressed, which is method 0 in a ZIP, so
    // that the type can be recognised from the first bytes of the file.
    EXPECT_EQ(entries[0].compressType, 0);
    EXPECT_EQ(entries[0].bytes, "application/epub+zip");
    EXPECT_EQ(entryBytes(entries, "OEBPS/root.html"), page);

    pugi::xml_document container;
    parseXml(container, entryBytes(entries, "META-INF/container.xml"));
    pugi::xml_node rootfile = container.child("container").child("rootfiles").child("rootfile");
    EXPECT_STREQ(rootfile.attribute("full-path").value(), "OEBPS/epb.opf");
    EXPECT_STREQ(rootfile.attribute("media-type").value(), "application/oebps-package+xml");

    Opf opf(entries);
    EXPECT_STREQ(opf.document.child("package").attribute("unique-identifier").value(), "EPB-UUID");
    EXPECT_STREQ(opf.metadata().child("dc:title").text().get(), "A Book");
    EXPECT_STREQ(opf.metadata().child("dc:creator").text().get(), "Ann Author");
    EXPECT_STREQ(opf.metadata().child("dc:publisher").text().get(), "Nivale");
    EXPECT_STREQ(opf.metadata().child("dc:date").text().get(), "2009-03-07");
    // No language was set, so this is the default.
    EXPECT_STREQ(opf.metadata().child("dc:language").text().get(), "en-us");
    // The NCX comes first in the manifest, and a content file's id is "id-" plus its chapter
    // index.
    EXPECT_EQ(opf.manifestIds, (std::vector<std::string>{"ncx", "id-0"}));
    EXPECT_EQ(opf.hrefById["ncx"], "epb.ncx");
    EXPECT_EQ(opf.spineHrefs, (std::vector<std::string>{"root.html"}));
    EXPECT_STREQ(opf.document.child("package").child("spine").attribute("toc").value(), "ncx");

    Ncx ncx(entries);
    // Reading systems match the NCX to its package by this value, so the two must be equal.
    EXPECT_EQ(ncx.meta("dtb:uid"), opf.identifier());
    EXPECT_EQ(ncx.meta("dtb:depth"), "1");
    EXPECT_STREQ(ncx.document.child("ncx").child("docAuthor").child("text").text().get(), "Ann Author");
    pugi::xml_node point = ncx.navMap().child("navPoint");
    EXPECT_STREQ(point.attribute("id").value(), "root");
    EXPECT_STREQ(point.attribute("playOrder").value(), "1");
    EXPECT_STREQ(point.child("navLabel").child("text").text().get(), "A Book");
    EXPECT_STREQ(point.child("content").attribute("src").value(), "root.html");
    EXPECT_FALSE(point.next_sibling("navPoint"));
}

// Creator, publisher and docAuthor must be absent when not set, not present with empty text. The
// language and a two-digit month and day show that the values set are written as given.
TEST(Package, LeavesOutEmptyCreatorAndPublisherAndWritesTheLanguageSet)
{
    const std::string book = buildPackage([&](EPUB::EPUBDocument& document) {
        document.setTitle("T");
        document.setLanguage("de-CH");
        document.setDate(dateOf(2010, 12, 25));
        document.addContentFile(streamOf(xhtmlPage("T", "<p>x</p>")), "root.html", 0);
    });
    const auto entries = readWithPython(book);
    Opf opf(entries);
    EXPECT_FALSE(opf.metadata().child("dc:creator"));
    EXPECT_FALSE(opf.metadata().child("dc:publisher"));
    EXPECT_STREQ(opf.metadata().child("dc:language").text().get(), "de-CH");
    EXPECT_STREQ(opf.metadata().child("dc:date").text().get(), "2010-12-25");
    EXPECT_FALSE(Ncx(entries).document.child("ncx").child("docAuthor"));
}

// Registrations are pairs of chapter index and file name, in the order the files are added. The
// expectations separate that order, which the archive keeps, from the index order of the spine.
struct SpineCase {
    const char* label;
    std::vector<std::pair<int, std::string>> registrations;
    std::vector<std::string> archiveOrder;  // content entries, as registered
    std::vector<std::string> spine;         // by chapter index
    std::vector<std::string> manifestIds;
};

class PackageSpine : public testing::TestWithParam<SpineCase> {};

TEST_P(PackageSpine, FollowsChapterIndexesAndSkipsMissingOnes)
{
    const SpineCase& c = GetParam();
    std::map<std::string, std::string> pages;
    const std::string book = buildPackage([&](EPUB::EPUBDocument& document) {
        for (const auto& [index, name] : c.registrations) {
            // The page is kept by name so that its bytes can be compared with the archive entry
            // later.
            pages.emplace(name, xhtmlPage(name, "<p>" + name + "</p>"));
            document.addContentFile(streamOf(pages[name]), name, index);
        }
    });
    const auto entries = readWithPython(book);
    std::vector<std::string> expectedEntries{"mimetype", "META-INF/container.xml"};
    for (const std::string& name : c.archiveOrder) expectedEntries.push_back("OEBPS/" + name);
    // The OPF and NCX follow the content in the archive, whatever order the chapters were added
    // in.
    expectedEntries.insert(expectedEntries.end(), {"OEBPS/epb.opf", "OEBPS/epb.ncx"});
    EXPECT_EQ(entryNames(entries), expectedEntries);
    for (const std::string& name : c.archiveOrder) EXPECT_EQ(entryBytes(entries, "OEBPS/" + name), pages[name]);

    Opf opf(entries);
    EXPECT_EQ(opf.spineHrefs, c.spine);
    EXPECT_EQ(opf.manifestIds, c.manifestIds);
}

// In "gap" index 1 is unused: the spine closes up, but the ids keep their indexes, id-0 and id-2.
// In "outOfOrder" the archive starts with c.html and the spine with a.html. A second file for
// index 0 is dropped without an exception and leaves no trace in archive, spine or manifest.
INSTANTIATE_TEST_SUITE_P(
    Registrations, PackageSpine,
    testing::Values(
        SpineCase{
            "gap", {{0, "a.html"}, {2, "c.html"}}, {"a.html", "c.html"}, {"a.html", "c.html"}, {"ncx", "id-0", "id-2"}},
        SpineCase{"outOfOrder",
                  {{2, "c.html"}, {0, "a.html"}, {1, "b.html"}},
                  {"c.html", "a.html", "b.html"},
                  {"a.html", "b.html", "c.html"},
                  {"ncx", "id-0", "id-1", "id-2"}},
        SpineCase{
            "duplicateIndexKeepsTheFirst", {{0, "a.html"}, {0, "b.html"}}, {"a.html"}, {"a.html"}, {"ncx", "id-0"}}),
    [](const testing::TestParamInfo<SpineCase>& info) { return std::string(info.param.label); });

TEST(Package, FrontFileComesFirstInTheSpine)
{
    const std::string book = buildPackage([&](EPUB::EPUBDocument& document) {
        document.addContentFile(streamOf(xhtmlPage("c", "<p>c</p>")), "c1.html", 0);
        // Added after the chapter on purpose: its place at the head of the spine does not depend
        // on the order of calls. It takes no chapter index, and its id is "front".
        document.addFrontFile(streamOf(xhtmlPage("f", "<p>f</p>")), "front.html");
    });
    const auto entries = readWithPython(book);
    Opf opf(entries);
    EXPECT_EQ(opf.manifestIds, (std::vector<std::string>{"ncx", "front", "id-0"}));
    EXPECT_EQ(opf.spineHrefs, (std::vector<std::string>{"front.html", "c1.html"}));
    EXPECT_STREQ(Ncx(entries).navMap().child("navPoint").child("content").attribute("src").value(), "front.html");
}

// With no file registered the spine still gets one page, and the navigation point leads to it. The
// angle brackets in the title must be escaped when written: unescaped, they would open an element
// and the title would not read back whole.
TEST(Package, BookWithoutContentGetsATitlePage)
{
    const std::string book = buildPackage([](EPUB::EPUBDocument& document) { document.setTitle("Only <Title>"); });
    const auto entries = readWithPython(book);
    Opf opf(entries);
    ASSERT_EQ(opf.spineHrefs.size(), 1u);
    pugi::xml_document page;
    parseXml(page, entryBytes(entries, "OEBPS/" + opf.spineHrefs[0]));
    EXPECT_STREQ(page.child("html").child("head").child("title").text().get(), "Only <Title>");
    EXPECT_EQ(Ncx(entries).navMap().child("navPoint").child("content").attribute("src").value(), opf.spineHrefs[0]);
}

TEST(Package, ContentIsCopiedWholeWhereverTheStreamStands)
{
    const std::string page = xhtmlPage("p", "<p>all of it</p>");
    TempFolder folder;
    const std::filesystem::path onDisk = folder.path() / "page.html";
    // The temporary stream closes at the end of this statement, so the whole page is on disk
    // before it is opened for reading below.
    std::ofstream(onDisk, std::ios::binary) << page;
    const std::string book = buildPackage([&](EPUB::EPUBDocument& document) {
        auto content = streamOf(page);
        // Moved to the end, the stream would yield nothing if copying began at its current
        // position.
        content->seek(0, Core::IO::SeekOrigin::End);
        document.addContentFile(content, "p.html", 0);
        document.addContentFile(streamOf(""), "empty.html", 1);
        auto file = Core::makeObject<Core::IO::FileStream>(Core::String(onDisk.string()), Core::IO::FileMode::Read);
        std::uint8_t skipped[8];
        // Leaves the file stream 8 bytes in; the entry must hold those bytes all the same.
        file->read(skipped, sizeof skipped);
        document.addContentFile(file, "disk.html", 2);
    });
    const auto entries = readWithPython(book);
    EXPECT_EQ(entryBytes(entries, "OEBPS/p.html"), page);
    EXPECT_EQ(entryBytes(entries, "OEBPS/empty.html"), "");
    EXPECT_EQ(entryBytes(entries, "OEBPS/disk.html"), page);
}

TEST(Package, NcxUidIsTheOpfIdentifier)
{
    // Builds a one-page book, with an identifier set if one is given, checks that OPF and NCX
    // agree on it and returns it. Just the identifier and the file name vary between calls.
    auto identifiers = [](const std::string& setIdentifier, const std::string& name) {
        const auto entries = readWithPython(buildPackage([&](EPUB::EPUBDocument& document) {
            if (!setIdentifier.empty()) document.setIdentifier(setIdentifier);
            document.addContentFile(streamOf(xhtmlPage("t", "<p>t</p>")), name, 0);
        }));
        const std::string opfIdentifier = Opf(entries).identifier();
        EXPECT_EQ(Ncx(entries).meta("dtb:uid"), opfIdentifier);
        return opfIdentifier;
    };
    const std::string set = "urn:uuid:0f3c5a1e-8b2d-5e4f-9a6b-7c8d9e0f1a2b";
    EXPECT_EQ(identifiers(set, "root.html"), set);

    // Without one set, the identifier still follows from the book, never from chance.
    const std::string derived = identifiers("", "root.html");
    EXPECT_EQ(derived.rfind("urn:uuid:", 0), 0u);
    // "urn:uuid:" has 9 characters and a UUID in text form has 36.
    EXPECT_EQ(derived.size(), 9u + 36u);
    // Building the same book twice must give the same identifier, and a change of file name alone
    // must give another.
    EXPECT_EQ(identifiers("", "root.html"), derived);
    EXPECT_NE(identifiers("", "other.html"), derived);
}

class PackageNames : public testing::TestWithParam<const char*> {};

// A refused name must leave the document usable: the exception is caught inside the builder, and
// the next file can still take chapter 0.
TEST_P(PackageNames, RefusesANameThatIsNoPlainFileName)
{
    const std::string book = buildPackage([&](EPUB::EPUBDocument& document) {
        EXPECT_THROW(document.addContentFile(streamOf(xhtmlPage("x", "<p>x</p>")), GetParam(), 0),
                     Core::ArgumentException);
        document.addContentFile(streamOf(xhtmlPage("ok", "<p>ok</p>")), "ok.html", 0);  // the index stayed free
    });
    const auto entries = readWithPython(book);
    EXPECT_EQ(Opf(entries).spineHrefs, (std::vector<std::string>{"ok.html"}));
    // No entry may lie outside the known places, so nothing of a name such as "../x.html" has
    // reached the archive.
    for (const ArchiveEntry& entry : entries)
        EXPECT_TRUE(entry.name == "mimetype" || entry.name.rfind("META-INF/", 0) == 0 ||
                    entry.name.rfind("OEBPS/", 0) == 0)
            << entry.name;
}

// Covers empty and dot names, both kinds of slash, a drive prefix, a leading dot, a control
// character and the names of the package's own entries, whatever their case. No name generator is
// given, so the cases are numbered: these strings could not serve as test names.
INSTANTIATE_TEST_SUITE_P(Unsafe, PackageNames,
                         testing::Values("", ".", "..", "../x.html", "../../x.html", "/x.html", "a/b.html", "a\\b.html",
                                         "C:x.html", ".hidden.html", "x\n.html", "epb.opf", "EPB.NCX", "images"));

// Two names that differ just in case would fall on one file where the file system ignores case.
// Index 1 is free and a front file needs no index, so the name is the one ground for refusing
// either call.
TEST(Package, RefusesANameAlreadyInUseWhateverItsCase)
{
    const std::string book = buildPackage([&](EPUB::EPUBDocument& document) {
        document.addContentFile(streamOf(xhtmlPage("a", "<p>a</p>")), "Chapter.html", 0);
        EXPECT_THROW(document.addContentFile(streamOf(xhtmlPage("b", "<p>b</p>")), "chapter.HTML", 1),
                     Core::ArgumentException);
        EXPECT_THROW(document.addFrontFile(streamOf(xhtmlPage("f", "<p>f</p>")), "Chapter.html"),
                     Core::ArgumentException);
    });
    EXPECT_EQ(Opf(readWithPython(book)).spineHrefs, (std::vector<std::string>{"Chapter.html"}));
}

// The calls go in the order the document expects: container, content, finalize. The late file has
// an unused name and an unused index, which leaves the finished state as the reason to throw.
TEST(Package, RefusesContentAfterFinalize)
{
    auto output = Core::makeObject<Core::IO::MemoryStream>();
    auto document = Core::makeObject<EPUB::EPUBDocument>(output);
    document->writeContainer();
    document->addContentFile(streamOf(xhtmlPage("a", "<p>a</p>")), "a.html", 0);
    document->finalize();
    EXPECT_THROW(document->addContentFile(streamOf(xhtmlPage("b", "<p>b</p>")), "b.html", 1), Core::Exception);
}

}  // namespace
