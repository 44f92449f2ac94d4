#pragma once
// The upgrades file ("debriefing/upgrades.xml"): the value of each function's reach, duration and
// cooldown at each tier. One "Function" element per function id, each with "distance", "duration"
// and "cooldown" children whose attributes "tier1" .. "tier4" hold the values.

#include <string>
#include <vector>

#include "game/model/ProfileRecord.h"

namespace upgrades_file {

inline constexpr const char* kFileName = "debriefing/upgrades.xml";

/// Reads the tier values into `table` (which is cleared first). A missing tier attribute reads as 0;
/// a value out of its axis's range is held to it, with a note in `notes` when given. False when the
/// text does not parse (the table stays cleared).
bool read(const std::string& text, UPGRADE_TABLE& table, std::vector<std::string>* notes = nullptr);
/// The same, from the file through the file layer's search paths.
bool load(UPGRADE_TABLE& table, std::vector<std::string>* notes = nullptr);

}  // namespace upgrades_file
