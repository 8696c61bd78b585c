// The resolver's caching: each helper must give what the uncached algorithm would.
#include "properties/PropertyResolver.h"
#include "properties/ResolverCaching.h"
#include "properties/TextArena.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <deque>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

using namespace HTML;

namespace {

// Alternating runs, as the real table has them.
struct Inheritance {
    ComputedValues initial;
    std::vector<InheritanceRun> runs;
    InheritanceTable table;
    Inheritance()
    {
        for (std::size_t i = 0; i < kPropertyCount; ++i) {
            initial[i] = PropertyValue::plainNumber(-1.0 - static_cast<double>(i));
            bool inherited = (i / 5) % 2 == 0;
            if (runs.empty() || runs.back().inherited != inherited) runs.push_back({i, 0, inherited});
            ++runs.back().count;
            table.inherited[i] = inherited;
        }
        table.initial = &initial;
        table.runs = runs;
    }
};

// What start() must give: the parent's inherited values, the initial others (5.1.4).
ComputedValues expectedStart(const ComputedValues& parent, const Inheritance& in)
{
    ComputedValues v;
    for (std::size_t i = 0; i < kPropertyCount; ++i) v[i] = in.table.inherited[i] ? parent[i] : in.initial[i];
    return v;
}

bool sameValues(const ComputedValues& a, const ComputedValues& b)
{
    for (std::size_t i = 0; i < kPropertyCount; ++i)
        if (a[i].kind != b[i].kind || a[i].number != b[i].number) return false;
    return true;
}

}  // namespace

TEST(ValuesSlot, EveryStartEqualsAFreshCopyWhateverTheSlotHeldBefore)
{
    // A random walk over a tree, as the resolver makes one: siblings reuse a slot, parents
    // change under it, and each element writes a few values.
    const Inheritance in;
    std::mt19937 random(7);
    constexpr std::size_t kDepth = 5;
    std::vector<ValuesSlot> slots(kDepth);
    std::vector<std::uint64_t> generations(kDepth);  // a number per element: its values
    std::size_t depth = 0;
    std::uint64_t generation = 0;
    for (int step = 0; step < 20000; ++step) {
        bool push = depth == 0 || (depth < kDepth && random() % 2 == 0);
        if (!push) {
            --depth;
            continue;
        }
        const ComputedValues& parent = depth > 0 ? slots[depth - 1].values() : in.initial;
        std::uint64_t parentGeneration = depth > 0 ? generations[depth - 1] : 0;
        ValuesSlot& slot = slots[depth];
        slot.start(parent, parentGeneration, in.table);
        generations[depth] = ++generation;
        ASSERT_TRUE(sameValues(slot.values(), expectedStart(parent, in))) << "step " << step;
        // Now and then more writes than there are properties, which the slot has no room to list.
        const std::size_t writes = random() % 64 == 0 ? 2 * kPropertyCount : random() % 4;
        for (std::size_t w = 0; w < writes; ++w)
            slot.write(random() % kPropertyCount, PropertyValue::plainNumber(static_cast<double>(step)));
        ++depth;
    }
}

TEST(PropertySet, VisitsItsMembersOnceInOrder)
{
    const std::vector<std::size_t> members = {0, 1, 63, 64, kPropertyCount - 1};
    PropertySet set;
    for (auto it = members.rbegin(); it != members.rend(); ++it) set.add(*it);
    set.add(63);  // twice
    std::vector<std::size_t> visited;
    set.forEach([&](std::size_t i) { visited.push_back(i); });
    EXPECT_EQ(visited, members);
    for (std::size_t i = 0; i < kPropertyCount; ++i)
        EXPECT_EQ(set.contains(i), std::find(members.begin(), members.end(), i) != members.end()) << i;

    PropertySet none;
    none.forEach([](std::size_t i) { ADD_FAILURE() << "visited " << i; });
}

