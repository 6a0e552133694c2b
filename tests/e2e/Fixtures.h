// Content fixtures for the playthroughs: files found before the game's own content, and small databases.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

class GameHarness;

namespace e2e {

/// Writes `file` with the content into a directory searched before the game's content (the packaged file of
/// that name is hidden from then on).
void putFirstInSearch(GameHarness& game, const std::string& file, const std::string& content);
/// The same for a file made by `make(path)`.
template <typename Make>
void putFirstInSearchWith(GameHarness& game, const std::string& file, Make make);
/// The directory putFirstInSearch writes to (searched first once it has been used).
std::string firstSearchDirectory(GameHarness& game);

/// While it lives, the named content files are missing from the game's file lookup, as if the build had not made
/// them: the lookup searches a copy of the content tree (links to every other file). Pictures and fonts already
/// loaded are forgotten on both ends, so the next screen built asks for its files anew.
class HiddenContent {
public:
    HiddenContent(GameHarness& game, const std::vector<std::string>& names);
    ~HiddenContent();
    HiddenContent(const HiddenContent&) = delete;
    HiddenContent& operator=(const HiddenContent&) = delete;

private:
    static void forgetLoadedContent();
    std::string m_root;
};

/// A property list of a dictionary with the body's keys and values.
std::string plistDictionary(const std::string& body);

/// A subject database whose levelinfo row is (normal, bonus) (none: no levelinfo table), holding the tables
/// level_1 to level_<tables> of three single-answer rows each.
void writeLevelsDatabase(const std::string& path, std::optional<std::pair<int, int>> levelInfo, int tables);

} // namespace e2e

template <typename Make>
void e2e::putFirstInSearchWith(GameHarness& game, const std::string& file, Make make)
{
    putFirstInSearch(game, file, "");
    make(firstSearchDirectory(game) + "/" + file);
}
