#pragma once

#include <core/Export.h>

namespace Core {

class Math {
public:
    // A pseudo-random int in [min, max]; each thread draws from its own generator.
    static int rand(int min, int max);
};

}  // namespace Core
