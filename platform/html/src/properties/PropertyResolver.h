#pragma once

#include "properties/Expression.h"
#include "properties/PropertyTable.h"
#include "properties/PropertyValue.h"
#include "properties/ResolverCaching.h"

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace HTML {

struct Attribute {
    std::string_view name;  // without prefix for FO properties; "xml:lang" keeps its prefix
    std::string_view value;
};

// How margins of the element take part in the indent model (7.11.7-8, 5.3.2).
enum class BoxRole : std::uint8_t { Inline, Block, ListBlock };

// Resolves properties top-down, once per element, as XSL 1.1 5.1-5.3 define them: a
// stack holds the computed values of the open ancestors, so inheritance, from-parent(),
// from-nearest-specified-value() and body-start() read their values directly.
class PropertyResolver : private ExpressionEnvironment {
public:
    // referenceWidth: the body region's width in points, the base of width percentages.
    explicit PropertyResolver(double referenceWidth);
    // The same with a memo the caller keeps from one document to the next, which a
    // resolver uses alone while it lives.
    PropertyResolver(double referenceWidth, ValuesMemo& memo);

    // Computes the element's values from its attributes and its parent (the current top)
    // and makes them the top. `column` gives from-table-column() its values for a cell.
    void push(std::span<const Attribute> attributes, BoxRole role, const ComputedValues* column = nullptr);
    void pop();
    // The value that push would give one property of an element about to be pushed, for a
    // property that is not inherited and whose value refers to no ancestor's (a cell's
    // column-number and starts-row, needed to choose its column before it is pushed).
    PropertyValue peek(std::span<const Attribute> attributes, PropertyId id) const;

    const ComputedValues& top() const { return levels_[depth_ - 1].values.values(); }
    // The values the top's parent has (the initial values below the root).
    const ComputedValues& parentOfTop() const { return depth_ >= 2 ? levels_[depth_ - 2].values.values() : initial_; }
    // The values at a depth from 0 (the root); depth < depth().
    const ComputedValues& valuesAt(std::size_t depth) const { return levels_[depth].values.values(); }
    const ComputedValues& initialValues() const { return initial_; }
    // A number for the values at a depth: two depths (or two elements) with the same number
    // have equal values; 0 is the initial values'. Elements that repeat one another share it.
    std::uint64_t contentAt(std::size_t depth) const { return levels_[depth].content; }
    std::size_t depth() const { return depth_; }
    double referenceWidth() const { return referenceWidth_; }
    // The top's language, from xml:lang or language/country; empty when none is known.
    std::string_view language() const { return levels_[depth_ - 1].language; }

    // Whether the top element specified the property itself (not inherited, not initial).
    bool specifiedOnTop(PropertyId id) const { return !levels_[depth_ - 1].specified[index(id)].empty(); }
    // Whether the top element or one of its ancestors specified it.
    bool specifiedOnPath(PropertyId id) const;

private:
    PropertyResolver(double referenceWidth, ValuesMemo* memo);
    // The property a function's argument names (the one being computed when it names none);
    // nothing for a name that is no property.
    std::optional<PropertyId> argumentProperty(std::string_view property) const;
    struct Level {
        ValuesSlot values;
        SpecifiedTexts specified;
        std::string_view language;
        int listBlock = -1;  // the level of the closest list-block at or above this one
        const ComputedValues* column = nullptr;
        std::uint64_t content = 0;  // see contentAt
    };

    PropertyValue fromParent(std::string_view property) const override;
    PropertyValue nearestSpecified(std::string_view property) const override;
    PropertyValue fromTableColumn(std::string_view property) const override;
    double bodyStart() const override;
    double labelEnd() const override;

    // The values of an element that no kept one repeats, from its specified texts.
    void compute(Level& level, const ComputedValues& parent, BoxRole role, bool rtl);
    PropertyValue evaluate(PropertyId id, std::string_view text, const Level& level,
                           const ComputedValues& parent) const;

    double referenceWidth_;
    const ComputedValues& initial_;
    // absolute property -> the relative one that corresponds to it, per direction
    const std::array<PropertyId, kPropertyCount>& relativeOfLtr_;
    const std::array<PropertyId, kPropertyCount>& relativeOfRtl_;
    const std::array<bool, kPropertyCount>& relative_;  // has a corresponding absolute property
    // The relative properties whose value is their absolute one's, with that one, per direction.
    const std::vector<std::pair<std::uint8_t, std::uint8_t>>&mirrorsLtr_, &mirrorsRtl_;
    const InheritanceTable& inheritance_;
    ShorthandTexts shorthands_;            // the pushed element's
    std::unique_ptr<ValuesMemo> ownMemo_;  // when the caller keeps none: for this document alone
    ValuesMemo& memo_;
    std::vector<Level> levels_;  // grows to the document's depth once, then is reused
    std::size_t depth_ = 0;
    PropertyId computing_ = PropertyId::Count;  // for from-parent() without argument
};

// Border widths thin/medium/thick (7.8.20) in points.
double borderWidthKeyword(std::string_view keyword);

}  // namespace HTML
