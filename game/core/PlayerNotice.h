#pragma once
// A short line for the player laid over whatever screen runs, for what the game must say outside the
// flow of any one screen (progress that cannot be kept, a save that had to be replaced). It looks like
// the desktop's windows: the code font in green on a black band, above the screen overlays. A notice
// shows for a few seconds and follows the player across screen switches while its time lasts.

#include <string>
#include <vector>

namespace engine {
class Scene;
}

namespace player_notice {

inline constexpr float kShowSeconds = 6.f;
inline constexpr float kFadeSeconds = 0.5f;
inline constexpr int kZOrder = 1001;  // above the screen overlay pair (999, 1000)
inline constexpr const char* kNodeName = "nodePlayerNotice";
inline constexpr float kFontSize = 22.f;
inline constexpr float kMaxWidth = 800.f;  // between the desktop's icon columns
inline constexpr float kPadding = 12.f;
inline constexpr float kTopMargin = 48.f;  // under the desktop's top bar

/// Shows `text` (with any notice still showing) on the running screen, or on the first one to run.
void post(const std::string& text);
/// Lays the notice still showing over `scene`; every screen switch calls it for the new screen.
void showOn(engine::Scene* scene);
/// Every line posted in this run, oldest first.
const std::vector<std::string>& posted();
/// Forgets every notice (a test starts afresh).
void reset();

}  // namespace player_notice
