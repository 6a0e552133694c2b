// The flagged questions for the people who maintain them: one CSV row per flag of the study record.
#pragma once

#include <string>

namespace FlagExport {

/// The header line of the file.
inline constexpr const char* kHeader = "subject,level,question,answers,right,answer_cut,flagged_at";

/// Writes every flagged question still in the content (subject, level, stem, its four answers and its right
/// ones joined by " | ", the answers cut, the time) to `path`, replacing it. The number of rows written, or -1
/// with a log line when the file cannot be written.
int write(const std::string& path);

/// A CSV field: quoted (quotes doubled) when it holds a comma, a quote or a line break.
std::string csvField(const std::string& text);

} // namespace FlagExport
