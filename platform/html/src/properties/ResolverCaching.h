#pragma once

// The resolver's caching, apart from its algorithm: most elements specify a few
// properties and follow a sibling with the same parent, so a push touches only what
// differs from the last element at its depth.
#include "properties/HashIndex.h"
#include "properties/PropertyTable.h"
#include "properties/PropertyValue.h"
#include "properties/Shorthands.h"
#include "properties/TextArena.h"

#include <array>
#include <bit>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace HTML {

using ComputedValues = std::array<PropertyValue, kPropertyCount>;

// Consecutive properties (in PropertyId order) that all inherit, or all start from their
// initial value (5.1.4): a new element's values are copied run by run.
struct InheritanceRun {
    std::size_t start, count;
    bool inherited;
};

// What a child's values start from: the parent's inherited values, the initial others.
struct InheritanceTable {
    const ComputedValues* initial = nullptr;
    std::span<const InheritanceRun> runs;
    std::array<bool, kPropertyCount> inherited{};
};

// A set of properties, visited in PropertyId order by its members alone.
class PropertySet {
public:
    void add(std::size_t i) { bits_[i / 64] |= std::uint64_t(1) << (i % 64); }
    bool contains(std::size_t i) const { return (bits_[i / 64] >> (i % 64)) & 1; }
    template <class Visit>
    void forEach(Visit visit) const
    {
        for (std::size_t word = 0; word < kWords; ++word)
            for (std::uint64_t bits = bits_[word]; bits != 0; bits &= bits - 1)
                visit(word * 64 + static_cast<std::size_t>(std::countr_zero(bits)));
    }

private:
    static constexpr std::size_t kWords = (kPropertyCount + 63) / 64;
    std::array<std::uint64_t, kWords> bits_{};
};

// The attribute texts an element specifies, by property; cleared by what was set only.
class SpecifiedTexts {
public:
    // Made anew for each chapter: room for what most elements specify, not grown to it.
    SpecifiedTexts() { ids_.reserve(kTypicalCount); }
    void clear()
    {
        for (std::uint8_t i : ids_) texts_[i] = {};
        ids_.clear();
    }
    void set(PropertyId id, std::string_view text)
    {
        texts_[index(id)] = text;
        ids_.push_back(static_cast<std::uint8_t>(index(id)));
    }
    std::string_view operator[](std::size_t i) const { return texts_[i]; }
    // The properties set since the last clear (a property set twice appears twice).
    std::span<const std::uint8_t> ids() const { return ids_; }

private:
    static_assert(kPropertyCount <= 256, "ids are bytes");
    static constexpr std::size_t kTypicalCount = 16;
    std::array<std::string_view, kPropertyCount> texts_{};
    std::vector<std::uint8_t> ids_;
};

// One element's shorthand texts and what they expand to (5.2); only an element that uses
// a shorthand pays for clearing them.
class ShorthandTexts {
public:
    void begin() { used_ = false; }
    void set(ShorthandId id, std::string_view text)
    {
        if (!used_) texts_.fill({});
        texts_[static_cast<std::size_t>(id)] = text;
        used_ = true;
    }
    // Expands the texts set since begin().
    void expand()
    {
        if (!used_) return;
        expanded_.fill({});
        expandShorthands(texts_, expanded_);
    }
    // The text a shorthand gives the property; empty for none.
    std::string_view expanded(std::size_t i) const { return used_ ? expanded_[i] : std::string_view(); }
    template <class Visit>
    void forEachExpanded(Visit visit) const
    {
        if (!used_) return;
        for (std::size_t i = 0; i < kPropertyCount; ++i)
            if (!expanded_[i].empty()) visit(i);
    }

private:
    bool used_ = false;
    std::array<std::string_view, kShorthandCount> texts_{};
    ShorthandValues expanded_{};
};

