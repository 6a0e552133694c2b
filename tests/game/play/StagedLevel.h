#pragma once
// A real play scene on the stage, headless, over a small question database: the fixture of the ninja, weapon and
// display tests. Frames are stepped with a fixed dt of 1/64 s (exact in binary, so times add up exactly).

#include "GameTest.h"
#include "FixtureDatabase.h"

#include <vector>

class GameLayer;

namespace game_test {

class StagedLevel : public GameTest {
protected:
    static constexpr float kDt = 1.0f / 64;

    void SetUp() override;

    /// The level's rows (default: 50 single-answer questions); call before stage().
    void useRows(std::vector<FixtureRow> rows) { m_rows = std::move(rows); }
    /// Runs a play scene on a window of the size and returns its game layer (after one frame of dt 0).
    GameLayer* stage(float width = 1024, float height = 768);
    /// Runs frames of kDt until the seconds have passed.
    static void step(float seconds);
    /// Steps until the four plates of the current question are in place; false if that takes over 10 s.
    bool runUntilPlatesPlaced(GameLayer* layer);

private:
    std::vector<FixtureRow> m_rows;
};

/// 50 rows of the given maker.
std::vector<FixtureRow> rowsOf(FixtureRow (*maker)(int));

} // namespace game_test