TEST(ElementTexts, NothingOfTheLastElementLeaksIntoTheNext)
{
    SpecifiedTexts specified;
    specified.set(PropertyId::Color, "red");
    specified.set(PropertyId::Color, "blue");
    specified.set(PropertyId::Width, "3pt");
    specified.clear();
    for (std::size_t i = 0; i < kPropertyCount; ++i) EXPECT_TRUE(specified[i].empty()) << i;
    EXPECT_TRUE(specified.ids().empty());

    ShorthandTexts shorthands;
    auto expandedCount = [&] {
        int n = 0;
        shorthands.forEachExpanded([&](std::size_t) { ++n; });
        return n;
    };
    shorthands.begin();
    shorthands.set(ShorthandId::Padding, "1pt");
    shorthands.expand();
    EXPECT_EQ(shorthands.expanded(index(PropertyId::PaddingLeft)), "1pt");
    // The next element has no shorthand.
    shorthands.begin();
    shorthands.expand();
    EXPECT_EQ(expandedCount(), 0);
    EXPECT_TRUE(shorthands.expanded(index(PropertyId::PaddingLeft)).empty());
    // The one after has another.
    shorthands.begin();
    shorthands.set(ShorthandId::Margin, "2pt");
    shorthands.expand();
    EXPECT_TRUE(shorthands.expanded(index(PropertyId::PaddingLeft)).empty());
    EXPECT_EQ(shorthands.expanded(index(PropertyId::MarginLeft)), "2pt");
}

namespace {

bool equalValues(const ComputedValues& a, const ComputedValues& b, std::size_t& differing)
{
    for (std::size_t i = 0; i < kPropertyCount; ++i) {
        differing = i;
        if (a[i].kind != b[i].kind ||
            std::bit_cast<std::uint64_t>(a[i].number) != std::bit_cast<std::uint64_t>(b[i].number) ||
            a[i].color != b[i].color || a[i].text != b[i].text)
            return false;
    }
    return true;
}

std::uint64_t digest(const ComputedValues& v)
{
    std::uint64_t h = 0;
    for (const PropertyValue& p : v)
        for (std::uint64_t part : {std::uint64_t(p.kind), std::bit_cast<std::uint64_t>(p.number),
                                   std::uint64_t(p.color), std::uint64_t(std::hash<std::string_view>()(p.text))})
            h = h * 1099511628211ull ^ part;
    return h;
}

struct Element {
    std::vector<Attribute> attributes;
    BoxRole role;
    const ComputedValues* column;
};

}  // namespace

