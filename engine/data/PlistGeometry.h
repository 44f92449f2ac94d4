#pragma once
// The geometry strings of sprite-sheet plists: points "{x,y}", sizes "{w,h}" and rectangles
// "{{x,y},{w,h}}". Blanks around numbers and braces are allowed; anything else (missing braces,
// extra fields, non-numbers, infinities, trailing text) gives false and leaves the output alone.

#include <string_view>

#include "engine/base/Types.h"

namespace engine {

bool parsePlistPoint(std::string_view text, Vec2& out);
bool parsePlistSize(std::string_view text, Size& out);
bool parsePlistRect(std::string_view text, Rect& out);

}  // namespace engine
