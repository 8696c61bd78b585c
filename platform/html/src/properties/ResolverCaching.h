#pragma once

// The resolver's caching, apart from its algorithm: most elements specify a few
// properties and follow a sibling with the same parent, so a push touches only what
// differs from the last element at its depth.
#include "properties/PropertyTable.h"
#include "properties/PropertyValue.h"
#include "properties/Shorthands.h"

#include <array>
#include <bit>
#include <cstdint>
#include <span>
#include <string_view>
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
// others (5.1.4); after a sibling with the same parent, restoring what the sibling wrote
// gives the same start as a full copy.
class ValuesSlot {
public:
    // Starts the values of the element numbered `generation`, a child of `parent` (filled
    // by the element numbered parentGeneration; 0 for the initial values).
    void start(const ComputedValues& parent, std::uint64_t parentGeneration, std::uint64_t generation,
               const InheritanceTable& table);
    // Sets a computed value and remembers it for the next start.
    void write(std::size_t i, const PropertyValue& v)
    {
        values_[i] = v;
        written_.push_back(static_cast<std::uint8_t>(i));
    }
    // Sets a value that every element at this depth sets again (not remembered).
    void overwrite(std::size_t i, const PropertyValue& v) { values_[i] = v; }
    const ComputedValues& values() const { return values_; }
    std::uint64_t generation() const { return generation_; }

private:
    ComputedValues values_;
    std::vector<std::uint8_t> written_;
    bool initialised_ = false;
    std::uint64_t generation_ = 0;
    std::uint64_t parentGeneration_ = 0;
};

}  // namespace HTML
