#pragma once
// A check box: a box image with a cross image drawn over it while selected. A click (a touch released
// inside) toggles the selection and then reports SELECTED or UNSELECTED; setSelected reports nothing.

#include <functional>
#include <string>

#include "engine/ui/Widget.h"

namespace engine::ui {

class CheckBox : public Widget {
public:
    enum class EventType { SELECTED, UNSELECTED };
    using ccCheckBoxCallback = std::function<void(Ref*, EventType)>;

    static CheckBox* create();
    static CheckBox* create(const std::string& background, const std::string& cross,
                            TextureResType type = TextureResType::LOCAL);
    static CheckBox* create(const std::string& background, const std::string& backgroundSelected,
                            const std::string& cross, const std::string& backgroundDisabled,
                            const std::string& crossDisabled, TextureResType type = TextureResType::LOCAL);
    bool init() override;
    bool init(const std::string& background, const std::string& backgroundSelected, const std::string& cross,
              const std::string& backgroundDisabled, const std::string& crossDisabled, TextureResType type);
    ~CheckBox() override;

    void loadTextures(const std::string& background, const std::string& backgroundSelected,
                      const std::string& cross, const std::string& backgroundDisabled,
                      const std::string& crossDisabled, TextureResType type = TextureResType::LOCAL);
    void setSelected(bool selected) { selected_ = selected; }
    bool isSelected() const { return selected_; }
    void addEventListener(const ccCheckBoxCallback& callback) { callback_ = callback; }

    /// The box image drawn in the current state, and the cross (null while not selected).
    Sprite* getCurrentBackground() const;
    Sprite* getCurrentCross() const;

    void ignoreContentAdaptWithSize(bool ignore) override;
    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    void releaseUpEvent() override;
    void onDisplayedColorChanged() override;

private:
    enum Image { kBackground, kBackgroundSelected, kCross, kBackgroundDisabled, kCrossDisabled, kImageCount };
    bool has(Image i) const;
    Sprite* images_[kImageCount] = {};
    bool selected_ = false;
    ccCheckBoxCallback callback_;
};

}  // namespace engine::ui
