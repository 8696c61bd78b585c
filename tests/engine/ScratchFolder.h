#pragma once

#include <support/ScratchFolder.h>

namespace EPUB::engine::testing {

using TestSupport::ScopedEnvironment;
using TestSupport::ScratchFolder;

}  // namespace EPUB::engine::testing