TEST(ValuesMemo, ReplayedValuesEqualThoseComputedAfreshWhereverTheElementStands)
{
    // Few texts, so that elements repeat one another under parents that repeat too; functions
    // that read the parent, an ancestor, the list-block and the column; and now and then a
    // value met once, so that the memo fills and starts again.
    const std::vector<std::pair<std::string_view, std::vector<std::string_view>>> pool = {
        {"font-size", {"10pt", "1.5em", "larger", "from-parent()", "from-nearest-specified-value(font-size)"}},
        {"space-before", {"6pt", "from-nearest-specified-value()"}},
        {"start-indent", {"body-start()", "from-parent() + 2pt", "1em"}},
        {"end-indent", {"label-end()", "from-table-column()"}},
        {"provisional-distance-between-starts", {"2em", "30pt"}},
        {"margin", {"3pt", "1pt 2pt"}},
        {"padding-start", {"4pt", "from-nearest-specified-value()"}},
        {"padding-left", {"2pt"}},
        {"border-end-style", {"solid"}},
        {"text-align", {"from-table-column()", "center", "inherit"}},
        {"color", {"blue", "#336699"}},
        {"writing-mode", {"rl-tb"}},
    };
    constexpr double kWidth = 400;
    PropertyResolver walk(kWidth);
    ComputedValues leftColumn = walk.initialValues(), rightColumn = walk.initialValues();
    leftColumn[index(PropertyId::TextAlign)] = PropertyValue::keyword("end");
    leftColumn[index(PropertyId::EndIndent)] = PropertyValue::length(5);
    rightColumn[index(PropertyId::TextAlign)] = PropertyValue::keyword("justify");
    const ComputedValues* columns[] = {nullptr, nullptr, &leftColumn, &rightColumn};
    const BoxRole roles[] = {BoxRole::Inline, BoxRole::Block, BoxRole::Block, BoxRole::ListBlock};

    std::mt19937 random(11);
    std::deque<std::string> once;  // texts of the values met once, alive as long as the walk
    std::vector<Element> path;
    std::unordered_map<std::uint64_t, std::uint64_t> digestOf;  // content number -> values
    int replays = 0;
    for (int step = 0; step < 30000; ++step) {
        if (!path.empty() && (path.size() == 6 || random() % 2 == 0)) {
            walk.pop();
            path.pop_back();
            continue;
        }
        Element e{{}, roles[random() % 4], columns[random() % 4]};
        for (int n = static_cast<int>(random() % 4); n > 0; --n) {
            const auto& [name, texts] = pool[random() % pool.size()];
            if (std::any_of(e.attributes.begin(), e.attributes.end(),
                            [&](const Attribute& a) { return a.name == name; }))
                continue;
            e.attributes.push_back({name, texts[random() % texts.size()]});
        }
        if (random() % 8 == 0) e.attributes.push_back({"space-after", once.emplace_back(std::to_string(step) + "pt")});
        path.push_back(e);
        walk.push(e.attributes, e.role, e.column);

        PropertyResolver fresh(kWidth);
        for (const Element& a : path) fresh.push(a.attributes, a.role, a.column);
        std::size_t differing = 0;
        ASSERT_TRUE(equalValues(walk.top(), fresh.top(), differing))
            << "step " << step << ", property " << propertyInfo(static_cast<PropertyId>(differing)).name;

        // A relative box property is its absolute one, given or not.
        const bool rtl = walk.parentOfTop()[index(PropertyId::WritingMode)].is("rl-tb");
        for (std::size_t i = 0; i < kPropertyCount; ++i) {
            const PropertyInfo& info = propertyInfo(static_cast<PropertyId>(i));
            if (!info.mirrorsCorresponding) continue;
            const PropertyValue &relative = walk.top()[i],
                                &absolute = walk.top()[index(correspondingAbsolute(info.id, rtl))];
            ASSERT_TRUE(relative.kind == absolute.kind && relative.number == absolute.number &&
                        relative.color == absolute.color && relative.text == absolute.text)
                << "step " << step << ", " << info.name;
        }

        const std::uint64_t content = walk.contentAt(walk.depth() - 1);
        auto [known, added] = digestOf.emplace(content, digest(walk.top()));
        if (!added) {
            ++replays;
            ASSERT_EQ(known->second, digest(walk.top())) << "step " << step << ": content " << content;
        }
    }
    // The walk met repeats, or it tested nothing of the memo.
    EXPECT_GT(replays, 1000);
}

// A memo's texts are its own copies, except those of the source every document is cut from,
// which outlive it, and all of them for a memo of one document.
TEST(TextArena, CopiesOnlyWhatMayNotOutliveIt)
{
    const std::string source = "<fo:block font-family=\"Georgia\">";
    const std::string_view lasting = source;
    HTML::TextArena arena(true);
    arena.setLasting(lasting.substr(0, source.size() - 2));
    const struct {
        const char* name;
        std::string_view text;
        bool viewed;
    } cases[] = {
        {"inside", lasting.substr(23, 7), true},
        {"at its start", lasting.substr(0, 3), true},
        {"ending where it ends", lasting.substr(source.size() - 5, 3), true},
        {"running past its end", lasting.substr(source.size() - 5, 4), false},
        {"elsewhere", "Georgia", false},
    };
    for (const auto& c : cases) {
        const std::string_view kept = arena.keep(c.text);
        EXPECT_EQ(kept, c.text) << c.name;
        EXPECT_EQ(kept.data() == c.text.data(), c.viewed) << c.name;
    }
    HTML::TextArena ofOneDocument(false);
    const std::string text = "Georgia";
    EXPECT_EQ(ofOneDocument.keep(text).data(), text.data());
    EXPECT_EQ(ofOneDocument.bytes(), 0u);
}
