// Writing the flagged questions as CSV.
#include "study/FlagExport.h"

#include "study/StudyClock.h"
#include "study/StudyContent.h"
#include "study/StudyRecord.h"

#include "engine/base/Log.h"

#include <cstdio>
#include <fstream>

namespace {

// Writes the study record's flags as CSV rows. For each flag write() looks the question up in the
// present content and takes level, stem and answers from there; only the subject, the cut answer
// and the time come from the flag. Lists are flattened to one line before csvField() quotes them.
// The rows go to a ".part" file that is renamed at the end, so a failed write leaves an earlier
// export as it was.
std::string joined(const std::string* texts, std::size_t count)
{
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        out += (i ? " | " : "") + texts[i];
    }
    return out;
}

std::string lines(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n') {
            out += " | ";
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

// Text without special characters is returned unchanged; otherwise He said "no" becomes "He said
// ""no""".
std::string FlagExport::csvField(const std::string& text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        return text;
    }
    std::string out = "\"";
    for (char c : text) {
        out += c == '"' ? "\"\"" : std::string(1, c);
    }
    return out + "\"";
}

int FlagExport::write(const std::string& path)
{
    const std::string temporary = path + ".part";
    // Binary mode keeps the "\r\n" row ends exactly as written on every platform.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) {
        engine::logWarning("cannot write %s", path.c_str());
        return -1;
    }
    out << kHeader << "\r\n";
    int rows = 0;
    for (const StudyRecord::Flag& flag : StudyRecord::getInstance()->flags()) {
        // A question reworded or removed since it was flagged is no longer there to fix.
        const StudyContent::Question* question = StudyContent::forSubject(flag.subject).find(flag.question);
        if (question == nullptr) {
            continue;
        }
        out << csvField(flag.subject) << ',' << question->level << ',' << csvField(question->stem) << ','
            << csvField(joined(question->answers, 4)) << ','
            << csvField(joined(question->right.data(), question->right.size())) << ','
            << csvField(lines(flag.answerCut)) << ',' << csvField(StudyClock::formatTime(flag.time)) << "\r\n";
        rows += 1;
    }
    // Closed before the check, because buffered data may fail to reach the disk only at this
    // point.
    out.close();
    if (!out || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        engine::logWarning("cannot write %s", path.c_str());
        return -1;
    }
    return rows;
}
