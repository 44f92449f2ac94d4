// Reader of XML property lists, as sprite-sheet packers and particle editors write them.

#include <pugixml.hpp>

#include <cstring>

#include "engine/base/Log.h"
#include "engine/data/Codec.h"
#include "engine/data/TextNumbers.h"
#include "engine/data/Value.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

// Keeps the text of <string> </string>: pugixml drops whitespace-only text unless told otherwise.
constexpr unsigned kPlistParseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single;

// Declared early because readDict() and readArray() call it for their children, while it calls
// them in turn.
bool readElement(const pugi::xml_node& node, int depth, Value& out);

bool isNamed(const pugi::xml_node& node, const char* name) { return std::strcmp(node.name(), name) == 0; }

/// All text and CDATA directly inside an element, joined.
std::string textOf(const pugi::xml_node& node) {
    std::string text;
    for (const pugi::xml_node& child : node.children())
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) text += child.value();
    return text;
}

// Skips siblings that are not elements, such as stray text between tags. The node passed in counts
// if it is an element, so callers pass next_sibling() to move on. Gives a null node at the end,
// which ends their loops.
pugi::xml_node nextElement(pugi::xml_node node) {
    while (node && node.type() != pugi::node_element) node = node.next_sibling();
    return node;
}

pugi::xml_node firstElement(const pugi::xml_node& parent) { return nextElement(parent.first_child()); }

// Takes the elements in pairs, key and value. One bad pair fails the whole dictionary, and out is
// set after the last pair, so no half-filled map gets out.
bool readDict(const pugi::xml_node& node, int depth, Value& out) {
    ValueMap map;
    for (pugi::xml_node key = firstElement(node); key; key = nextElement(key.next_sibling())) {
        if (!isNamed(key, "key")) return false;
        const pugi::xml_node valueNode = nextElement(key.next_sibling());
        if (!valueNode) return false;  // a key must be followed by its value
        Value value;
        if (!readElement(valueNode, depth + 1, value)) return false;
        map.set(textOf(key), std::move(value));
        // Moves on to the value, so that the loop's own step lands on the next key.
        key = valueNode;
    }
    out = Value(std::move(map));
    return true;
}

bool readArray(const pugi::xml_node& node, int depth, Value& out) {
    ValueVector items;
    for (pugi::xml_node item = firstElement(node); item; item = nextElement(item.next_sibling())) {
        Value value;
        if (!readElement(item, depth + 1, value)) return false;
        items.push_back(std::move(value));
    }
    out = Value(std::move(items));
    return true;
}

// Empty text passes for a string but not for an integer or real, since the number parsers refuse
// it. An element with an unknown name gives false, which fails the document.
bool readScalar(const pugi::xml_node& node, Value& out) {
    if (isNamed(node, "string") || isNamed(node, "date")) {
        out = Value(textOf(node));
        return true;
    }
    if (isNamed(node, "integer")) {
        int64_t i = 0;
        if (!parseInt64(textOf(node), i)) return false;
        out = Value(i);
        return true;
    }
    if (isNamed(node, "real")) {
        double d = 0.0;
        if (!parseFiniteDouble(textOf(node), d)) return false;
        out = Value(d);
        return true;
    }
    if (isNamed(node, "true") || isNamed(node, "false")) {
        out = Value(isNamed(node, "true"));
        return true;
    }
    if (isNamed(node, "data")) {
        std::vector<uint8_t> bytes;
        if (!base64Decode(textOf(node), bytes)) return false;
        out = Value::data(std::move(bytes));
        return true;
    }
    return false;
}

// The root is at depth 0 and children at their parent's depth plus one; scalars count towards the
// limit as well.
bool readElement(const pugi::xml_node& node, int depth, Value& out) {
    if (depth > kPlistMaxDepth) return false;  // the value tree is freed recursively: bound it
    if (isNamed(node, "dict")) return readDict(node, depth, out);
    if (isNamed(node, "array")) return readArray(node, depth, out);
    return readScalar(node, out);
}

}  // namespace

// On failure out is a default Value, whatever it held before: it is reset first and gets the
// result after the whole tree has been read.
bool parsePlist(const std::string& text, Value& out) {
    out = Value();
    pugi::xml_document doc;
    if (!doc.load_buffer(text.data(), text.size(), kPlistParseOptions)) return false;
    pugi::xml_node root = firstElement(doc);
    if (!root) return false;
    // The plist wrapper is optional; a bare dict or array as root is read the same way.
    if (isNamed(root, "plist")) {
        root = firstElement(root);
        if (!root) return false;
    }
    Value value;
    if (!readElement(root, 0, value)) return false;
    out = std::move(value);
    return true;
}

// Both failures give a default Value; the verbose line is what tells them apart.
Value readPlistFile(const std::string& name) {
    const std::string text = FileUtils::getInstance()->getStringFromFile(name);
    if (text.empty()) {
        logVerbose(name + ": plist missing or empty");
        return Value();
    }
    Value value;
    if (!parsePlist(text, value)) logVerbose(name + ": malformed plist");
    return value;
}

}  // namespace engine
