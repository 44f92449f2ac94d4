/*
 * Plays keyed property tracks on a node tree. Binding resolves each track's target to a retained
 * node, and applyFrame then works out every bound track's value at a whole frame and writes it to
 * that node. The play and goto calls pick a range and show a frame, while step moves a fractional
 * position forward, applies a frame when the whole number changes and reports arrival at the
 * range's end. Frames chosen before the timeline runs are remembered and shown once
 * startWithTarget has bound the nodes.
 */
#include "engine/layout/ActionTimeline.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979323846f;
// Frames are counted in doubles; this absorbs the rounding of 1/60 s steps.
constexpr double kFrameEpsilon = 1e-4;

// Clamps before rounding, so an interpolated 127.6 becomes 128 and 300 becomes 255 instead of
// wrapping.
uint8_t toByte(float v) { return uint8_t(std::lround(std::clamp(v, 0.f, 255.f))); }
}  // namespace

float applyTween(TweenType type, float t) {
    t = std::clamp(t, 0.f, 1.f);
    switch (type) {
        case TweenType::Linear: return t;
        case TweenType::SineIn: return 1.f - std::cos(t * kPi * 0.5f);
        case TweenType::SineOut: return std::sin(t * kPi * 0.5f);
        case TweenType::SineInOut: return -0.5f * (std::cos(kPi * t) - 1.f);
        case TweenType::QuadIn: return t * t;
        case TweenType::QuadOut: return t * (2.f - t);
        // Both halves meet at 0.5: at t = 0.5 the second gives 1 - 2 * 0.25 = 0.5, so the motion
        // has no jump.
        case TweenType::QuadInOut: return t < 0.5f ? 2.f * t * t : 1.f - 2.f * (1.f - t) * (1.f - t);
        case TweenType::CubicIn: return t * t * t;
        case TweenType::CubicOut: return 1.f - (1.f - t) * (1.f - t) * (1.f - t);
        case TweenType::CubicInOut: return t < 0.5f ? 4.f * t * t * t : 1.f - 4.f * (1.f - t) * (1.f - t) * (1.f - t);
        // Keeps the earlier key's value for the whole segment; the change comes when applyFrame
        // reaches the next key and starts from it.
        case TweenType::Hold: return 0.f;
    }
    return t;
}

bool parseTweenType(const std::string& name, TweenType& out) {
    static const std::pair<const char*, TweenType> kNames[] = {
        {"linear", TweenType::Linear},        {"sineIn", TweenType::SineIn},
        {"sineOut", TweenType::SineOut},      {"sineInOut", TweenType::SineInOut},
        {"easeIn", TweenType::QuadIn},        {"easeOut", TweenType::QuadOut},
        {"easeInOut", TweenType::QuadInOut},  {"quadIn", TweenType::QuadIn},
        {"quadOut", TweenType::QuadOut},      {"quadInOut", TweenType::QuadInOut},
        {"cubicIn", TweenType::CubicIn},      {"cubicOut", TweenType::CubicOut},
        {"cubicInOut", TweenType::CubicInOut}, {"hold", TweenType::Hold},
    };
    for (const auto& [text, type] : kNames)
        if (name == text) {
            // Written only on a match, so the caller's default survives an unknown name.
            out = type;
            return true;
        }
    return false;
}

ActionTimeline* ActionTimeline::create() { return createObject<ActionTimeline>(); }

ActionTimeline::~ActionTimeline() { unbind(); }

// Bindings and play state stay behind: each timeline retains and releases its own nodes, so the
// copy has to be run to get bindings.
ActionTimeline* ActionTimeline::clone() const {
    ActionTimeline* copy = create();
    copy->tracks_ = tracks_;
    copy->animations_ = animations_;
    copy->duration_ = duration_;
    copy->speed_ = speed_;
    return copy;
}

// --- content -------------------------------------------------------------------------------------------

void ActionTimeline::addTrack(TimelineTrack track) {
    // keyAtOrBefore does a binary search and needs this order. Being stable, the sort leaves keys
    // of equal frame as given, and the last of them wins from that frame on.
    std::stable_sort(track.keys.begin(), track.keys.end(),
                     [](const KeyFrame& a, const KeyFrame& b) { return a.frame < b.frame; });
    // Frames count from 0, so a last key at frame 30 needs a duration of 31.
    if (!track.keys.empty()) duration_ = std::max(duration_, track.keys.back().frame + 1);
    Node* root = target_;
    tracks_.push_back(std::move(track));
    if (root) bind(root);  // indices of earlier bindings stay valid; rebinding picks up the new track
}

void ActionTimeline::addAnimationInfo(const AnimationInfo& info) {
    animations_[info.name] = info;
    duration_ = std::max(duration_, info.endIndex + 1);
}

