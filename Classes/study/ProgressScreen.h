// Progress in a subject, opened from level selection: one bar per level (its best score as a share of the
// level's highest, cleared levels marked) beside a bar of the accuracy the study record holds for the level's
// questions, and the number of questions due now and in the next seven days. Drawn with the engine's own
// coloured rectangles and labels on the parchment board. A layer run as the scene, as level selection is.
#pragma once

#include "engine/base/Types.h"
#include "engine/scene/Layer.h"

#include <vector>

namespace engine {
class LabelBMFont;
class LayerColor;
class Ref;
class Sprite;
} // namespace engine

class ProgressScreen : public engine::Layer {
public:
    /// Back leads to level selection of the group.
    static ProgressScreen* create(int group);
    bool initWithGroup(int group);
    void onExit() override;
    /// Back to level selection behind a 0.5 s fade, as the back button leads.
    void keyBackClicked() override;
    void menuCallBack(engine::Ref* sender);

    struct Level {
        int number = 0;
        /// Best score / highest score of the level, 0 to 1.
        double best = 0;
        bool cleared = false;
        /// Right answers / answers in the study record; negative when the record holds none.
        double accuracy = -1;
        engine::LayerColor* bestBar = nullptr;
        engine::LayerColor* accuracyBar = nullptr;
        engine::Sprite* clearedMark = nullptr;
    };
    const std::vector<Level>& levels() const { return m_levels; }
    int dueNow() const { return m_dueNow; }
    int dueThisWeek() const { return m_dueThisWeek; }
    engine::LabelBMFont* getDueLabel() const { return m_dueLabel; }
    engine::Sprite* getBoard() const { return m_board; }
    /// The chart's area on the board, in window points (bars rise from its bottom; its top is 100 %).
    engine::Rect getChartArea() const { return m_chart; }

    static constexpr int kBackTag = 4;
    static const engine::Color3B kBestColour;
    static const engine::Color3B kClearedColour;
    static const engine::Color3B kAccuracyColour;

private:
    ProgressScreen() = default;

    int m_group = 1;
    engine::Sprite* m_board = nullptr;
    engine::LabelBMFont* m_dueLabel = nullptr;
    std::vector<Level> m_levels;
    int m_dueNow = 0;
    int m_dueThisWeek = 0;
    engine::Rect m_chart;
};
