#pragma once
// A list's scroll indicator: a layer holding one thumb sprite that follows the scroll position of a
// list, along a track that the creating screen gives in screen units (start and length).
//
// The bar ignores the first refresh after creation: it is the event the list sends while it lays
// itself out, before anyone scrolled.

#include "engine/scene/Scene.h"

namespace engine {
class Sprite;
namespace ui {
class ListView;
}
}  // namespace engine

class ScrollBar : public engine::Layer {
public:
    /// `horizontal` 0: a vertical bar whose track starts at y = start (its top); 1: a horizontal bar
    /// whose track starts at x = start. Null without a list.
    static ScrollBar* create(engine::ui::ListView* list, int horizontal, int start, int length);
    bool init() override { return engine::Layer::init(); }
    bool init(engine::ui::ListView* list, int horizontal, int start, int length);

    /// Called by the screen from the list's scrolling events.
    void refreshPosition(engine::ui::ListView* list);
    void refreshVertical(engine::ui::ListView* list);
    void refreshHorizontal(engine::ui::ListView* list);

    engine::Sprite* getThumb() const { return thumb_; }
    bool isHorizontal() const { return horizontal_ != 0; }

private:
    void placeVerticalThumb(const engine::ui::ListView* list);
    void placeHorizontalThumb(const engine::ui::ListView* list);

    engine::Sprite* thumb_ = nullptr;  // a child of the layer
    int start_ = 0;
    int length_ = 0;
    bool skipNext_ = false;
    int horizontal_ = 0;
};
