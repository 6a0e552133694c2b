// Subject choice: code, database name and level counts.
#include "screens/SubjectChoice.h"

#include "data/Utility.h"

#include "engine/base/Log.h"

// Turns a subject name into its code and database file, then refreshes the level counts and their
// total; an unknown name is logged and leaves the earlier choice standing.
bool selectSubject(const std::string& subject)
{
    if (subject == "psych") {
        Utility::currentGameType = 1;
        Utility::dbName = "db_psych.sqlite";
    } else if (subject == "bio") {
        Utility::currentGameType = 2;
        Utility::dbName = "db_bio.sqlite";
    } else if (subject == "physical") {
        Utility::currentGameType = 3;
        Utility::dbName = "db_physical.sqlite";
    } else {
        engine::logWarning("unknown subject %s (bio, physical or psych)", subject.c_str());
        return false;
    }
    // Comes after the choice, and before the sum that uses its counts.
    Utility::theLevelStructure();
    Utility::totalLevels = Utility::normalLevelCount + Utility::bonusLevelCount;
    return true;
}
