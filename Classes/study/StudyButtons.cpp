// Level selection's practice and progress buttons.
#include "study/StudyButtons.h"

#include "screens/LevelSelectionScreen.h"
#include "screens/ScreenParts.h"
#include "study/StudyClock.h"
#include "study/StudyContent.h"
#include "study/StudySchedule.h"

#include "engine/director/Director.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <string>

namespace StudyButtons {

engine::Menu* addToLevelSelection(engine::Node* screen, const engine::MenuCallback& handler)
{
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float levelWidth = engine::Sprite::create("level.png")->getContentSize().width;
    const std::string subject = StudyContent::currentSubject();
    const int due = subject.empty() ? 0 : StudySchedule::forSubject(subject).dueCount(StudyClock::today());

    engine::MenuItemSprite* progress = ScreenParts::button("ProgressButton.png", LevelSelectionScreen::kProgressTag, handler);
    engine::MenuItemSprite* practice = nullptr;
    if (due > 0) {
        practice = ScreenParts::button("PracticeButton.png", LevelSelectionScreen::kPracticeTag, handler);
        // The number due on a badge at the button's top right corner.
        const engine::Size size = practice->getContentSize();
        engine::Sprite* badge = engine::Sprite::create("countBadge.png");
        badge->setPosition(size.width - 0.12f * size.height, 0.82f * size.height);
        practice->addChild(badge, 1);
        engine::LabelBMFont* count = engine::LabelBMFont::create(std::to_string(due), "MontserratFont.fnt");
        count->setTag(kDueCountTag);
        const float fit = 0.62f * badge->getContentSize().width / count->getContentSize().width;
        count->setScale(std::min(0.5f, fit));
        count->setPosition(0.5f * badge->getContentSize().width, 0.5f * badge->getContentSize().height);
        badge->addChild(count);
    }
    engine::Menu* menu = practice ? engine::Menu::create(progress, practice) : engine::Menu::create(progress);
    // The right edge lines up with the right edge of the last column of (enlarged) level buttons, as the back
    // button's left edge does with the first; the buttons sit on the bottom edge of the window.
    const float right = 0.875f * win.width + 0.75f * levelWidth;
    const float gap = 0.02f * win.width;
    float x = right;
    for (auto it = menu->getChildren().rbegin(); it != menu->getChildren().rend(); ++it) {
        const engine::Size size = (*it)->getContentSize();
        (*it)->setPosition(x - 0.5f * size.width - 0.5f * win.width, 0.5f * size.height - 0.5f * win.height);
        x -= size.width + gap;
    }
    screen->addChild(menu, 10);
    return menu;
}

} // namespace StudyButtons
