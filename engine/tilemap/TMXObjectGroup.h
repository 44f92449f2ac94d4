#pragma once
// An object group of a tile map: its objects as string-keyed value maps, in file order, and its
// properties. Each object holds the keys described in engine/data/TmxMap.h ("id", "name", "type",
// "x", "y", "width", "height", "gid", "points", ... and every custom property); "x" and "y" are the
// file's values (pixels, y down; on isometric maps Tiled's object space).

#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/data/TmxMap.h"
#include "engine/data/Value.h"

namespace engine {

class TMXObjectGroup : public Ref {
public:
    static TMXObjectGroup* create(const TmxObjectGroup& group);
    bool init(const TmxObjectGroup& group);

    const std::string& getGroupName() const { return groupName_; }
    void setGroupName(const std::string& name) { groupName_ = name; }
    /// Every object as a Value holding a ValueMap, in file order.
    const ValueVector& getObjects() const { return objects_; }
    ValueVector& getObjects() { return objects_; }
    /// The first object with this "name"; an empty map when there is none.
    ValueMap getObject(const std::string& objectName) const;
    const ValueMap& getProperties() const { return properties_; }
    /// A group property, or a null value.
    Value getProperty(const std::string& name) const;
    /// The group's offset in engine axes (Tiled's offset with y flipped).
    const Vec2& getPositionOffset() const { return positionOffset_; }
    bool isVisible() const { return visible_; }
    float getOpacity() const { return opacity_; }

    TMXObjectGroup() = default;

private:
    std::string groupName_;
    ValueVector objects_;
    ValueMap properties_;
    Vec2 positionOffset_;
    bool visible_ = true;
    float opacity_ = 1.f;
};

}  // namespace engine
