// Array, Dictionary and String: ownership of elements, order and value parsing.
#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Dictionary.h"
#include "engine/base/String.h"

#include <gtest/gtest.h>

namespace {

using engine::Array;
using engine::Dictionary;
using engine::String;

// Checks who holds a container's elements, how their order behaves and how text turns into values.
// The objects come from create() and sit in the shared autorelease pool; no engine runs frames
// here, so TearDown drains the pool and keeps one test's objects out of the next.
class Containers : public ::testing::Test {
protected:
    void TearDown() override { engine::AutoreleasePool::getInstance().clear(); }
};

// Follows one string's count: 1 from create, 2 after retain, 3 once the array holds it, and 2
// again after removal. Exchanging places leaves the count as it was, and an index past the end
// gives null.
TEST_F(Containers, ArrayRetainsElementsUntilRemoved)
{
    String* s = String::create("x");
    s->retain();
    Array* array = Array::create();
    array->addObject(s);
    array->addObject(String::create("y"));
    EXPECT_EQ(s->getReferenceCount(), 3u); // creator, pool, array
    array->exchangeObjectAtIndex(0, 1);
    EXPECT_EQ(array->objectAtIndex(1), s);
    EXPECT_EQ(array->objectAtIndex(7), nullptr);
    array->removeObject(s);
    EXPECT_EQ(s->getReferenceCount(), 2u);
    EXPECT_EQ(array->count(), 1u);
    // Gives back the test's own retain; the pool's reference goes in TearDown.
    s->release();
}

// Replacing "a" must keep its place: had it been moved to the end, the keys left after removing
// "b" would read c, a.
TEST_F(Containers, DictionaryKeepsInsertionOrderAndReplacesInPlace)
{
    Dictionary* dict = Dictionary::create();
    dict->setObject(String::create("1"), "b");
    dict->setObject(String::create("2"), "a");
    dict->setObject(String::create("3"), "c");
    dict->setObject(String::create("20"), "a");
    dict->removeObjectForKey("b");
    std::vector<std::string> keys;
    for (const auto& [key, value] : *dict) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(static_cast<String*>(dict->objectForKey("a"))->intValue(), 20);
    EXPECT_EQ(dict->objectForKey("b"), nullptr);
    Array* all = dict->allKeys();
    ASSERT_EQ(all->count(), 2u);
    EXPECT_STREQ(static_cast<String*>(all->objectAtIndex(1))->getCString(), "c");
}

// Numbers are read from the leading digits, so "12abc" gives 12 and "3.75" gives 3 as an int. The
// boolean is judged from the text, not from the int: "true" parses as 0 and is still true.
TEST_F(Containers, StringValuesParseLikeTheCLibrary)
{
    struct Row {
        const char* text;
        int intValue;
        float floatValue;
        bool boolValue;
    };
    const Row rows[] = {
        {"42", 42, 42.0f, true},     {"-7", -7, -7.0f, true},  {"3.75", 3, 3.75f, true},
        {"true", 0, 0.0f, true},     {"false", 0, 0.0f, false}, {"0", 0, 0.0f, false},
        {"", 0, 0.0f, false},        {"12abc", 12, 12.0f, true}, {"(null)", 0, 0.0f, false},
    };
    for (const Row& row : rows) {
        String* s = String::create(row.text);
        EXPECT_EQ(s->intValue(), row.intValue) << "text '" << row.text << "'";
        EXPECT_FLOAT_EQ(s->floatValue(), row.floatValue) << "text '" << row.text << "'";
        EXPECT_EQ(s->boolValue(), row.boolValue) << "text '" << row.text << "'";
    }
    EXPECT_STREQ(String::createWithFormat("%s_%d", "rightAnswer", 2)->getCString(), "rightAnswer_2");
    // Two separate objects with the same text are equal, so content is compared and not the
    // address.
    EXPECT_TRUE(String::create("a")->isEqual(String::create("a")));
    EXPECT_EQ(String::create("abc")->compare("abc"), 0);
}

} // namespace
