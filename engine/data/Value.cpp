/*
 * Implements a value whose type tag says which member counts, and a string-keyed map stored as a
 * list of pairs in insertion order. The as... readers convert between scalar types where they can
 * and otherwise return the caller's default or a shared empty container, so lookups can be chained
 * without null checks. Arrays, dicts and byte blocks are held through shared pointers. arrayPtr
 * and mapPtr give write access and first copy storage that another value also holds, so a change
 * stays within one value.
 */
#include "engine/data/Value.h"

#include <charconv>
#include <climits>
#include <cmath>

#include "engine/data/TextNumbers.h"

namespace engine {

namespace {
// Function-local statics give the fallbacks an address that outlives the call, and they are built
// on first use, so they also work during static initialisation elsewhere.
const Value& nullValue() {
    static const Value v;
    return v;
}
const ValueVector& emptyArray() {
    static const ValueVector v;
    return v;
}
const ValueMap& emptyMap() {
    static const ValueMap m;
    return m;
}
const std::vector<uint8_t>& emptyBytes() {
    static const std::vector<uint8_t> b;
    return b;
}

// Out-of-range reals must not reach static_cast<int>: that is undefined behaviour.
int clampToInt(double d) {
    // NaN needs its own test: it compares false with both bounds and would fall through to the
    // cast.
    if (std::isnan(d)) return 0;
    if (d >= double(INT_MAX)) return INT_MAX;
    if (d <= double(INT_MIN)) return INT_MIN;
    return static_cast<int>(d);
}
int clampToInt(int64_t i) {
    if (i > INT_MAX) return INT_MAX;
    if (i < INT_MIN) return INT_MIN;
    return static_cast<int>(i);
}

// Without a precision, to_chars writes the shortest text that reads back as the same double,
// whatever the locale: 0.1 gives "0.1" and 2.0 gives "2".
std::string realToText(double d) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d);
    if (ec != std::errc()) return "0";
    return std::string(buf, end);
}
}  // namespace

// ---- ValueMap ----

const Value* ValueMap::find(const std::string& key) const {
    // A linear scan. The pointer refers into the entry list, so don't keep it across a set() that
    // adds a key.
    for (const auto& entry : entries_)
        if (entry.first == key) return &entry.second;
    return nullptr;
}

Value* ValueMap::find(const std::string& key) {
    for (auto& entry : entries_)
        if (entry.first == key) return &entry.second;
    return nullptr;
}

// A missing key and a stored Null look alike here; use find() to tell them apart.
const Value& ValueMap::at(const std::string& key) const {
    const Value* v = find(key);
    return v ? *v : nullValue();
}

void ValueMap::set(const std::string& key, Value value) {
    // Replacing in place keeps the key's position and keeps keys unique; only a new key goes to
    // the end.
    if (Value* existing = find(key)) {
        *existing = std::move(value);
        return;
    }
    entries_.emplace_back(key, std::move(value));
}

// ---- Value ----

Value::Value(bool b) : type_(Type::Bool), b_(b) {}
Value::Value(int i) : type_(Type::Integer), i_(i) {}
// A null pointer becomes the empty string, as building a std::string from null is undefined.
Value::Value(const char* s) : type_(Type::String), s_(s ? s : "") {}
Value::Value(int64_t i) : type_(Type::Integer), i_(i) {}
Value::Value(double d) : type_(Type::Real), d_(d) {}
Value::Value(std::string s) : type_(Type::String), s_(std::move(s)) {}
Value::Value(ValueVector a) : type_(Type::Array), a_(std::make_shared<ValueVector>(std::move(a))) {}
Value::Value(ValueMap m) : type_(Type::Dict), m_(std::make_shared<ValueMap>(std::move(m))) {}

Value Value::data(std::vector<uint8_t> bytes) {
    Value v;
    v.type_ = Type::Data;
    v.bytes_ = std::make_shared<std::vector<uint8_t>>(std::move(bytes));
    return v;
}

