/*
 * Keeps the class of each set of CSS inputs, so that a repeated box gets its class without its
 * declarations being built again. A caller makes a Key and asks find; when that returns nothing,
 * the caller builds the text, gets a class for it and hands both to remember. The index maps a
 * key's hash to a position in classes_, and each entry there points to its declarations in texts_,
 * so the three are filled and emptied together. startDocument must come before a new document's
 * first find, or classes of the previous style sheet would be returned.
 */
#include "render/ClassMemo.h"

#include <bit>

namespace HTML {

namespace {

// Doubles by their bits: equal keys must give equal text, and -0 is not 0 to a formatter.
std::uint64_t bits(double v) { return std::bit_cast<std::uint64_t>(v); }

// One step of the key's hash: a multiply carries each field into the high bits, which the
// end mixes down, at two instructions a field (the key is hashed for every box).
std::uint64_t step(std::uint64_t h, std::uint64_t v) { return (h ^ v) * 0x9E3779B97F4A7C15ull; }

}  // namespace

ClassMemo::Key::Key(std::uint64_t ownContent, std::uint64_t mergedContent, std::uint64_t parentContent,
                    const CssBase& base, CssRole cssRole)
    : own(ownContent), merged(mergedContent), parent(parentContent), startIndent(base.startIndent),
      endIndent(base.endIndent), ownStartIndent(base.ownStartIndent), ownEndIndent(base.ownEndIndent),
      referenceWidth(base.referenceWidth), labelWidth(base.labelWidth), startMarginCap(base.startMarginCap),
      spaceBefore(base.spaceBefore), role(cssRole), stackedLabel(base.stackedLabel), termLabel(base.termLabel),
      blockAsSpan(base.blockAsSpan), fixedLayout(base.fixedLayout), discardSpaceBefore(base.discardSpaceBefore),
      shortBox(base.shortBox), breakBefore(base.breakBefore), url(base.url)
{
}

bool ClassMemo::Key::operator==(const Key& o) const
{
    // Comparing bits also lets a NaN match the same NaN, which == on doubles would refuse, so such
    // a key can be found again.
    return own == o.own && merged == o.merged && parent == o.parent && bits(startIndent) == bits(o.startIndent) &&
           bits(endIndent) == bits(o.endIndent) && bits(ownStartIndent) == bits(o.ownStartIndent) &&
           bits(ownEndIndent) == bits(o.ownEndIndent) && bits(referenceWidth) == bits(o.referenceWidth) &&
           bits(labelWidth) == bits(o.labelWidth) && bits(startMarginCap) == bits(o.startMarginCap) &&
           bits(spaceBefore) == bits(o.spaceBefore) && role == o.role && stackedLabel == o.stackedLabel &&
           termLabel == o.termLabel && blockAsSpan == o.blockAsSpan && fixedLayout == o.fixedLayout &&
           discardSpaceBefore == o.discardSpaceBefore && shortBox == o.shortBox && breakBefore == o.breakBefore &&
           url == o.url;
}

std::uint64_t ClassMemo::hashOf(const Key& k)
{
    // referenceWidth and the fields of a key are all compared in operator==, but referenceWidth is
    // not hashed: keys that differ only there share a hash and are told apart by the comparison.
    std::uint64_t h = step(step(step(0, k.own), k.merged), k.parent);
    for (double v :
         {k.startIndent, k.endIndent, k.ownStartIndent, k.ownEndIndent, k.labelWidth, k.startMarginCap, k.spaceBefore})
        h = step(h, bits(v));
    // The role fills the low 8 bits and each bool has its own bit above them, so no two
    // combinations coincide: a Cell (6) with only shortBox set gives 6 + 2048 = 2054.
    const std::uint64_t flags = static_cast<std::uint64_t>(k.role) | std::uint64_t(k.stackedLabel) << 8 |
                                std::uint64_t(k.fixedLayout) << 9 | std::uint64_t(k.discardSpaceBefore) << 10 |
                                std::uint64_t(k.shortBox) << 11 | std::uint64_t(k.breakBefore) << 12 |
                                std::uint64_t(k.url) << 13 | std::uint64_t(k.termLabel) << 14 |
                                std::uint64_t(k.blockAsSpan) << 15;
    h = step(h, flags);
    // The index reads the low bits.
    h ^= h >> 32;
    // The multiply in step carries only upwards, and a round double such as 12.0 has nothing but
    // zeros in its low 32 bits. Without folding the high half down, many keys would agree in the
    // bits the index reads.
    h *= 0xD6E8FEB86659FD93ull;
    return h ^ (h >> 32);
}

std::optional<std::size_t> ClassMemo::find(const Key& key, StyleSheet& styles)
{
    const std::int64_t found = index_.find(hashOf(key), [&](std::uint32_t i) { return classes_[i].key == key; });
    if (found < 0) return std::nullopt;
    Entry& e = classes_[static_cast<std::size_t>(found)];
    // The kept number belongs to another document's style sheet. This document's sheet is given
    // the text and the entry takes the number it returns, so later finds in the same document skip
    // this step.
    if (e.document != document_) {
        e.classId = styles.classFor(std::string_view(texts_).substr(e.textStart, e.textLength));
        e.document = document_;
    }
    return e.classId;
}

void ClassMemo::remember(const Key& key, std::string_view declarations, std::size_t classId)
{
    // Emptying all three together keeps index positions and text offsets valid. A single text
    // longer than the limit is still stored, alone at first.
    if (classes_.size() == kMaxEntries || texts_.size() + declarations.size() > kMaxTextBytes) {
        classes_.clear();
        texts_.clear();
        index_.clear();
    }
    // The position is taken before the push, so it is the one the new entry gets. The key is not
    // looked up first, so this belongs after a find that returned nothing.
    index_.insert(hashOf(key), static_cast<std::uint32_t>(classes_.size()));
    classes_.push_back({key, static_cast<std::uint32_t>(texts_.size()), static_cast<std::uint32_t>(declarations.size()),
                        document_, classId});
    texts_ += declarations;
}

}  // namespace HTML
