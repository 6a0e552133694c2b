// The log's two levels: debug lines reach stderr only when verbose, warnings always (marked among the debug
// lines of a verbose log); a capture keeps both, unmarked.
#include "engine/base/Log.h"

#include <gtest/gtest.h>

namespace {

TEST(Log, DebugLinesAreQuietUnlessVerboseAndWarningsAlwaysShow)
{
    struct Case {
        bool verbose;
        const char* expectedStderr;
    };
    const Case cases[] = {
        {false, "a missing file\n"},
        {true, "question 7 is read\nwarning: a missing file\n"},
    };
    for (const Case& c : cases) {
        engine::setLogVerbose(c.verbose);
        engine::LogCapture capture;
        testing::internal::CaptureStderr();
        engine::log("question %d is read", 7);
        engine::logWarning("a missing %s\n", "file");
        const std::string err = testing::internal::GetCapturedStderr();
        engine::setLogVerbose(false);
        EXPECT_EQ(err, c.expectedStderr) << "verbose " << c.verbose;
        ASSERT_EQ(capture.lines().size(), 2u) << "a capture keeps both levels";
        EXPECT_EQ(capture.lines()[0], "question 7 is read");
        EXPECT_EQ(capture.lines()[1], "a missing file");
        EXPECT_EQ(capture.warnings(), std::vector<std::string>{"a missing file"});
        EXPECT_EQ(capture.countContaining("is read"), 1u);
        EXPECT_EQ(capture.countWarningsContaining("is read"), 0u) << "a debug line is no warning";
        EXPECT_EQ(capture.countWarningsContaining("missing"), 1u);
    }
}

} // namespace
