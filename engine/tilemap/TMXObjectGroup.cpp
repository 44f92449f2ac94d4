/*
 * Copies one parsed object group into a ref-counted object, flips its offset to engine axes and
 * finds its objects by name.
 */
#include "engine/tilemap/TMXObjectGroup.h"

namespace engine {

TMXObjectGroup* TMXObjectGroup::create(const TmxObjectGroup& group) { return createObject<TMXObjectGroup>(group); }

bool TMXObjectGroup::init(const TmxObjectGroup& group) {
    groupName_ = group.name;
    properties_ = group.properties;
    // Tiled's y grows downwards, so an offsetY of 16 is stored as -16.
    positionOffset_ = Vec2(group.offsetX, -group.offsetY);
    visible_ = group.visible;
    opacity_ = group.opacity;
    objects_.clear();
    objects_.reserve(group.objects.size());
    for (const ValueMap& object : group.objects) objects_.emplace_back(object);
    return true;
}

ValueMap TMXObjectGroup::getObject(const std::string& objectName) const {
    for (const Value& object : objects_) {
        const ValueMap& map = object.asMap();
        // An object without a "name" key never matches, even when objectName is empty.
        const Value* name = map.find("name");
        if (name && name->asString() == objectName) return map;
    }
    return ValueMap();
}

Value TMXObjectGroup::getProperty(const std::string& name) const { return properties_.at(name); }

}  // namespace engine
