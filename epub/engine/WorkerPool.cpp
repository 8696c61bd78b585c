/*
 * Yields at least one thread, even where hardware_concurrency() returns 0.
 */
#include "engine/WorkerPool.h"

namespace EPUB::engine {

unsigned resolvedThreadCount(unsigned requested)
{
    if (requested != 0) return requested;
    return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace EPUB::engine
