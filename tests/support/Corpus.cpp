/*
 * Locates corpus books on disk and words the handling of an absent one, with the environment read
 * afresh on each call.
 */
#include "Corpus.h"

#include <cstdlib>

namespace TestSupport {

std::filesystem::path corpusFolder()
{
    // A variable that is set but empty counts as unset.
    const char* chosen = std::getenv("FO2EPUB_CORPUS");
    return chosen && *chosen ? chosen : FO2EPUB_CORPUS_DIR;
}

std::filesystem::path corpusBook(std::string_view name)
{
    std::string book(name);
    return corpusFolder() / book / (book + ".fo");
}

bool corpusRequired()
{
    // The match is exact: "1" or "TRUE" does not count.
    const char* ci = std::getenv("CI");
    return ci && std::string_view(ci) == "true";
}

std::string corpusCaseName(std::string_view book)
{
    std::string name(book);
    for (char& c : name)
        if (c == '-') c = '_';
    return name;
}

std::string corpusAbsent(const std::filesystem::path& file)
{
    return "corpus file " + file.string() + " is absent (set FO2EPUB_CORPUS to the corpus folder)";
}

}  // namespace TestSupport
