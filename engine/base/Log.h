#pragma once
// Diagnostics. Default runs are quiet; --verbose turns on one line per missing or unreadable file.

#include <string>

namespace engine {

void setVerbose(bool on);
bool isVerbose();
/// One diagnostic line on stderr, printed only in verbose mode.
void logVerbose(const std::string& line);
/// One line on stderr, always printed (for the few messages the game itself logs).
void logMessage(const std::string& line);

}  // namespace engine
