// Property lists in both encodings become engine objects; bad files give one log line and null.
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/base/String.h"
#include "engine/director/Headless.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Plist.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace engine;

// Loads property lists from the test data and checks the objects built from them. The XML and the
// binary sample go through the same checks in one loop, so both must give equal trees, in which
// scalars are String objects whose original type can still be asked for. Bad input is checked from
// the other side: a null result and a log entry naming the source. The fixture's engine is
// constructed before SetUp points FileUtils at the test data.
class Plists : public ::testing::Test {
protected:
    void SetUp() override
    {
        FileUtils::getInstance()->setResourceRoot(SLICEQUIZ_TEST_DATA_DIR);
        FileUtils::getInstance()->setSearchResolutionsOrder({"plist"});
    }
    void TearDown() override { FileUtils::reset(); }
    Headless m_engine;
};

std::string text(Dictionary* dict, const std::string& key)
{
    // A missing key and a value that is not a String both give the marker text, so a failed
    // comparison shows what happened instead of crashing.
    auto* s = dynamic_cast<String*>(dict->objectForKey(key));
    return s ? s->getString() : "<missing>";
}

TEST_F(Plists, XmlAndBinaryFilesGiveTheSameObjects)
{
    for (const char* name : {"sample.plist", "sample_binary.plist"}) {
        Dictionary* root = plist::dictionaryFromFile(name);
        // An assertion, not an expectation, because the lines below dereference the result.
        ASSERT_NE(root, nullptr) << name;
        EXPECT_EQ(text(root, "title"), "Cell Structures") << name;
        // The number is held as text and converted on request.
        EXPECT_EQ(static_cast<String*>(root->objectForKey("count"))->intValue(), 50) << name;
        EXPECT_EQ(text(root, "negative"), "-3") << name;
        EXPECT_FLOAT_EQ(static_cast<String*>(root->objectForKey("ratio"))->floatValue(), 0.7f) << name;
        EXPECT_EQ(text(root, "enabled"), "true") << name;
        EXPECT_FALSE(static_cast<String*>(root->objectForKey("disabled"))->boolValue()) << name;
        auto* frames = dynamic_cast<Dictionary*>(root->objectForKey("frames"));
        ASSERT_NE(frames, nullptr) << name;
        auto* frame = dynamic_cast<Dictionary*>(frames->objectForKey("a.png"));
        ASSERT_NE(frame, nullptr) << name;
        EXPECT_EQ(text(frame, "frame"), "{{0,0},{64,32}}") << name;
        auto* items = dynamic_cast<Array*>(root->objectForKey("items"));
        ASSERT_NE(items, nullptr) << name;
        // The count is asserted before index 2 is read.
        ASSERT_EQ(items->count(), 3u) << name;
        EXPECT_STREQ(static_cast<String*>(items->objectAtIndex(2))->getCString(), "3.5") << name;
        // Insertion order of the file is kept.
        EXPECT_EQ(root->keys().front(), "title") << name;
        // Every value still says what it was in the file, though scalars all read as text.
        const std::pair<const char*, const char*> kinds[] = {
            {"title", "string"}, {"count", "integer"}, {"negative", "integer"}, {"ratio", "real"},
            {"enabled", "boolean"}, {"frames", "dictionary"}, {"items", "array"},
        };
        // This tells apart values that look alike as text, such as the integer "-3" and a string
        // with the same characters.
        for (const auto& [key, kind] : kinds) {
            EXPECT_STREQ(plist::typeOf(root->objectForKey(key)), kind) << name << " " << key;
        }
        EXPECT_STREQ(plist::typeOf(items->objectAtIndex(2)), "real") << name;
    }
    // A String made in code, not read from a file, counts as a plain string, and null gives an
    // empty name.
    EXPECT_STREQ(plist::typeOf(String::create("made here")), "string");
    EXPECT_STREQ(plist::typeOf(nullptr), "");
    Array* rows = plist::arrayFromFile("rows.plist");
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->count(), 2u);
}

TEST_F(Plists, BadInputGivesOneLogLineNamingTheFileAndNoObject)
{
    struct Row {
        const char* name;
        bool wantArray;
        const char* logged;
    };
    const Row rows[] = {
        {"missing.plist", false, "missing.plist"},
        {"malformed.plist", false, "malformed.plist"},
        {"rows.plist", false, "rows.plist"},      // an array where a dictionary is wanted
        {"sample.plist", true, "sample.plist"},   // and the other way round
    };
    for (const Row& row : rows) {
        // A new capture for each row keeps the counts separate.
        LogCapture capture;
        // The casts give both branches the common type Ref*, which the conditional operator needs.
        Ref* result = row.wantArray ? static_cast<Ref*>(plist::arrayFromFile(row.name))
                                    : static_cast<Ref*>(plist::dictionaryFromFile(row.name));
        EXPECT_EQ(result, nullptr) << row.name;
        EXPECT_EQ(capture.warnings().size(), 1u) << row.name;
        // Together with the total above, this means that the only warning is the one naming the
        // file.
        EXPECT_EQ(capture.countWarningsContaining(row.logged), 1u) << row.name;
    }
    LogCapture capture;
    const char garbage[] = "\x00\x01 not a plist";
    // The size is passed explicitly because the data begins with a zero byte, where a string
    // length would stop at 0. Without a file, the label given here is what the log line names.
    EXPECT_EQ(plist::dictionaryFromData(garbage, sizeof garbage, "inline bytes"), nullptr);
    EXPECT_EQ(capture.countContaining("inline bytes"), 1u);
}

} // namespace
