// The value tree: lenient conversions and copies that never share writes.

#include <gtest/gtest.h>

#include <climits>

#include "engine/data/Value.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// Checks how values convert, copy and keep the order of their maps. A table sends text, numbers, a
// bool, null and an array through the four conversions, each called with a default that comes back
// when the value has no usable reading. The later tests build nested arrays and maps, write to a
// copy through arrayPtr and mapPtr, and read the original back through asArray and asMap to see
// that it did not change.
TEST(Value, ConversionsAreLenientAndFallBackToTheDefault) {
    struct Case {
        Value value;
        int asInt;
        double asDouble;
        bool asBool;
        std::string asString;
    };
    const Case cases[] = {
        {Value("12"), 12, 12.0, true /*default*/, "12"},
        {Value(" 7 "), 7, 7.0, true, " 7 "},
        {Value("2.9"), 2, 2.9, true, "2.9"},
        {Value("12abc"), -1, -1.0, true, "12abc"},
        {Value("true"), -1, -1.0, true, "true"},
        {Value("0"), 0, 0.0, false, "0"},
        {Value(3.99), 3, 3.99, true, "3.99"},
        {Value(-3.99), -3, -3.99, true, "-3.99"},
        {Value(1e30), INT_MAX, 1e30, true, "1e+30"},
        {Value(int64_t(1) << 40), INT_MAX, double(int64_t(1) << 40), true, "1099511627776"},
        {Value(5), 5, 5.0, true, "5"},
        {Value(false), 0, 0.0, false, "false"},
        {Value(), -1, -1.0, true, "dflt"},
        {Value(ValueVector{Value(1)}), -1, -1.0, true, "dflt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asString);
        // Fractions are cut toward zero (-3.99 gives -3), and numbers too large for an int stop at
        // INT_MAX, as 1e30 and 2^40 do. No row converts to -1, so an expected -1 means that the
        // default came back.
        EXPECT_EQ(c.value.asInt(-1), c.asInt);
        EXPECT_DOUBLE_EQ(c.value.asDouble(-1.0), c.asDouble);
        EXPECT_EQ(c.value.asBool(true), c.asBool);
        EXPECT_EQ(c.value.asString("dflt"), c.asString);
    }
}

TEST(Value, LiteralsKeepTheirTypes) {
    EXPECT_EQ(Value("text").type(), Value::Type::String);  // not a pointer turned bool
    EXPECT_EQ(Value(3).type(), Value::Type::Integer);
    EXPECT_EQ(Value(true).type(), Value::Type::Bool);
}

TEST(Value, WritingThroughACopyLeavesTheOriginal) {
    ValueMap inner;
    inner.set("a", Value(1));
    Value original{ValueVector{Value(inner)}};
    Value copy = original;
    // The outer array grows first, then the map nested inside it changes, so both levels must have
    // been separated from the original.
    copy.arrayPtr()->push_back(Value("new"));
    (*copy.arrayPtr())[0].mapPtr()->set("a", Value(2));
    ASSERT_EQ(original.asArray().size(), 1u);
    EXPECT_EQ(original.asArray()[0].asMap().at("a").asInt(), 1);
    EXPECT_EQ(copy.asArray().size(), 2u);
    EXPECT_EQ(copy.asArray()[0].asMap().at("a").asInt(), 2);
}

TEST(ValueMap, KeepsInsertionOrderAndReplacesInPlace) {
    ValueMap m;
    m.set("b", Value(1));
    m.set("a", Value(2));
    // Setting "b" again turns its 1 into 3 but leaves it at index 0, ahead of "a".
    m.set("b", Value(3));
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m.entries()[0].first, "b");
    EXPECT_EQ(m.entries()[0].second.asInt(), 3);
    EXPECT_EQ(m.entries()[1].first, "a");
    EXPECT_TRUE(m.at("missing").isNull());
    EXPECT_EQ(Value(m).mapPtr()->size(), 2u);
    EXPECT_EQ(Value(5).mapPtr(), nullptr);
}
