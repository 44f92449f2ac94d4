#pragma once
// A label whose characters can be animated one after another: the typewriter of the consoles shows a
// text character by character, then runs a follow-up action.
//
// Timing (the action rule of engine/actions/Action.h): the typing's first step shows character 0;
// character i appears on the step where i x interval seconds have elapsed (step i x interval x 60,
// rounded up to a whole step), and the follow-up runs in the step of the last character. Line breaks
// have no sprite but count as a step. A text whose last character is a line break shows everything and
// runs no follow-up.

#include <string>

#include "engine/text/Label.h"

namespace engine {
class FiniteTimeAction;
}

class LabelAnimated : public engine::Label {
public:
    /// Null when the font file does not exist.
    static LabelAnimated* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                        const engine::Size& dimensions = engine::Size(),
                                        engine::TextHAlignment hAlignment = engine::TextHAlignment::LEFT,
                                        engine::TextVAlignment vAlignment = engine::TextVAlignment::TOP);
    ~LabelAnimated() override;

    /// Scales every character sprite (line breaks have none).
    void setAllCharsScale(float scale);
    /// Character i runs DelayTime(i x interval) then a copy of `action`; the last character then runs
    /// `followUp` and the pending follow-up of animateInTypewriter. Needs at least two characters.
    void runActionOnAllSpritesSequentially(engine::FiniteTimeAction* action, float interval);
    /// `ignored` has no effect; it is kept for the callers that pass it.
    void runActionOnAllSpritesSequentially(engine::FiniteTimeAction* action, float interval, bool ignored,
                                           engine::FiniteTimeAction* followUp);
    /// Hides every character, then shows them one per `interval` seconds and runs `followUp` (may be
    /// null) after the last one. A new call replaces the pending follow-up.
    void animateInTypewriter(float interval, engine::FiniteTimeAction* followUp);

    engine::FiniteTimeAction* getPendingFollowUp() const { return pendingFollowUp_; }

private:
    engine::FiniteTimeAction* pendingFollowUp_ = nullptr;  // retained while held
};
