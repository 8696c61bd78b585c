/*
 * Turns chapter ids into file names that differ by more than letter case. A plain id is used as it
 * stands, otherwise a hash of it gives the stem. Every name passes through take(), which records
 * it, so the result depends on the order of calls.
 */
#include "engine/ChapterNames.h"

#include "package/PackageNames.h"

#include <core/AsciiCase.h>
#include <core/Sha1.h>

#include <array>

namespace EPUB::engine {
namespace {

// Long names break on file systems with short path limits.
constexpr std::size_t kMaxStemLength = 100;

bool isPlainCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.';
}

// Windows treats these as devices whatever extension follows them.
bool isDeviceName(std::string_view stem)
{
    // Only the part before the first dot counts: "con.notes" gives "con" and is refused, while
    // "com10" passes because of its length.
    std::string base = Core::asciiLower(stem.substr(0, stem.find('.')));
    static constexpr std::array<std::string_view, 4> fixed = {"con", "prn", "aux", "nul"};
    for (std::string_view name : fixed)
        if (base == name) return true;
    if (base.size() == 4 && (base.starts_with("com") || base.starts_with("lpt")) && base[3] >= '0' && base[3] <= '9')
        return true;
    return false;
}

}  // namespace

bool isPlainFileStem(std::string_view id)
{
    // The empty test must come first, since front() needs a character.
    if (id.empty() || id.size() > kMaxStemLength || id.front() == '.') return false;
    for (char c : id)
        if (!isPlainCharacter(c)) return false;
    return !isDeviceName(id);
}

std::string ChapterNamer::nameFor(std::string_view id)
{
    if (isPlainFileStem(id)) {
        std::string name = std::string(id) + extension_;
        // With ".xhtml", an id such as "cover" would take a name the package writes itself.
        if (!isReservedPackageName(name) && take(name)) return name;
    }
    // Also reached when a plain id's name is taken, as "Intro" after "intro".
    std::string stem = "chapter-" + Core::Sha1::hex(Core::Sha1::digest(id)).substr(0, 12);
    std::string name = stem + extension_;
    for (int suffix = 2; !take(name); ++suffix) name = stem + "-" + std::to_string(suffix) + extension_;
    return name;
}

std::string ChapterNamer::continuationName(const std::string& stem, int part)
{
    const std::string partStem = stem + "-" + std::to_string(part);
    std::string name = partStem + extension_;
    // If "a-2.html" is taken, part 2 of "a" becomes "a-2-2.html".
    for (int suffix = 2; !take(name); ++suffix) name = partStem + "-" + std::to_string(suffix) + extension_;
    return name;
}

// Testing a free name also claims it.
bool ChapterNamer::take(const std::string& name) { return takenFolded_.insert(Core::asciiLower(name)).second; }

}  // namespace EPUB::engine
