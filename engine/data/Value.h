#pragma once
// A tree of values as property lists (plist) hold them: dictionaries keep the file's key order.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Value;
/// Dictionary that keeps insertion order; lookups are linear (plists are small).
class ValueMap {
public:
    const Value* find(const std::string& key) const;
    Value* find(const std::string& key);
    bool has(const std::string& key) const { return find(key) != nullptr; }
    /// The value under key, or a shared null value.
    const Value& at(const std::string& key) const;
    void set(const std::string& key, Value value);
    const std::vector<std::pair<std::string, Value>>& entries() const { return entries_; }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

private:
    std::vector<std::pair<std::string, Value>> entries_;
};
using ValueVector = std::vector<Value>;

/// A value of a property list. Copies are cheap: arrays, dictionaries and data are shared between
/// copies and detached on the first write through arrayPtr() / mapPtr(), so a copy never changes
/// the value it was made from.
class Value {
public:
    enum class Type { Null, Bool, Integer, Real, String, Data, Array, Dict };
    Value() = default;
    explicit Value(bool b);
    explicit Value(int i);  // without these two, Value(5) is ambiguous and Value("a") is a bool
    explicit Value(const char* s);
    explicit Value(int64_t i);
    explicit Value(double d);
    explicit Value(std::string s);
    explicit Value(ValueVector a);
    explicit Value(ValueMap m);
    static Value data(std::vector<uint8_t> bytes);

    Type type() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }
    /// Conversions are lenient, as plist readers are: "12" as int gives 12, a real as int truncates,
    /// a string "true"/"1" is a true bool; anything else gives the default.
    bool asBool(bool def = false) const;
    int asInt(int def = 0) const;
    double asDouble(double def = 0.0) const;
    float asFloat(float def = 0.f) const { return static_cast<float>(asDouble(def)); }
    std::string asString(const std::string& def = "") const;
    const ValueVector& asArray() const;  // empty when not an array
    const ValueMap& asMap() const;       // empty when not a dictionary
    const std::vector<uint8_t>& asData() const;
    /// Writable access; null when the value is not an array / dictionary.
    ValueVector* arrayPtr();
    ValueMap* mapPtr();

    /// Deep comparison: same type and same content (dictionaries compare in key order).
    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

private:
    Type type_ = Type::Null;
    bool b_ = false;
    int64_t i_ = 0;
    double d_ = 0.0;
    std::string s_;
    std::shared_ptr<ValueVector> a_;
    std::shared_ptr<ValueMap> m_;
    std::shared_ptr<std::vector<uint8_t>> bytes_;
};

/// Parses an XML property list (<plist><dict>...). Returns false (and leaves `out` null) on bad input:
/// not XML, a dictionary key without a value, an unreadable <integer>, <real> or <data>, an unknown
/// element, or nesting deeper than kPlistMaxDepth.
constexpr int kPlistMaxDepth = 256;
bool parsePlist(const std::string& text, Value& out);
/// Reads a plist through FileUtils; a null value when missing or malformed (verbose line names it).
Value readPlistFile(const std::string& name);

}  // namespace engine
