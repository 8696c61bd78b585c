/*
 * Gives a new element its starting values with little copying, and lets one that repeats an
 * earlier element replay that one's writes. A slot undoes the writes it logged since its last
 * start. The memo expects begin, then add for each attribute, then find, and remember when find
 * fails. Its entries hold offsets into shared vectors of parts and writes, so entries, vectors and
 * index are emptied together.
 */
#include "properties/ResolverCaching.h"

#include "properties/NameLookup.h"

#include <algorithm>
#include <bit>

namespace HTML {

void ValuesSlot::start(const ComputedValues& parent, std::uint64_t parentValues, const InheritanceTable& table)
{
    if (initialised_) {
        // A property the last element wrote goes back to the parent's value if it inherits, else
        // to the initial one; one logged twice is just restored twice. This reads the log, so its
        // count is reset only further down.
        for (std::uint8_t i : written()) values_[i] = table.inherited[i] ? parent[i] : (*table.initial)[i];
        // A parent of other values: its inherited values replace the old parent's.
        if (parentValues_ != parentValues)
            for (const InheritanceRun& run : table.runs)
                if (run.inherited) std::copy_n(parent.begin() + run.start, run.count, values_.begin() + run.start);
    } else {
        for (const InheritanceRun& run : table.runs)
            std::copy_n((run.inherited ? parent : *table.initial).begin() + run.start, run.count,
                        values_.begin() + run.start);
        initialised_ = true;
    }
    writtenCount_ = 0;
    parentValues_ = parentValues;
}

namespace {

std::uint64_t mix(std::uint64_t h, std::uint64_t v)
{
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h;
}

}  // namespace

ValuesMemo::ValuesMemo(bool manyDocuments) : texts_(manyDocuments)
{
    // Sized for a chapter's distinct elements: growing from nothing would reallocate each
    // vector several times in a chapter rendered with a memo of its own.
    key_.reserve(16);
    entries_.reserve(64);
    parts_.reserve(256);
    writes_.reserve(512);
}

void ValuesMemo::startDocument(double referenceWidth)
{
    // Compared by bits, so 0.0 and -0.0 count as different widths and a NaN matches itself.
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(referenceWidth);
    if (started_ && bits != widthBits_) clear();
    started_ = true;
    widthBits_ = bits;
    // No view from the document before is in use any more.
    texts_.releaseRetired();
}

void ValuesMemo::begin(std::uint64_t parentContent, std::uint8_t role)
{
    parent_ = parentContent;
    role_ = role;
    hash_ = mix(mix(0, parentContent), role);
    excluded_ = false;
    key_.clear();
}

void ValuesMemo::add(std::uint8_t code, std::string_view text)
{
    key_.push_back({code, text});
    hash_ = mix(mix(hash_, code), hashShortText(text) >> 32);
}

bool ValuesMemo::matches(const Entry& e) const
{
    if (e.parent != parent_ || e.role != role_ || e.partCount != key_.size()) return false;
    for (std::size_t i = 0; i < key_.size(); ++i) {
        const Part& kept = parts_[e.parts + i];
        if (kept.code != key_[i].code || kept.text != key_[i].text) return false;
    }
    return true;
}

bool ValuesMemo::find(Replay& replay) const
{
    if (excluded_) return false;
    const std::int64_t found = index_.find(hash_, [&](std::uint32_t i) { return matches(entries_[i]); });
    if (found < 0) return false;
    const Entry& e = entries_[static_cast<std::size_t>(found)];
    replay.content = e.content;
    // A view into writes_, which the next remember may reallocate or empty: replay it before then.
    replay.writes = std::span(writes_).subspan(e.writes, e.writeCount);
    return true;
}

void ValuesMemo::clear()
{
    entries_.clear();
    parts_.clear();
    writes_.clear();
    index_.clear();
    texts_.retire();
}

std::uint64_t ValuesMemo::remember(std::span<const std::uint8_t> written, const ComputedValues& values)
{
    // Drawn even for an excluded element, so that its children do not match entries of another
    // parent. clear() leaves the counter alone, so numbers held by open elements are not given
    // again.
    const std::uint64_t content = ++lastContent_;
    if (excluded_) return content;
    // Must precede the offsets taken below, which clear() would make stale.
    if (entries_.size() == kMaxEntries || texts_.bytes() > kMaxTextBytes) clear();
    Entry e{parent_,
            content,
            role_,
            static_cast<std::uint32_t>(parts_.size()),
            static_cast<std::uint32_t>(key_.size()),
            static_cast<std::uint32_t>(writes_.size()),
            static_cast<std::uint32_t>(written.size())};
    // The texts are the document's: kept as copies for the documents after it.
    for (const Part& part : key_) parts_.push_back({part.code, texts_.keep(part.text)});
    for (std::uint8_t i : written) {
        // A property logged twice gives two pairs with the same final value, so a replay in order
        // ends as the first element did.
        PropertyValue& kept = writes_.emplace_back(i, values[i]).second;
        kept.text = texts_.keep(kept.text);
    }
    index_.insert(hash_, static_cast<std::uint32_t>(entries_.size()));
    entries_.push_back(e);
    return content;
}

}  // namespace HTML
