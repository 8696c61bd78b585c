#include "properties/ResolverCaching.h"

#include <algorithm>

namespace HTML {

void ValuesSlot::start(const ComputedValues& parent, std::uint64_t parentGeneration, std::uint64_t generation,
                       const InheritanceTable& table)
{
    if (initialised_) {
        for (std::uint8_t i : written_) values_[i] = table.inherited[i] ? parent[i] : (*table.initial)[i];
        // A new parent: its inherited values replace the old parent's.
        if (parentGeneration_ != parentGeneration)
            for (const InheritanceRun& run : table.runs)
                if (run.inherited) std::copy_n(parent.begin() + run.start, run.count, values_.begin() + run.start);
    } else {
        for (const InheritanceRun& run : table.runs)
            std::copy_n((run.inherited ? parent : *table.initial).begin() + run.start, run.count,
                        values_.begin() + run.start);
        initialised_ = true;
    }
    written_.clear();
    generation_ = generation;
    parentGeneration_ = parentGeneration;
}

}  // namespace HTML
