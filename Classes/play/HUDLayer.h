// The head-up display of play: score, lives, needed and remaining numbers, the pause button on the question bar
// and the column of throw-weapon buttons at the lower right. The game layer writes the numbers.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"
#include "engine/scene/Layer.h"

#include <array>

namespace engine {
class LabelBMFont;
class MenuItemSprite;
class Sprite;
} // namespace engine

class GameLayer;

class HUDLayer : public engine::Layer {
public:
    /// Tags of the buttons and of the pause button's menu.
    static constexpr int kPauseItemTag = 0;
    static constexpr int kPauseMenuTag = 74546;
    /// Opacity of the throw buttons.
    static constexpr std::uint8_t kThrowItemOpacity = 150;

    /// The display of the layer, autoreleased; null when the set-up fails.
    static HUDLayer* create(GameLayer* layer);
    ~HUDLayer() override;

    virtual bool initWithGameLayer(GameLayer* layer);
    /// Builds the four throw buttons and the column of those whose count is above zero; places the score bar.
    void createTheMenu(int c1, int c2, int c3, int c4);
    /// As createTheMenu; the caller has removed the old column.
    void updateMenuAccordingToCount(int c1, int c2, int c3, int c4);
    /// Pause (tag 0) or throw (tags 1 to 4) by the sender's tag.
    void menuCallBack(engine::Ref* sender);

    // The numbers the game layer writes ("%d").
    void setScore(int score);
    void setLives(int lives);
    void setNeeded(int needed);
    void setRemaining(int remaining);
    /// The count label inside the button of the kind (1 to 4).
    void setThrowCount(int kind, int count);

    engine::LabelBMFont* getScoreLabel() const { return m_scoreNumber.get(); }
    engine::LabelBMFont* getNeededLabel() const { return m_neededNumber.get(); }
    engine::LabelBMFont* getRemainingLabel() const { return m_remainingNumber.get(); }
    engine::LabelBMFont* getLivesLabel() const { return m_livesNumber.get(); }
    /// The button of the kind (1 to 4) of the last rebuild, shown or not; null for other kinds.
    engine::MenuItemSprite* getThrowItem(int kind) const;
    engine::LabelBMFont* getCountLabel(int kind) const;
    engine::Sprite* getButtonTemplate() const { return m_buttonTemplate.get(); }
    /// The free width of the bottom row; a third of it spaces the buttons.
    float getGap() const { return m_gap; }

protected:
    HUDLayer();

private:
    /// A bitmap-font label of the display's font.
    static engine::LabelBMFont* label(const char* text, float scale, const engine::Vec2& anchor);

    engine::Size m_winSize;
    GameLayer* m_gameLayer = nullptr;
    engine::RefPtr<engine::LabelBMFont> m_scoreNumber;
    engine::RefPtr<engine::LabelBMFont> m_neededNumber;
    engine::RefPtr<engine::LabelBMFont> m_remainingNumber;
    engine::RefPtr<engine::LabelBMFont> m_livesNumber;
    // Kept for the kinds left out of the column too, so a later count write never finds a freed label.
    std::array<engine::RefPtr<engine::LabelBMFont>, 4> m_countLabels;
    std::array<engine::RefPtr<engine::MenuItemSprite>, 4> m_throwItems;
    engine::RefPtr<engine::Sprite> m_buttonTemplate;
    float m_gap = 0;
};
