// The wheel table in memory and its file form: outer key "k,v" -> inner key "m,t" -> tickets of
// 1-based positions. Reading expects a file that passes the verifier's shape checks; writing
// produces the shipped form (UTF-8 JSON, one line, no whitespace, keys in numeric order).
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/result.h"
#include "tools/wheels/inventory.h"

namespace wheels {

using Ticket = std::vector<int>;  // k positions in 1..v, strictly ascending
using Wheel = std::vector<Ticket>;
using WheelTable = std::map<Cell, Wheel>;

// Parses the file form. Errors: kMalformedText when the text is not JSON of the expected nesting,
// a key is not "a,b", or a ticket is not a list of integers. Ticket sizes, ranges and the covering
// property are the verifier's business.
lotto::Result<WheelTable> parseWheelTable(const std::string& text);

// Reads and parses a file. Errors: kInvalidArgument when the file cannot be read, otherwise as
// parseWheelTable.
lotto::Result<WheelTable> readWheelTable(const std::filesystem::path& path);

// The file form of `table`: one line, no whitespace, outer keys by (k, v), inner keys by (m, t).
std::string wheelTableText(const WheelTable& table);

// Writes the file form through a temporary file renamed into place, so a reader never sees a
// half-written table. Errors: kInvalidArgument when the file cannot be written.
lotto::Result<bool> writeWheelTable(const std::filesystem::path& path, const WheelTable& table);

// The JSON form of one wheel, e.g. [[1,2,3,4,5,6],[1,2,3,4,5,7]].
std::string wheelText(const Wheel& wheel);

}  // namespace wheels