// The computed values of one depth of the element stack, reused by each element entered
// at that depth. An element starts from its parent's inherited values and the initial
// others (5.1.4); after a sibling with a parent of the same values, restoring what the
// sibling wrote gives the same start as a full copy.
class ValuesSlot {
public:
    // Starts the values of a child of `parent`, whose values the number `parentValues`
    // stands for: equal numbers for equal values (0 for the initial values).
    void start(const ComputedValues& parent, std::uint64_t parentValues, const InheritanceTable& table);
    // Sets a computed value and remembers it for the next start.
    void write(std::size_t i, const PropertyValue& v)
    {
        values_[i] = v;
        // An element computes each property once, and a relative one again as its absolute
        // one, so the room runs out only for a caller that writes one again and again: its
        // next start copies everything.
        if (writtenCount_ < written_.size())
            written_[writtenCount_++] = static_cast<std::uint8_t>(i);
        else
            initialised_ = false;
    }
    const ComputedValues& values() const { return values_; }
    // The properties written since start, in order (all of them up to the room's size).
    std::span<const std::uint8_t> written() const { return std::span(written_).first(writtenCount_); }

private:
    ComputedValues values_;
    // Room for every property twice, in the slot: a slot is made anew for each chapter, and
    // is written for every element.
    std::array<std::uint8_t, 2 * kPropertyCount> written_;
    std::size_t writtenCount_ = 0;
    bool initialised_ = false;
    std::uint64_t parentValues_ = 0;
};

// Elements that repeat one another (a parent of the same content number, the same property
// attributes, the same box role) compute the same values: the first one's writes are kept
// and replayed for the others, who share its content number. A parent's number stands for
// its own key, so equal numbers mean equal keys up to the root, and what a function reads
// of an ancestor is in the key too. What is derived from values alone (their CSS) can be
// kept by the number. A memo may serve document after document (its texts are its own
// copies, and numbers are never given twice), so that an element like one of an earlier
// document replays it. Bounded: when full, it forgets everything and starts again.
class ValuesMemo {
public:
    // `manyDocuments` false: a memo of one document, whose texts outlive it, keeps views of
    // them instead of copies (a document of distinct attributes would otherwise hold a copy
    // of each until it ends).
    explicit ValuesMemo(bool manyDocuments);
    // Starts a document whose percentages of width refer to `referenceWidth` (points): what
    // was computed against another width is forgotten. Views of texts the memo gave out
    // before stay valid until the next document starts.
    void startDocument(double referenceWidth);
    // Texts inside `lasting` outlive every document this memo serves: it keeps views of them.
    void setLastingText(std::string_view lasting) { texts_.setLasting(lasting); }
    // Starts the key of an element whose parent has the content number `parentContent`.
    void begin(std::uint64_t parentContent, std::uint8_t role);
    // One attribute that sets a property (code < 128) or a shorthand (128 + its id).
    void add(std::uint8_t code, std::string_view text);
    // Values that depend on more than the key (a table column's): not kept.
    void exclude() { excluded_ = true; }

    // The writes of an element with the same key, as in remember; false when none is kept.
    struct Replay {
        std::uint64_t content = 0;
        std::span<const std::pair<std::uint8_t, PropertyValue>> writes;
    };
    bool find(Replay& replay) const;
    // The content number of the element just computed, and its writes kept for its repeats:
    // `written` in order, their values as they ended in `values`.
    std::uint64_t remember(std::span<const std::uint8_t> written, const ComputedValues& values);

private:
    struct Part {
        std::uint8_t code;
        std::string_view text;
    };
    struct Entry {
        std::uint64_t parent, content;
        std::uint8_t role;
        std::uint32_t parts, partCount, writes, writeCount;
    };
    static constexpr std::size_t kMaxEntries = 4096;
    static constexpr std::size_t kMaxTextBytes = std::size_t{1} << 20;

    bool matches(const Entry& e) const;
    void clear();

    // The key being built.
    std::uint64_t parent_ = 0, hash_ = 0;
    std::uint8_t role_ = 0;
    bool excluded_ = false;
    std::vector<Part> key_;

    std::uint64_t lastContent_ = 0;  // content numbers given so far; 0 is the initial values
    std::uint64_t widthBits_ = 0;    // of the reference width the entries were computed against
    bool started_ = false;
    TextArena texts_;  // of the parts and the writes
    std::vector<Entry> entries_;
    std::vector<Part> parts_;
    std::vector<std::pair<std::uint8_t, PropertyValue>> writes_;
    HashIndex index_;
};

}  // namespace HTML
