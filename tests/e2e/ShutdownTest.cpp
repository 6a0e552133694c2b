// Tearing the engine down while a level is paused: the level is removed in its own order (its nodes let go of
// their bodies before the physics world goes), and nothing of it is left.
#include "GameHarness.h"

#include "app/AppEntry.h"
#include "data/Utility.h"
#include "play/GameLayer.h"

#include "engine/platform/UserDefault.h"

#include <gtest/gtest.h>

TEST(Shutdown, EndingThePlayWhileALevelIsPausedRemovesTheLevelFirst)
{
    GameHarness game;
    game.setAutopilot(Autopilot::Mode::Right);
    ASSERT_TRUE(game.startLevel("bio", 1));
    // Into the second question, with its plates (bodies of the world) on screen.
    ASSERT_TRUE(game.runUntil([&] { return Utility::getTotalQuesLeft() >= 1 && game.layer()->isSlicingEnabled(); },
                              60 * 60));
    game.layer()->addPauseLayer();
    game.frames(2);
    ASSERT_TRUE(Utility::isPauseScreenOn);

    // What the desktop does when the window is closed or the process is asked to stop.
    AppEntry::shutdown();
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("totalQuesLeft", -1), 0)
        << "the level's own exit ran";
}
