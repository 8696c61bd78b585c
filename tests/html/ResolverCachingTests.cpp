// The resolver's caching: each helper must give what the uncached algorithm would.
#include "properties/ResolverCaching.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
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
    std::size_t depth = 0;
    std::uint64_t generation = 0;
    for (int step = 0; step < 20000; ++step) {
        bool push = depth == 0 || (depth < kDepth && random() % 2 == 0);
        if (!push) {
            --depth;
            continue;
        }
        const ComputedValues& parent = depth > 0 ? slots[depth - 1].values() : in.initial;
        std::uint64_t parentGeneration = depth > 0 ? slots[depth - 1].generation() : 0;
        ValuesSlot& slot = slots[depth];
        slot.start(parent, parentGeneration, ++generation, in.table);
        ASSERT_TRUE(sameValues(slot.values(), expectedStart(parent, in))) << "step " << step;
        for (int w = static_cast<int>(random() % 4); w > 0; --w)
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
