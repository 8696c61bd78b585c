/*
 * Computes an element's property values from its attributes and its surroundings, with one level
 * per open element on a stack. push gathers the attribute texts, starts from the parent's and the
 * initial values, then either replays the writes the memo holds for the same key or runs compute
 * and lets the memo remember the result. compute evaluates expressions with the resolver itself as
 * their environment, so functions inside an expression read back from the same stack. A level
 * builds on the one below it, so a parent is pushed before its children and an element is popped
 * before its next sibling.
 */
#include "properties/PropertyResolver.h"

#include "properties/Shorthands.h"

#include <algorithm>
#include <cmath>

namespace HTML {

namespace {

using P = PropertyId;
using K = PropertyValue::Kind;

constexpr double kMediumFont = 12;  // pt; the initial font-size and CSS "medium"

// Takes the parent's size in points for the relative keywords. A keyword it does not know gives
// the parent's size, as if the property had been inherited.
double fontSizeKeyword(std::string_view k, double parent)
{
    // CSS 2.1 15.7 scale, as XSL 1.1 7.9.4 refers to it.
    if (k == "medium") return kMediumFont;
    // Neighbouring sizes differ by a factor of 1.2, so large is 14.4pt, x-large 17.28pt and
    // xx-large 20.736pt; the small ones divide by the same factors.
    if (k == "large") return kMediumFont * 1.2;
    if (k == "x-large") return kMediumFont * 1.44;
    if (k == "xx-large") return kMediumFont * 1.728;
    if (k == "small") return kMediumFont / 1.2;
    if (k == "x-small") return kMediumFont / 1.44;
    if (k == "xx-small") return kMediumFont / 1.728;
    if (k == "larger") return parent * 1.2;
    if (k == "smaller") return parent / 1.2;
    return parent;
}

}  // namespace

// The result is in points. Any word other than thin and thick counts as medium, so normalizeValue
// never refuses a border width given as a keyword.
double borderWidthKeyword(std::string_view keyword)
{
    if (keyword == "thin") return 0.5;
    if (keyword == "thick") return 2;
    return 1;  // medium
}

namespace {

// The computed form of a value, or None when the property's type cannot take it.
PropertyValue normalizeValue(P id, const PropertyValue& v, const ComputedValues& parent)
{
    // An empty result means refusal: the callers then keep the value they already had or fall back
    // to the initial one, so a bad value acts as if it had not been given.
    switch (propertyInfo(id).type) {
    case ValueType::Weight:
        // 7.9.9: numeric weights; bolder and lighter relative to the parent.
        if (v.is("normal")) return PropertyValue::plainNumber(400);
        if (v.is("bold")) return PropertyValue::plainNumber(700);
        // Under a parent of 400 bolder gives 700 and lighter 100; under 700 bolder stops at 900.
        // The parent's weight has to be a number already, which the normalizing of its own value
        // ensures.
        if (v.is("bolder")) return PropertyValue::plainNumber(std::min(900.0, parent[index(id)].number + 300));
        if (v.is("lighter")) return PropertyValue::plainNumber(std::max(100.0, parent[index(id)].number - 300));
        // Rounds to the nearest hundred and then clamps: 449 gives 400, 450 gives 500 and 1000
        // gives 900.
        if (v.kind == K::Number)
            return PropertyValue::plainNumber(std::clamp(std::round(v.number / 100) * 100, 100.0, 900.0));
        return {};
    case ValueType::LineHeight:
        // 7.16.4: a number inherits as a number; a length or percentage as an absolute value.
        if (v.is("normal") || v.kind == K::Number || v.isLength()) return v;
        return {};
    case ValueType::Color:
        if (v.kind == K::Color) return v;
        // These two stay keywords, so whoever reads a color must expect a keyword as well as a
        // color value.
        if (v.is("transparent") || v.is("currentColor")) return v;
        return {};
    case ValueType::NormalOrLength:
        if (v.is("normal") || v.isLength()) return v;
        return {};
    case ValueType::Length:
    case ValueType::Margin:
        if (v.isLength()) return v;
        // Zero is the one number accepted without a unit: "0" becomes a length of 0pt, while "5"
        // is refused.
        if (v.kind == K::Number && v.number == 0) return PropertyValue::length(0);
        if (v.is("auto") && propertyInfo(id).type == ValueType::Margin) return PropertyValue::length(0);
        return {};
    case ValueType::Integer:
        // Fractions are cut and negative numbers refused: 3.7 gives 3.
        if (v.kind == K::Number && v.number >= 0) return PropertyValue::plainNumber(std::floor(v.number));
        return {};
    case ValueType::Precedence:
        if (v.is("force")) return v;
        // Unlike the integers above, a negative number is allowed and is cut toward zero, so -1.5
        // gives -1.
        if (v.kind == K::Number) return PropertyValue::plainNumber(std::trunc(v.number));
        return {};
    case ValueType::BorderWidth:
        // A negative width is raised to 0 rather than refused, so it still replaces the value the
        // element started with.
        if (v.isLength()) return PropertyValue::length(std::max(0.0, v.number));
        if (v.kind == K::Keyword) return PropertyValue::length(borderWidthKeyword(v.text));
        if (v.kind == K::Number && v.number == 0) return PropertyValue::length(0);
        return {};
    case ValueType::Any:
    case ValueType::Text:
    case ValueType::FontSize:
        break;
    }
    // Font sizes pass unchanged, keywords included; compute turns those into points itself because
    // they depend on the parent's size.
    return v;
}

// What every resolver starts from; the same for all, so computed once.
struct ResolverTables {
    ComputedValues initial;
    std::vector<InheritanceRun> runs;
    InheritanceTable inheritance;  // refers to initial and runs
    // The way back from an absolute property to the relative one that corresponds to it, for each
    // direction; P::Count marks a property without one.
    std::array<PropertyId, kPropertyCount> relativeOfLtr, relativeOfRtl;
    std::array<bool, kPropertyCount> relative{};
    // The relative properties whose value is their absolute one's, with that one, in lr-tb
    // and in rl-tb.
    std::vector<std::pair<std::uint8_t, std::uint8_t>> mirrorsLtr, mirrorsRtl;