void ActionTimeline::removeAnimationInfo(const std::string& name) { animations_.erase(name); }

AnimationInfo ActionTimeline::getAnimationInfo(const std::string& name) const {
    auto it = animations_.find(name);
    return it == animations_.end() ? AnimationInfo{} : it->second;
}

// --- binding to nodes ----------------------------------------------------------------------------------

namespace {
// Each path part is searched at any depth below the node found so far. Empty parts are skipped, so
// "a//b" and "a/b/" both resolve like "a/b"; a part that isn't found ends the walk with null.
Node* resolveTarget(Node* root, const std::string& path) {
    if (path.empty() || path == ".") return root;
    Node* node = root;
    size_t begin = 0;
    while (node && begin <= path.size()) {
        size_t slash = path.find('/', begin);
        std::string part = path.substr(begin, slash == std::string::npos ? std::string::npos : slash - begin);
        if (!part.empty()) node = node->findChildByNameRecursive(part);
        if (slash == std::string::npos) break;
        begin = slash + 1;
    }
    return node;
}
}  // namespace

void ActionTimeline::bind(Node* root) {
    unbind();
    for (size_t i = 0; i < tracks_.size(); ++i) {
        Node* node = resolveTarget(root, tracks_[i].target);
        // A track without a matching node is left out, which is why a binding stores its track
        // index instead of relying on equal positions.
        if (!node) continue;
        // Keeps the node alive if it leaves the tree while bound; unbind gives the reference back.
        node->retain();
        bindings_.push_back({node, i, -1});
    }
}

void ActionTimeline::unbind() {
    for (Binding& b : bindings_) b.node->release();
    bindings_.clear();
}

void ActionTimeline::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    bind(target);
    // A frame chosen before running had no bindings to write to, so it is shown now.
    if (positioned_ && !silent_) applyFrame(current_);
}

void ActionTimeline::stop() {
    unbind();
    Action::stop();
}

// --- applying key frames -------------------------------------------------------------------------------

namespace {
// Index of the last key at or before `frame`, or -1 when the frame comes before every key.
int keyAtOrBefore(const std::vector<KeyFrame>& keys, int frame) {
    // With keys at 0, 10 and 20, frame 10 finds the key at 20 and returns index 1.
    auto it = std::upper_bound(keys.begin(), keys.end(), frame,
                               [](int f, const KeyFrame& k) { return f < k.frame; });
    return int(it - keys.begin()) - 1;
}

bool switchesAtKeys(TimelineProperty p) {
    return p == TimelineProperty::Visible || p == TimelineProperty::SpriteFrame;
}
}  // namespace

void ActionTimeline::applyFrame(int frame) {
    for (Binding& b : bindings_) {
        const TimelineTrack& track = tracks_[b.track];
        if (track.keys.empty()) continue;
        int i = std::max(0, keyAtOrBefore(track.keys, frame));
        const KeyFrame& from = track.keys[size_t(i)];
        float a = from.a, bv = from.b, c = from.c;
        // False before the first key, on a key's own frame and after the last key, where the key's
        // value holds as it is. When true, the next key lies strictly later, so the division below
        // can't be by zero.
        bool between = size_t(i) + 1 < track.keys.size() && frame > from.frame;
        if (between && !switchesAtKeys(track.property)) {
            const KeyFrame& to = track.keys[size_t(i) + 1];
            // Linear from 0 at frame 10 to 100 at frame 20 gives t = 0.5 and the value 50 at frame
            // 15.
            float t = applyTween(from.tween, float(frame - from.frame) / float(to.frame - from.frame));
            a += (to.a - from.a) * t;
            bv += (to.b - from.b) * t;
            c += (to.c - from.c) * t;
        }
        Node* node = b.node;
        switch (track.property) {
            case TimelineProperty::Position: node->setPosition(Vec2(a, bv)); break;
            case TimelineProperty::Scale:
                node->setScaleX(a);
                node->setScaleY(bv);
                break;
            case TimelineProperty::Rotation: node->setRotation(a); break;
            case TimelineProperty::Skew:
                node->setSkewX(a);
                node->setSkewY(bv);
                break;
            case TimelineProperty::Opacity: node->setOpacity(toByte(a)); break;
            case TimelineProperty::Color: node->setColor(Color3B(toByte(a), toByte(bv), toByte(c))); break;
            case TimelineProperty::Visible: node->setVisible(a != 0.f); break;
            case TimelineProperty::SpriteFrame:
                if (b.lastKey == i) break;  // switch only when another key takes over
                // Binding resets this to -1, so the first apply after a rebind sets the sprite
                // frame again.
                b.lastKey = i;
                if (auto* sprite = dynamic_cast<Sprite*>(node)) sprite->setSpriteFrame(from.text);
                break;
        }
    }
}