bool Value::asBool(bool def) const {
    switch (type_) {
        case Type::Bool: return b_;
        case Type::Integer: return i_ != 0;
        case Type::Real: return d_ != 0.0;
        case Type::String:
            if (s_ == "true" || s_ == "1") return true;
            if (s_ == "false" || s_ == "0") return false;
            // Only the four exact spellings count, so "True" or "2" gives the default.
            return def;
        default: return def;
    }
}

int Value::asInt(int def) const {
    switch (type_) {
        case Type::Bool: return b_ ? 1 : 0;
        case Type::Integer: return clampToInt(i_);
        case Type::Real: return clampToInt(d_);
        case Type::String: {
            int64_t i = 0;
            // Whole numbers are tried first to avoid rounding through a double. Other numeric text
            // is read as a real and loses its fraction: "12.7" gives 12. Both routes clamp, so
            // "5000000000" gives INT_MAX.
            if (parseInt64(s_, i)) return clampToInt(i);
            double d = 0.0;
            if (parseFiniteDouble(s_, d)) return clampToInt(d);
            return def;
        }
        default: return def;
    }
}

double Value::asDouble(double def) const {
    switch (type_) {
        case Type::Bool: return b_ ? 1.0 : 0.0;
        // Integers beyond 2^53 may round: 9007199254740993 becomes 9007199254740992.
        case Type::Integer: return static_cast<double>(i_);
        case Type::Real: return d_;
        case Type::String: {
            double d = 0.0;
            return parseFiniteDouble(s_, d) ? d : def;
        }
        default: return def;
    }
}

std::string Value::asString(const std::string& def) const {
    switch (type_) {
        case Type::String: return s_;
        case Type::Bool: return b_ ? "true" : "false";
        case Type::Integer: return std::to_string(i_);
        case Type::Real: return realToText(d_);
        default: return def;
    }
}

const ValueVector& Value::asArray() const { return type_ == Type::Array && a_ ? *a_ : emptyArray(); }
const ValueMap& Value::asMap() const { return type_ == Type::Dict && m_ ? *m_ : emptyMap(); }
const std::vector<uint8_t>& Value::asData() const {
    return type_ == Type::Data && bytes_ ? *bytes_ : emptyBytes();
}

// Null for any other type; the value is never turned into an array. Fetch the pointer again after
// copying the value, since the detach happens only in this call and a pointer kept from before
// could write into storage the copy shares.
ValueVector* Value::arrayPtr() {
    if (type_ != Type::Array) return nullptr;
    if (!a_) a_ = std::make_shared<ValueVector>();
    if (a_.use_count() > 1) a_ = std::make_shared<ValueVector>(*a_);  // detach from other copies
    return a_.get();
}

ValueMap* Value::mapPtr() {
    if (type_ != Type::Dict) return nullptr;
    if (!m_) m_ = std::make_shared<ValueMap>();
    // The copy is one level deep: nested containers stay shared until their own arrayPtr or mapPtr
    // is called.
    if (m_.use_count() > 1) m_ = std::make_shared<ValueMap>(*m_);  // detach from other copies
    return m_.get();
}

bool Value::operator==(const Value& other) const {
    // No conversion between types, so Integer 1 and Real 1.0 differ.
    if (type_ != other.type_) return false;
    switch (type_) {
        case Type::Null: return true;
        case Type::Bool: return b_ == other.b_;
        case Type::Integer: return i_ == other.i_;
        case Type::Real: return d_ == other.d_;
        case Type::String: return s_ == other.s_;
        case Type::Data: return asData() == other.asData();
        case Type::Array: return asArray() == other.asArray();
        // Entries are compared in order, so dicts with the same pairs set in a different order are
        // unequal.
        case Type::Dict: return asMap().entries() == other.asMap().entries();
    }
    return false;
}

}  // namespace engine
