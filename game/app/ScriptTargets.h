#pragma once
// Where an input script's `node X,Y` and `swipe DIR` lines land: on the running level's tiles and
// avatar, wherever the camera has moved them. Without a running level they land nowhere and the
// replay stops at that line.

namespace script_targets {

/// Hands the application the running level's tile and avatar screen points for scripted lines.
void install();

}  // namespace script_targets