    ResolverTables()
    {
        EvaluationContext context;
        context.fontSize = kMediumFont;
        for (std::size_t i = 0; i < kPropertyCount; ++i) {
            const PropertyInfo& info = propertyInfo(static_cast<P>(i));
            // The table being filled also serves as the parent, so an initial text must not rely
            // on the value of a property that comes later in the order.
            initial[i] = normalizeValue(info.id, evaluateExpression(info.initial, context), initial);
        }
        // normalizeValue leaves a font-size keyword as it is, and the em arithmetic needs a length
        // in points, so the size is set directly.
        initial[index(P::FontSize)] = PropertyValue::length(kMediumFont);
        relativeOfLtr.fill(P::Count);
        relativeOfRtl.fill(P::Count);
        for (std::size_t i = 0; i < kPropertyCount; ++i) {
            P id = static_cast<P>(i);
            if (propertyInfo(id).lrTbCorresponding == P::Count) continue;
            relativeOfLtr[index(correspondingAbsolute(id, false))] = id;
            relativeOfRtl[index(correspondingAbsolute(id, true))] = id;
        }
        for (std::size_t i = 0; i < kPropertyCount; ++i) {
            const PropertyInfo& info = propertyInfo(static_cast<P>(i));
            relative[i] = info.lrTbCorresponding != P::Count;
            // The pairs hold indices in a byte, so the number of properties must stay within 256.
            if (info.mirrorsCorresponding) {
                mirrorsLtr.push_back({static_cast<std::uint8_t>(i),
                                      static_cast<std::uint8_t>(index(correspondingAbsolute(info.id, false)))});
                mirrorsRtl.push_back({static_cast<std::uint8_t>(i),
                                      static_cast<std::uint8_t>(index(correspondingAbsolute(info.id, true)))});
            }
            // Neighbouring properties with the same inherited flag form one run. Flags yes, yes,
            // no, yes give the runs (0, 2), (2, 1) and (3, 1) as start and count, so the order of
            // the properties decides how many runs there are.
            if (runs.empty() || runs.back().inherited != info.inherited) runs.push_back({i, 0, info.inherited});
            ++runs.back().count;
            inheritance.inherited[i] = info.inherited;
        }
        inheritance.initial = &initial;
        inheritance.runs = runs;
    }
    // inheritance points at this object's own members, so a copy would refer to the tables of the
    // object it was copied from.
    ResolverTables(const ResolverTables&) = delete;
    ResolverTables& operator=(const ResolverTables&) = delete;
};

const ResolverTables& resolverTables()
{
    // Built on the first call; the language makes that happen once even when several threads get
    // here together, and afterwards the tables are const.
    static const ResolverTables tables;
    return tables;
}

}  // namespace

PropertyResolver::PropertyResolver(double referenceWidth) : PropertyResolver(referenceWidth, nullptr) {}

PropertyResolver::PropertyResolver(double referenceWidth, ValuesMemo& memo) : PropertyResolver(referenceWidth, &memo) {}

// Without a memo from the caller the resolver makes one of its own. memo_ reads *ownMemo_, so
// ownMemo_ must be declared before memo_ in the class: members are initialized in order of
// declaration.
PropertyResolver::PropertyResolver(double referenceWidth, ValuesMemo* memo)
    : referenceWidth_(referenceWidth), initial_(resolverTables().initial),
      relativeOfLtr_(resolverTables().relativeOfLtr), relativeOfRtl_(resolverTables().relativeOfRtl),
      relative_(resolverTables().relative), mirrorsLtr_(resolverTables().mirrorsLtr),
      mirrorsRtl_(resolverTables().mirrorsRtl), inheritance_(resolverTables().inheritance),
      ownMemo_(memo ? nullptr : std::make_unique<ValuesMemo>(false)), memo_(memo ? *memo : *ownMemo_)
{
    // Percentages may refer to the reference width, which is not among the key parts push adds, so
    // the memo is told of it here.
    memo_.startDocument(referenceWidth);
    levels_.reserve(64);
}

void PropertyResolver::push(std::span<const Attribute> attributes, BoxRole role, const ComputedValues* column)
{
    // pop leaves its level in place, so one is added only when the stack gets deeper than before.
    // This comes before any reference into levels_ is taken, because growing may move the levels.
    if (depth_ == levels_.size()) levels_.emplace_back();
    Level& level = levels_[depth_];
    const Level* parentLevel = depth_ > 0 ? &levels_[depth_ - 1] : nullptr;
    const ComputedValues& parent = parentLevel ? parentLevel->values.values() : initial_;
    // A reused level still holds the fields of an earlier element at this depth, so each must be
    // set again even when there is nothing to put in it.
    level.column = column;
    level.listBlock = parentLevel ? parentLevel->listBlock : -1;
    level.language = parentLevel ? parentLevel->language : std::string_view();
    // A list block is its own nearest list, so body-start() in one of its own attributes reads its
    // own values.
    if (role == BoxRole::ListBlock) level.listBlock = static_cast<int>(depth_);
    // Raised before anything is evaluated: the functions an expression can call take
    // levels_[depth_ - 1] as the element itself.
    ++depth_;

    // The specified values: attribute texts by property and by shorthand.
    level.specified.clear();
    shorthands_.begin();
    // The key starts with the parent's content number, 0 at the root, and the role, because
    // compute treats inline elements differently when it derives indents.
    memo_.begin(parentLevel ? parentLevel->content : 0, static_cast<std::uint8_t>(role));
    std::string_view xmlLang;
    for (const Attribute& a : attributes) {
        if (auto id = propertyByName(a.name)) {
            level.specified.set(*id, a.value);
            memo_.add(static_cast<std::uint8_t>(index(*id)), a.value);
        } else if (auto sh = shorthandByName(a.name)) {
            shorthands_.set(*sh, a.value);
            // Properties use the key numbers below 128 and shorthands those from 128 up, so the
            // two stay apart as long as property indices remain under 128.
            memo_.add(static_cast<std::uint8_t>(128 + static_cast<std::size_t>(*sh)), a.value);
            if (*sh == ShorthandId::XmlLang) xmlLang = a.value;
        } else {
            continue;
        }
        // Equal content numbers mean equal keys all the way up, so what a function reads of
        // the parent or an ancestor is in the key; a column is not (5.10.4).
        if (a.value.find("from-table-column") != std::string_view::npos) memo_.exclude();
    }

    // 5.1.4: inherited properties start from the parent's values, the others from their
    // initial values.
    ValuesSlot& values = level.values;
    values.start(parent, parentLevel ? parentLevel->content : 0, inheritance_);
    // The direction is the parent's: an element that sets writing-mode or direction itself still
    // has its own start and end mapped by what surrounds it.
    const bool rtl = parent[index(P::WritingMode)].is("rl-tb") || parent[index(P::Direction)].is("rtl");

    // A hit skips compute and the expansion of shorthands with it. The writes go over the values
    // start has just set up, so the result is the same as if computed.
    if (ValuesMemo::Replay replay; memo_.find(replay)) {
        for (const auto& [i, v] : replay.writes) values.write(i, v);
        level.content = replay.content;
    } else {
        compute(level, parent, role, rtl);
        level.content = memo_.remember(values.written(), values.values());
    }

    // Language: xml:lang wins, else language[-country] (7.31.24, 7.10.2).
    if (!xmlLang.empty()) {
        level.language = xmlLang;
    } else if (!level.specified[index(P::Language)].empty()) {
        std::string_view lang = level.specified[index(P::Language)];
        // "none" keeps the language of the parent level instead of clearing it.
        if (lang != "none") level.language = lang;
    }
}

void PropertyResolver::compute(Level& level, const ComputedValues& parent, BoxRole role, bool rtl)
{
    shorthands_.expand();
    ValuesSlot& values = level.values;

    // Only what the element specifies, and what corresponds to it (5.3), needs computing.
    PropertySet given;
    // Marks a property together with its counterpart, since giving either one changes both. In
    // lr-tb, padding-left also marks padding-start, and the other way round.
    auto touch = [&](std::size_t i) {
        given.add(i);
        P id = static_cast<P>(i);
        if (relative_[i]) given.add(index(correspondingAbsolute(id, rtl)));
        P rel = (rtl ? relativeOfRtl_ : relativeOfLtr_)[i];
        if (rel != P::Count) given.add(index(rel));
    };
    // An attribute with an empty text counts as not specified, here and in chosenText.
    for (std::uint8_t i : level.specified.ids())
        if (!level.specified[i].empty()) touch(i);
    shorthands_.forEachExpanded(touch);
    // The text that determines a property: explicit absolute beats explicit relative,
    // which beats a shorthand (5.3.1, 5.2).
    auto chosenText = [&](P id) -> std::string_view {
        // Both members of a pair arrive at the same text. In lr-tb, padding-left="4pt" with
        // padding-start="6pt" gives 4pt for both, whichever is asked for first.
        const PropertyInfo& info = propertyInfo(id);
        if (info.lrTbCorresponding != P::Count) {
            P absolute = correspondingAbsolute(id, rtl);
            if (!level.specified[index(absolute)].empty()) return level.specified[index(absolute)];
            if (!level.specified[index(id)].empty()) return level.specified[index(id)];
            return shorthands_.expanded(index(absolute));
        }
        if (!level.specified[index(id)].empty()) return level.specified[index(id)];
        P rel = (rtl ? relativeOfRtl_ : relativeOfLtr_)[index(id)];
        if (rel != P::Count && !level.specified[index(rel)].empty()) return level.specified[index(rel)];
        return shorthands_.expanded(index(id));
    };

    // font-size first: em everywhere else refers to it (5.9.13).
    if (given.contains(index(P::FontSize))) {
        std::string_view text = chosenText(P::FontSize);
        if (!text.empty()) {
            // Tells argumentProperty which property a function without an argument means, so it
            // has to be set before every call of evaluate.
            computing_ = P::FontSize;
            PropertyValue v = evaluate(P::FontSize, text, level, parent);
            if (v.is("inherit") || v.isNone())
                v = parent[index(P::FontSize)];
            else if (v.kind == K::Keyword)
                v = PropertyValue::length(fontSizeKeyword(v.text, parent[index(P::FontSize)].number));
            // A size of zero or less, or a bare number, is dropped and the value the level started
            // with remains.
            if (v.isLength() && v.number > 0) values.write(index(P::FontSize), v);
        }
    }

    given.forEach([&](std::size_t i) {
        P id = static_cast<P>(i);
        // The indents wait until the end because they add up margins, paddings and borders that
        // this loop may still change.
        if (id == P::FontSize || id == P::StartIndent || id == P::EndIndent) return;
        std::string_view text = chosenText(id);
        if (text.empty()) return;
        computing_ = id;
        PropertyValue v = evaluate(id, text, level, parent);
        // inherit must be replaced before normalizing: a length property would refuse the word,
        // and a border width would take it for medium.
        if (v.is("inherit")) v = parent[i];
        v = normalizeValue(id, v, parent);
        if (!v.isNone()) values.write(i, v);
    });

    // The relative box properties in terms of the absolute ones they correspond to. Where the
    // element gives neither, both hold their initial values, which are equal.
    for (const auto& [relative, absolute] : rtl ? mirrorsRtl_ : mirrorsLtr_)
        if (given.contains(relative) || given.contains(absolute)) values.write(relative, values.values()[absolute]);

    // 5.3.2: start-indent / end-indent. An explicit indent wins; else a margin on the
    // corresponding side adds to the inherited indent with this element's padding and border.
    auto indent = [&](P indentId, P marginId, P paddingId, P borderWidthId, P borderStyleId) {
        std::string_view text = level.specified[index(indentId)];
        if (!text.empty()) {
            computing_ = indentId;
            PropertyValue v = evaluate(indentId, text, level, parent);
            if (v.is("inherit")) v = parent[index(indentId)];
            // An explicit indent that does not give a length writes nothing, and the margin is not
            // consulted in its place.
            if (v.isLength()) values.write(index(indentId), v);
            return;
        }
        // On an inline element a margin leaves the indents alone; just an explicit indent changes
        // them.
        if (role == BoxRole::Inline) return;
        bool marginGiven = !level.specified[index(marginId)].empty() || !shorthands_.expanded(index(marginId)).empty();
        if (!marginGiven) return;
        const ComputedValues& own = values.values();
        const PropertyValue& margin = own[index(marginId)];
        // A border whose style is none takes no room, whatever its width says.
        double border = own[index(borderStyleId)].is("none") ? 0 : own[index(borderWidthId)].number;
        double m = margin.isLength() ? margin.number : 0;
        // With a parent indent of 10pt, a margin of 20pt, a padding of 3pt and a border of 1pt the
        // indent becomes 34pt. Padding and border are read from the relative properties, so the
        // mirroring above must have run.
        values.write(index(indentId),
                     PropertyValue::length(parent[index(indentId)].number + m + own[index(paddingId)].number + border));
    };
    // In rl-tb the start side is the right one.
    P startMargin = rtl ? P::MarginRight : P::MarginLeft;
    P endMargin = rtl ? P::MarginLeft : P::MarginRight;
    indent(P::StartIndent, startMargin, P::PaddingStart, P::BorderStartWidth, P::BorderStartStyle);
    indent(P::EndIndent, endMargin, P::PaddingEnd, P::BorderEndWidth, P::BorderEndStyle);
    // Outside compute there is no current property; a function without an argument then finds
    // P::Count.
    computing_ = P::Count;
}

PropertyValue PropertyResolver::peek(std::span<const Attribute> attributes, PropertyId id) const
{
    // Looks at one property without pushing a level: shorthands and corresponding properties are
    // not considered, em refers to the parent's font size, and there is no environment or
    // percentage base. A missing, empty or unusable text gives the initial value, not the
    // parent's.
    std::string_view text;
    for (const Attribute& a : attributes)
        if (propertyByName(a.name) == id) text = a.value;  // the last wins, as in push
    if (text.empty()) return initial_[index(id)];
    const ComputedValues& parent = depth_ > 0 ? top() : initial_;
    EvaluationContext context;
    context.fontSize = parent[index(P::FontSize)].number;
    PropertyValue v = evaluateExpression(text, context);
    if (v.is("inherit")) v = parent[index(id)];
    v = normalizeValue(id, v, parent);
    return v.isNone() ? initial_[index(id)] : v;
}

bool PropertyResolver::specifiedOnPath(PropertyId id) const
{
    // Runs from the current element up to the root. Just the property's own attribute counts, not
    // a shorthand that would set it.
    for (std::size_t d = depth_; d-- > 0;)
        if (!levels_[d].specified[index(id)].empty()) return true;
    return false;
}

void PropertyResolver::pop()
{
    // The level keeps its contents until the next push at this depth overwrites them. Popping an
    // empty stack does nothing.
    if (depth_ > 0) --depth_;
}

PropertyValue PropertyResolver::evaluate(P id, std::string_view text, const Level& level,
                                         const ComputedValues& parent) const
{
    const PropertyInfo& info = propertyInfo(id);
    EvaluationContext context;
    context.environment = this;
    const ComputedValues& own = level.values.values();
    // Within font-size, em means the parent's size: 2em under 10pt gives 20pt. For the rest it is
    // the element's own, which is why compute settles font-size first.
    context.fontSize = id == P::FontSize ? parent[index(P::FontSize)].number : own[index(P::FontSize)].number;
    switch (info.percentBase) {
    case PercentBase::ParentFontSize:
        context.percentBase = parent[index(P::FontSize)].number;
        break;
    case PercentBase::OwnFontSize:
        context.percentBase = own[index(P::FontSize)].number;
        break;
    case PercentBase::LineHeight:
        // Takes 1.2 times the font size as the line height: at 10pt the base is 12pt, so 50% gives
        // 6pt.
        context.percentBase = own[index(P::FontSize)].number * 1.2;
        break;
    case PercentBase::ReferenceWidth:
        context.percentBase = referenceWidth_;
        break;
    // The base stays NaN, which tells the evaluation that it is unknown.
    case PercentBase::ReferenceShare:
    case PercentBase::None:
        break;
    }
    // Free text is returned as written, so words or signs in it are not read as operators.
    if (info.type == ValueType::Text) return PropertyValue::string(text);
    return evaluateExpression(text, context);
}

std::optional<PropertyId> PropertyResolver::argumentProperty(std::string_view property) const
{
    // The result may be P::Count when nothing is being computed; callers check for that besides
    // the unknown name, since it is no valid index.
    if (property.empty()) return computing_;
    return propertyByName(property);
}

PropertyValue PropertyResolver::fromParent(std::string_view property) const
{
    const std::optional<P> named = argumentProperty(property);
    if (!named) return {};
    const P id = *named;
    if (id == P::Count) return {};
    return parentOfTop()[index(id)];
}

PropertyValue PropertyResolver::nearestSpecified(std::string_view property) const
{
    const std::optional<P> named = argumentProperty(property);
    if (!named) return {};
    const P id = *named;
    if (id == P::Count) return {};
    // 5.10.4: the closest ancestor (the element itself excluded) that specified it.
    for (std::size_t d = depth_ - 1; d-- > 0;) {
        // With three levels open the search looks at level 1 and then 0, as level 2 is the element
        // itself. It returns the ancestor's computed value, not its text.
        if (!levels_[d].specified[index(id)].empty()) return levels_[d].values.values()[index(id)];
    }
    return initial_[index(id)];
}

PropertyValue PropertyResolver::fromTableColumn(std::string_view property) const
{
    const std::optional<P> named = argumentProperty(property);
    if (!named) return {};
    const P id = *named;
    const ComputedValues* column = levels_[depth_ - 1].column;
    // Outside a table column the property's initial value is the answer.
    if (id == P::Count || !column) return initial_[index(id == P::Count ? P::FontSize : id)];
    return (*column)[index(id)];
}

double PropertyResolver::bodyStart() const
{
    // The nearest enclosing list block counts, the element itself included; without one the
    // parent's values are used. A start-indent of 10pt and a distance of 24pt between starts put
    // the body at 34pt.
    int lb = levels_[depth_ - 1].listBlock;
    const ComputedValues& list = lb >= 0 ? levels_[lb].values.values() : parentOfTop();
    return list[index(P::StartIndent)].number + list[index(P::ProvisionalDistanceBetweenStarts)].number;
}

double PropertyResolver::labelEnd() const
{
    int lb = levels_[depth_ - 1].listBlock;
    const ComputedValues& list = lb >= 0 ? levels_[lb].values.values() : parentOfTop();
    // The result is an indent from the end edge, hence the subtraction from the reference width.
    // With a width of 400pt, a start-indent of 10pt, a distance of 24pt and a separation of 6pt,
    // the label ends 28pt from the start, which gives 372pt.
    return referenceWidth_ -
           (list[index(P::StartIndent)].number + list[index(P::ProvisionalDistanceBetweenStarts)].number -
            list[index(P::ProvisionalLabelSeparation)].number);
}

}  // namespace HTML
