#pragma once

#include <string>

namespace orbivane {

// The running executable's folder, with its closing separator (empty if unknown).
std::string executableFolder();

}  // namespace orbivane
