#pragma once
// What the five victim screens (RPG, review, pop-ups, spammer, phone) share besides the episode flow:
// their words come from the story episodes' string table, named in the layouts themselves, and their
// pages are browsed by showing one node of a group and hiding the others.

#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace victim_screen {

/// A text or button title in a victim layout that starts with this marker is a key of the story
/// episodes' section ("@desktopReview_title" reads as the localized "desktopReview_title").
inline constexpr char kKeyMarker = '@';

/// Replaces every marked text and button title under `root` by its localized string.
void localizeTexts(engine::Node* root);
/// The story episodes' string under `key`.
std::string localized(const std::string& key);

/// `pattern` with its "%i" filled by `n` ("nodeStar%i", 2 -> "nodeStar2").
std::string numbered(const char* pattern, int n);

/// Shows the child `shown` of `root` and hides the other `pages`.
void showPage(engine::Node* root, const std::vector<std::string>& pages, const std::string& shown);
/// Binds the button `buttonName` (searched under `root`) to showing the page `page`.
void bindPage(engine::Node* root, const std::string& buttonName, const std::vector<std::string>& pages,
              const std::string& page);

/// Fades `node` out and in again, `out` and `in` seconds each, `times` times (0: forever).
void blink(engine::Node* node, float out, float in, int times = 0);

}  // namespace victim_screen
