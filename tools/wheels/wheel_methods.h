// Where each wheel came from: a small JSON file beside the report ("6,25 -> 7,6" -> method text),
// written by `improve` and read by `report`.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "tools/wheels/inventory.h"

namespace wheels {

using WheelMethods = std::map<Cell, std::string>;

// An unreadable or missing file gives an empty map (every method then reads "unknown").
WheelMethods readWheelMethods(const std::filesystem::path& path);

// Writes the map as indented JSON keyed by "k,v -> m,t". Returns false when it cannot write.
bool writeWheelMethods(const std::filesystem::path& path, const WheelMethods& methods);

}  // namespace wheels
