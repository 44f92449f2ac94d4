/*
 * Builds a scene node from a TMX map. Each create function obtains a TmxMap and passes it to
 * createFrom(), where init() checks it, sets the content size, loads one tile catalog and walks
 * the draw order to add tile layers, image sprites and object groups. The layers share that
 * catalog, which also answers the property queries by gid and tileset name. A refused map gives
 * null and, when asked for, a reason.
 */
#include "engine/tilemap/TMXTiledMap.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

TMXTiledMap* createFrom(const TmxMap& map, const std::string& name, std::string* error) {
    auto* node = new TMXTiledMap();
    std::string reason;
    if (!node->init(map, &reason)) {
        // The node is not in the autorelease pool yet, so it is deleted directly. Its destructor
        // releases the layers and groups that init() had retained before failing.
        delete node;
        reason = name + ": " + reason;
        logVerbose(reason);
        if (error) *error = reason;
        return nullptr;
    }
    node->autorelease();
    return node;
}

TMXTiledMap* refuse(const TmxLoadResult& result, std::string* error) {
    // The reader has already written its one line.
    if (error) *error = result.error;
    return nullptr;
}

}  // namespace

TMXTiledMap* TMXTiledMap::create(const std::string& tmxFile, std::string* error) {
    TmxMap map;
    TmxLoadResult result = map.loadFromFile(tmxFile);
    if (!result) return refuse(result, error);
    return createFrom(map, tmxFile, error);
}

TMXTiledMap* TMXTiledMap::createWithXML(const std::string& tmxString, const std::string& resourcePath,
                                        std::string* error) {
    TmxMap map;
    TmxLoadResult result = map.loadFromString(tmxString, resourcePath);
    if (!result) return refuse(result, error);
    return createFrom(map, "map", error);
}

TMXTiledMap* TMXTiledMap::createWithMap(const TmxMap& map, std::string* error) { return createFrom(map, "map", error); }

TMXTiledMap::~TMXTiledMap() {
    // These balance the retain() calls in init(); the references held for child nodes are
    // separate.
    for (TMXObjectGroup* group : objectGroups_) group->release();
    for (TMXLayer* layer : layers_) layer->release();
}

bool TMXTiledMap::init(const TmxMap& map, std::string* error) {
    if (!Node::init()) return false;
    // Returns false, so that a check can store its reason and leave init() in one statement.
    // `error` may be null.
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    // The checks run before the catalog is created, so a map refused here loads no images.
    if (map.orientation() != TmxOrientation::Orthogonal && map.orientation() != TmxOrientation::Isometric)
        return fail("only orthogonal and isometric maps are drawn");
    if (map.width() <= 0 || map.height() <= 0 || map.tileWidth() <= 0 || map.tileHeight() <= 0)
        return fail("the map has no size");
    if (map.width() > kTmxMaxSide || map.height() > kTmxMaxSide)
        return fail("more than " + std::to_string(kTmxMaxSide) + " tiles on a side");
    mapSize_ = Size(float(map.width()), float(map.height()));
    tileSize_ = Size(float(map.tileWidth()), float(map.tileHeight()));
    orientation_ = map.orientation();
    renderOrder_ = map.renderOrder();
    backgroundColor_ = map.backgroundColor();
    properties_ = map.properties();
    const TMXTileFrame frame = TMXTileFrame::of(map);
    // Must come before the draw items are added, because addImageLayer() measures from the content
    // height.
    setContentSize(frame.pixelSize(map));
    setAnchorPoint(Vec2());
    catalog_ = TMXTileCatalog::create(map);

    int z = 0;
    for (const TmxDrawItem& item : map.drawOrder()) {
        switch (item.kind) {
            case TmxDrawItem::Kind::TileLayer: {
                TMXLayer* layer = TMXLayer::create(map, map.layers()[item.index], catalog_, &frame);
                if (!layer) return fail("layer '" + map.layers()[item.index].name + "' is unusable");
                addChild(layer, z);
                // This second reference keeps the pointer in layers_ valid even if the layer is
                // removed from the node's children.
                layer->retain();
                layers_.push_back(layer);
                break;
            }
            case TmxDrawItem::Kind::ImageLayer:
                addImageLayer(map.imageLayers()[item.index], z);
                break;
            case TmxDrawItem::Kind::ObjectGroup: {
                TMXObjectGroup* group = TMXObjectGroup::create(map.objectGroups()[item.index]);
                // A group is not a node and is not added as a child, so this reference is what
                // keeps it alive for the map.
                group->retain();
                objectGroups_.push_back(group);
                break;
            }
        }
        // Each item uses up a z, even an object group or an image layer that adds no sprite. A
        // tile layer, an object group and another tile layer leave the tile layers at 0 and 2.
        ++z;
    }
    return true;
}

void TMXTiledMap::addImageLayer(const TmxImageLayer& layer, int z) {
    Texture2D* texture = layer.image.source.empty() ? nullptr : TextureCache::getInstance()->addImage(layer.image.source);
    // A missing image only leaves this layer out, whereas an unusable tile layer makes init()
    // refuse the map.
    if (!texture) return;
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setName(layer.name);
    sprite->setAnchorPoint(Vec2(0.f, 1.f));  // Tiled places the image's top-left corner
    // Tiled measures down from the top, the node up from the bottom: in a map 320 high, y = 32
    // with offsetY = 16 puts the top edge at 320 - 48 = 272.
    sprite->setPosition(Vec2(layer.x + layer.offsetX, getContentSize().height - (layer.y + layer.offsetY)));
    // Layer opacity and tint alpha multiply: 0.5 with alpha 200 gives 100. The clamp keeps the
    // result within uint8_t.
    sprite->setOpacity(uint8_t(std::lround(std::clamp(layer.opacity, 0.f, 1.f) * float(layer.tint.a))));
    sprite->setColor(Color3B(layer.tint.r, layer.tint.g, layer.tint.b));
    sprite->setVisible(layer.visible);
    addChild(sprite, z);
}

Value TMXTiledMap::getProperty(const std::string& name) const { return properties_.at(name); }

const ValueMap* TMXTiledMap::getPropertiesForGID(uint32_t gid) const {
    // The catalog is null until init() has passed its checks.
    return catalog_ ? catalog_->propertiesForGid(gid) : nullptr;
}

const ValueMap* TMXTiledMap::getTilesetProperties(const std::string& name) const {
    return catalog_ ? catalog_->tilesetProperties(name) : nullptr;
}

TMXLayer* TMXTiledMap::getLayer(const std::string& layerName) const {
    for (TMXLayer* layer : layers_)
        if (layer->getLayerName() == layerName) return layer;
    return nullptr;
}

TMXObjectGroup* TMXTiledMap::getObjectGroup(const std::string& groupName) const {
    for (TMXObjectGroup* group : objectGroups_)
        if (group->getGroupName() == groupName) return group;
    return nullptr;
}

void TMXTiledMap::setCullingEnabled(bool on) {
    // The setting is passed on and not stored here, and image layer sprites are not touched.
    for (TMXLayer* layer : layers_) layer->setCullingEnabled(on);
}

}  // namespace engine
