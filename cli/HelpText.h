/*
 * Declares the usage, help and version texts, returned as strings.
 */
#pragma once

#include <string>

namespace Cli {

std::string usageLine();
std::string helpText();
std::string versionText();

}  // namespace Cli
