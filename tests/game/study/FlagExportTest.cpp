// The export of flagged questions: CSV fields quoted where they must be, and a flag whose question left the
// content left out.
#include "GameTest.h"

#include "study/FlagExport.h"
#include "study/StudyContent.h"
#include "study/StudyRecord.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Checks the CSV text that FlagExport produces, first one field at a time and then as a whole
// file. The file test stores two flags in the shared StudyRecord, lets write look their questions
// up in StudyContent, and compares the bytes on disk with a row built from the same question. The
// launch directories are set before the content is asked for.
class FlagExportTest : public game_test::GameTest {};

TEST_F(FlagExportTest, FieldsAreQuotedOnlyWhereCsvNeedsIt)
{
    // A comma, a quote or a newline puts the field in quotes, and a quote inside it is doubled; an
    // empty field stays bare.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain text", "plain text"},
        {"a, b", "\"a, b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"", ""},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(FlagExport::csvField(text), expected) << text;
    }
}

TEST_F(FlagExportTest, EveryFlaggedQuestionStillInTheContentIsOneRow)
{
    useLaunchDirectories();
    const StudyContent::Question& first = StudyContent::forSubject("psych").questions().at(3);
    StudyRecord::getInstance()->setFlag(StudyRecord::Flag{"psych", first.level, first.id, "Cut one\nCut two",
                                                          1700000000},
                                        true);
    // This id matches no bio question, so two flags go in and write counts one row.
    StudyRecord::getInstance()->setFlag(StudyRecord::Flag{"bio", 2, "0123456789abcdef", "", 1700000100}, true);
    const std::string out = (scratch() / "flags.csv").string();
    EXPECT_EQ(FlagExport::write(out), 1);

    std::ifstream in(out, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string answers = first.answers[0] + " | " + first.answers[1] + " | " + first.answers[2] + " | " +
                          first.answers[3];
    std::string right = first.right[0] + (first.right.size() > 1 ? " | " + first.right[1] : "");
    const std::string expected = std::string(FlagExport::kHeader) + "\r\n" + "psych," + std::to_string(first.level) +
                                 "," + FlagExport::csvField(first.stem) + "," + FlagExport::csvField(answers) + "," +
                                 FlagExport::csvField(right) + ",Cut one | Cut two,";
    // The comparison stops at the comma after the cut answers, so what follows it is not pinned.
    // The newline between the two cuts must come out as a bar.
    EXPECT_EQ(text.str().substr(0, expected.size()), expected);
    EXPECT_EQ(FlagExport::write((scratch() / "no-such-directory" / "flags.csv").string()), -1);
    EXPECT_EQ(log().countContaining("cannot write"), 1u);
}

} // namespace
