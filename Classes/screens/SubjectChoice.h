// Choosing the subject database: the values the subject screens set before a level of it is played.
#pragma once

#include <string>

/// "bio", "physical" or "psych": sets the subject code and database and reads its level counts.
/// False (and nothing changed) for any other name.
bool selectSubject(const std::string& subject);
