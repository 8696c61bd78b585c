#pragma once

#include <support/ScratchFolder.h>

using TempFolder = TestSupport::ScratchFolder;