// --- playing -------------------------------------------------------------------------------------------

void ActionTimeline::gotoFrameAndPlay(int startIndex, int endIndex, int currentFrameIndex, bool loop) {
    // The range is forced into order: start 5, end 3, current 9 becomes the single frame 5.
    start_ = std::max(0, startIndex);
    end_ = std::max(start_, endIndex);
    current_ = std::clamp(currentFrameIndex, start_, end_);
    position_ = current_;
    loop_ = loop;
    playing_ = true;
    endReached_ = false;
    positioned_ = true;
    silent_ = false;
    // Lets step notice that its callback started another pass.
    ++pass_;
    playFrame_ = Director::getInstance()->getTotalFrames();
    applyFrame(current_);
}

// Leaves endReached_ alone, so resuming a range that was played once to its end doesn't run the
// callback again.
void ActionTimeline::resume() {
    playing_ = true;
    playFrame_ = Director::getInstance()->getTotalFrames();
}

void ActionTimeline::play(const std::string& animationName, bool loop) {
    auto it = animations_.find(animationName);
    if (it != animations_.end()) {
        gotoFrameAndPlay(it->second.startIndex, it->second.endIndex, loop);
        return;
    }
    logVerbose("timeline: no animation named \"" + animationName + "\"");
    if (loop) return;
    // Played once, an unknown animation still ends, so that whatever waits for its end goes on.
    start_ = end_ = current_;
    // The range is now the single current frame, so the next step at normal speed runs past it and
    // reports the end.
    position_ = current_;
    loop_ = false;
    playing_ = true;
    endReached_ = false;
    silent_ = true;
    ++pass_;
    playFrame_ = Director::getInstance()->getTotalFrames();
}

void ActionTimeline::gotoFrameAndPause(int startIndex) {
    start_ = current_ = std::max(0, startIndex);
    // The end only grows, so setCurrentFrame can still move forward within the earlier range.
    end_ = std::max(end_, start_);
    position_ = current_;
    playing_ = false;
    positioned_ = true;
    silent_ = false;
    applyFrame(current_);
}

void ActionTimeline::setCurrentFrame(int frameIndex) {
    if (frameIndex < start_ || frameIndex > end_) return;
    current_ = frameIndex;
    position_ = frameIndex;
    positioned_ = true;
    applyFrame(current_);
}

void ActionTimeline::arriveAtEnd() {
    if (endReached_) return;
    // Set before the call: a callback that starts a new pass clears the flag, and setting it
    // afterwards would suppress that pass's own end.
    endReached_ = true;
    if (!lastFrameCallback_) return;
    std::function<void()> callback = lastFrameCallback_;  // it may clear or replace itself
    callback();
}

void ActionTimeline::step(float dt) {
    if (!playing_ || !target_) return;
    long now = Director::getInstance()->getTotalFrames();
    // Skipping the frame in which playing started leaves the start frame on screen for a full
    // frame.
    if (now == lastStepFrame_ || now == playFrame_) return;
    lastStepFrame_ = now;
    // The callback may remove this timeline from its node; the reference keeps the members below
    // valid until step returns.
    RefPtr<ActionTimeline> keep(this);
    unsigned pass = pass_;
    // At speed 0.5 a 1/60 s step adds half a frame, so each frame shows for two steps.
    position_ += double(dt) * kFramesPerSecond * speed_;
    // Without the epsilon a position of 4.99999 would show frame 4 a second time.
    int frame = int(std::floor(position_ + kFrameEpsilon));
    if (frame <= end_) {
        if (frame != current_) {
            current_ = frame;
            if (!silent_) applyFrame(frame);
        }
        // Slow speeds can stay on the last frame for several steps; endReached_ limits the
        // callback to one run.
        if (frame == end_) arriveAtEnd();
        return;
    }
    // Past the end of the range (a step can jump over the last frame at speeds above 1).
    if (!endReached_) {
        current_ = end_;
        if (!silent_) applyFrame(end_);
        arriveAtEnd();
        // gotoFrameAndPause doesn't count a pass, so playing_ is checked as well.
        if (pass != pass_ || !playing_ || !target_) return;  // the callback changed the course
    }
    if (!loop_) {
        playing_ = false;
        position_ = end_;
        return;
    }
    // The overshoot is dropped so that a loop always shows its first frame: in 10..20 at speed 3,
    // position 22 goes back to 10.
    current_ = start_;
    position_ = start_;
    endReached_ = false;
    // Needs no silent_ check, because a silent pass never loops.
    applyFrame(start_);
    // In a one-frame loop the start is also the end, and the next step is already past it, so
    // arrival is reported here.
    if (start_ == end_) arriveAtEnd();
}

}  // namespace engine
