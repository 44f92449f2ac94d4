#pragma once
// A record of what happened in a run, for scenario tests and level designers: one line per game event,
// "FRAME EVENT ARGS" (for example "412 avatar-tile 9,9 floor 1"), written when --trace names a file.
// Without it (and without a listener), recording costs nothing.

#include <functional>
#include <string>

namespace trace {

/// Also hands every event (without its frame) to `listener`, file or not; null stops it. The monkey
/// counts and checks what the game does through it.
void setListener(std::function<void(const std::string& text)> listener);

/// Starts writing to `path` (truncated). False when the file cannot be opened (error() says why).
bool open(const std::string& path);
/// Stops writing; false when a write, flush or the close failed since open() (a full disk), so that
/// the run can say the trace is incomplete. After a failure nothing more is written.
bool close();
/// The reason of the first failure; empty while none.
const std::string& error();
bool enabled();
/// One event line, prefixed with the current frame number.
void event(const std::string& text);

}  // namespace trace
