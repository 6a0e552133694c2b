// The board that closes a level: congratulations when it was passed, game over when it was failed. It stores
// the level's best score, submits the total of best scores to the platform leaderboard and offers retry, the
// level groups, the next level, the main menu and sharing.
#pragma once

#include "engine/base/Types.h"
#include "engine/scene/Scene.h"

#include <string>
#include <vector>

namespace engine {
class LabelBMFont;
class Ref;
} // namespace engine

class GameOverScreen : public engine::Scene {
public:
    static GameOverScreen* create(bool won);
    void onEnter() override;
    /// Removes every child with clean-up and drops the sprite frames no longer in use.
    void onExit() override;
    virtual bool initWithWon(bool won);
    /// The buttons' one handler, by the sender's tag; other tags do nothing.
    void menuCallBack(engine::Ref* sender);
    bool isWon() const { return m_won; }
    /// The pictures both boards draw, for the level before them to ask for ahead of time.
    static std::vector<std::string> picturesToLoad();
    engine::LabelBMFont* getScoreLabel() const { return m_scoreLabel; }

    enum Tag {
        kClose = 1,
        kRetry = 2,
        kMenu = 3,
        kNext = 5,
        /// Opens the level's mistakes over the board.
        kMistakes = 9,
        kTwitter = 697,
        kPinterest = 698,
        kFacebook = 700
    };

private:
    GameOverScreen() = default;

    engine::Size m_winSize;
    bool m_won = false;
    engine::LabelBMFont* m_scoreLabel = nullptr;
};
