/*
 * Draws uniform random integers, with both bounds included.
 */
#include <core/Exception.h>
#include <core/Math.h>

#include <random>
#include <string>

namespace Core {

int Math::rand(int min, int max)
{
    if (min > max)
        throw ArgumentException("Math::rand needs min <= max, not " + std::to_string(min) + " > " +
                                std::to_string(max));
    // Each thread seeds its own generator once, so calls need no lock.
    thread_local std::mt19937 generator{std::random_device{}()};
    return std::uniform_int_distribution<int>(min, max)(generator);
}

}  // namespace Core
