// Level selection: the buttons of a group's levels on the pages of a paged layer.
#include "screens/LevelSelectionScreen.h"

#include "data/Utility.h"
#include "play/GameScene.h"
#include "screens/Instructions.h"
#include "screens/ScreenParts.h"
#include "screens/ScrollLayer.h"
#include "screens/ScrollLayerButton.h"
#include "screens/SelvaneSelectionScreen.h"
#include "screens/SubjectSelectionScreen.h"
#include "study/Practice.h"
#include "study/ProgressScreen.h"
#include "study/StudyButtons.h"
#include "study/StudyContent.h"

#include "engine/actions/FadeIn.h"
#include "engine/base/Array.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/TransitionFade.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/ImageLoader.h"
#include "engine/render/TextAlignment.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"

namespace {

// The row's position is its meaning: slot = topicOffset + level - 1. Slots 0 to 39 are psychology,
// 40 to 59 biology, 60 to 66 physics and 67 to 75 chemistry; the last four are empty. A row put in
// or taken out shifts every later topic to another level. A text may have at most 49 characters,
// as each row also holds the closing zero.
const char kTopics[LevelSelectionScreen::kTopicSlots][50] = {
    "Sensation & Perception",
    "Attention & Cognition",
    "Consciousness",
    "Memory",
    "Language",
    "Emotion & Stress",
    "Psychological Basis of Behavior",
    "Society Affects Human Behavior",
    "Learning",
    "Attitude & Behavior Change",
    "Identity Formation",
    "Social Thinking",
    "Prejudice & Discrimination",
    "Social Interactions",
    "Human Development",
    "Social Structure",
    "Demographics & Social Inequality",
    "Research Design",
    "Psychology Mixed Review 1",
    "Sociology Mixed Review 1",
    "Sensing the Environment",
    "Attention, Cognition, & Consciousness",
    "Making Sense of the Environment & Memory",
    "Emotion and Language",
    "Stress and Motivation",
    "Biological Basis of Behavior",
    "Individual Basis of Human Behavior",
    "Social Norms Affect Human Behavior",
    "Associative and Observational Learning",
    "Attitude and Theories of Behavior Change",
    "Self-Concept & Identity Information",
    "Attributing Behavior to Situations",
    "Social Thinking and Stereotypes",
    "Elements of Social Interactions",
    "Self-Presentation & Social Behavior",
    "Theories, Institutions, and Culture",
    "Social Inequality & Demographics",
    "Research Design in Social Sciences",
    "Mixed Review Psychology 2",
    "Sociology Mixed Review 2",
    "Mixed Review Biology",
    "Molecular Biology",
    "Cell Structures",
    "Biochemistry (Metabolism)",
    "Biochemistry (Organic)",
    "Biochemistry (Enzymes)",
    "Biochemistry Lab, Pop Genetics",
    "Microbiology, Immunology",
    "Endocrine",
    "Neurobiology",
    "Circulatory System",
    "GI System",
    "Musculoskeletal",
    "Respiratory, Renal",
    "Reproductive System, Embryology",
    "Biochemistry Mixed Review 1",
    "Biochemistry Mixed Review 2",
    "Physiology Mixed Review 1",
    "Physiology Mixed Review 2",
    "Biology Mixed Review 2",
    "Motions and Forces",
    "Fluids and Solids",
    "Electrostatics and Circuits",
    "Magnetism, Light, and Optic",
    "Waves, Oscillation, and Sound",
    "Momentum and Nuclear Science",
    "Physics Mixed Review",
    "Atomic Structure",
    "Intermolecular Forces and Bonding",
    "Reactions and Stoichiometry",
    "Solutions and Phase Changes",
    "Equilibrium and Gases",
    "Thermodynamics and Kinetics",
    "Acids and Bases",
    "Redox Reactions",
    "General Chemistry Mixed Review",
    "",
    "",
    "",
    "",
};

/// The share of the button picture, drawn, that its parchment label area covers.
constexpr float kTopicAreaWidth = 0.84f;
constexpr float kTopicAreaHeight = 0.70f;

} // namespace

void LevelSelectionScreen::fitTopic(engine::LabelBMFont* label, const engine::Size& button, float scale)
{
    // Wrapped at the picture's own width and drawn at the given scale, a long topic ("Attitude and Theories of
    // Behavior Change") stands one word a line and runs out of its button. Such a topic is wrapped at the
    // label area's width instead, and made smaller until it fits.
    const engine::Size area(button.width * kTopicAreaWidth, button.height * kTopicAreaHeight);
    // The content size is the label's size before scaling, so it is multiplied by s to compare
    // drawn sizes. It is read afresh on each call because setWidth wraps the text anew and changes
    // it.
    auto fits = [&](float s) {
        const engine::Size text = label->getContentSize();
        return text.width * s <= area.width && text.height * s <= area.height;
    };
    // A topic that already fits keeps the wrap width it was created with.
    if (!fits(scale)) {
        for (int step = 0; step < 12; ++step) {
            // The wrap width counts before scaling, so it grows as the scale shrinks and the drawn
            // width stays the area's. With an area 168 wide and a scale of 0.5 the text wraps at
            // 336; one step later, at 0.46, it wraps at about 365, and more words go on a line.
            label->setWidth(area.width / scale);
            if (fits(scale)) {
                break;
            }
            // Each failed try takes 8% off. Twelve tries bound the loop, so the scale ends no
            // lower than about 0.37 of the one passed in.
            scale *= 0.92f;
        }
    }
    label->setScale(scale);
}

const char* LevelSelectionScreen::topic(int slot)
{
    // A slot outside the table gives an empty text rather than a read out of bounds, so the label
    // is simply blank.
    return slot >= 0 && slot < kTopicSlots ? kTopics[slot] : "";
}

int LevelSelectionScreen::topicOffset(int subjectCode)
{
    // The offsets must match the order of kTopics. For subject 3, level 8 has slot 60 + 8 - 1 =
    // 67, "Atomic Structure".
    switch (subjectCode) {
    case 2:
        return 40;
    case 3:
        return 60;
    default:
        return 0;
    }
}

const char* LevelSelectionScreen::groupName(int subjectCode, int group)
{
    // Any group other than 1 counts as the second one.
    if (subjectCode == 3) {
        return group == 1 ? "PHYSICS" : "CHEMISTRY";
    }
    return group == 1 ? "LEVELS" : "BONUS LEVELS";
}

LevelSelectionScreen* LevelSelectionScreen::create(int group)
{
    auto* screen = new LevelSelectionScreen();
    if (!screen->initWithGroup(group)) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

LevelSelectionScreen::~LevelSelectionScreen() = default;

bool LevelSelectionScreen::initWithGroup(int group)
{
    if (!engine::Layer::init()) {
        return false;
    }
    // Despite its name, theCurrentSubject holds the group here; the subject itself is in
    // currentGameType. The progress button later passes this value on to ProgressScreen.
    Utility::theCurrentSubject = group;
    m_topicOffset = topicOffset(Utility::currentGameType);
    Utility::addSpriteSheet("Masks");
    m_winSize = engine::Director::getInstance()->getWinSize();
    const float W = m_winSize.width;
    const float H = m_winSize.height;
    // The back key leads where the back button does, behind a fade.
    setKeypadEnabled(true);

    // This sprite is made only to measure the level picture; it is not added to the screen.
    const engine::Size level = engine::Sprite::create("level.png")->getContentSize();
    engine::MenuItemSprite* back =
        ScreenParts::button("Back.png", kBackTag, [this](engine::Ref* sender) { menuCallBack(sender); });
    const engine::Size b = back->getContentSize();
    m_backMenu = engine::Menu::create(back);
    // Lines up the left edge of the back button with that of the first column. The column is
    // centred at 0.125 W and its buttons are drawn at 1.5 times their size, so they reach 0.75 of
    // the picture's width to the left. With W = 1024 and a picture 100 wide that edge is at 128 -
    // 75 = 53.
    m_backMenu->setPosition(0.125f * W - 0.75f * level.width + 0.5f * b.width, 0.5f * b.height);
    addChild(m_backMenu, 10);

    ScreenParts::addPicture(this, "levelSelectionBG.jpg", 0.5f * W, 0.5f * H, 0);

    Utility::theLevelStructure();
    // Both counts are copied before one of them is set to zero below, since the first level number
    // and the total need the full values.
    const int normal = Utility::normalLevelCount;
    const int bonus = Utility::bonusLevelCount;
    // Level numbers run on from the normal levels into the bonus ones: with 20 normal levels,
    // group 2 starts at level 21.
    m_nextLevel = group == 1 ? 1 : normal + 1;
    Utility::totalLevels = normal + bonus;
    // Setting the other group's count to zero leaves only the chosen group's pages and buttons.
    // Utility keeps the zero after this screen, while totalLevels still covers both groups.
    if (group == 1) {
        Utility::bonusLevelCount = 0;
    } else {
        Utility::normalLevelCount = 0;
    }
    engine::log("normalLevels %d bonusLevels %d", Utility::normalLevelCount, Utility::bonusLevelCount);

    const int groupOneCount = Utility::normalLevelCount;
    const int groupTwoCount = Utility::bonusLevelCount;
    // Rounds up to whole pages: 20 levels need one page, 21 need two and 0 need none. For group 2
    // this is therefore 0, which makes pageChanged name the second group on every page.
    m_groupOnePages = (groupOneCount + kButtonsPerPage - 1) / kButtonsPerPage;
    const int groupTwoPages = (groupTwoCount + kButtonsPerPage - 1) / kButtonsPerPage;
    engine::Array* pages = engine::Array::create();
    // These layers stay empty and only give the paged layer its number of pages; the buttons are
    // added to the paged layer itself further down.
    for (int i = 0; i < m_groupOnePages + groupTwoPages; ++i) {
        pages->addObject(engine::Layer::create());
    }

    m_scrollLayer = ScrollLayer::create(this, pages, 1.0f);
    m_scrollLayer->setLayerTouchEnabled(true);
    m_scrollLayer->launchPage(1);
    m_scrollLayer->setShowIndicator(false);
    addChild(m_scrollLayer, 1);

    engine::Sprite* title = engine::Sprite::create("levelTitle.png");
    title->setPosition(0.497f * W, H - title->getContentSize().height);
    addChild(title, 0);
    m_titleLabel = engine::LabelBMFont::create(groupName(Utility::currentGameType, group), "MontserratFont.fnt");
    m_titleLabel->setColor(engine::Color3B(235, 200, 0));
    m_titleLabel->setScale(Utility::getScale() * 1.28f);
    // The label is a child of the title picture, so its place is measured from that picture's
    // corner, not the window's.
    m_titleLabel->setPosition(0.5f * title->getContentSize().width, 0.5f * title->getContentSize().height);
    title->addChild(m_titleLabel);

    // Practice of the subject's due questions and its progress, at the bottom right.
    StudyButtons::addToLevelSelection(this, [this](engine::Ref* sender) { menuCallBack(sender); });

    // Page k starts at (k - 1) W in the paged layer; each group fills its own pages.
    int page = 1;
    // A group of 43 levels gives pages of 20, 20 and 3 buttons. A group with a count of 0 is
    // passed over without using up a page.
    for (const int count : {groupOneCount, groupTwoCount}) {
        for (int left = count; left > 0; left -= kButtonsPerPage, ++page) {
            placeButtons(m_scrollLayer, std::min(left, kButtonsPerPage), static_cast<float>(page - 1) * W + 0.125f * W,
                         0.75f * H);
        }
    }
    return true;
}

void LevelSelectionScreen::placeButtons(engine::Node* layer, int count, float x, float y)
{
    const float W = m_winSize.width;
    for (int i = 1; i <= count; ++i) {
        // The cleared mark is the picture itself, chosen once here, so a level cleared later shows
        // green when the screen is next built.
        const char* picture = Utility::getLevelClearState(m_nextLevel) ? "levelGreen.png" : "level.png";
        ScrollLayerButton* button = ScrollLayerButton::buttonWithSpriteFrameName(
            picture, this, [this](engine::Ref* sender) { menuCallBack(sender); });
        const engine::Size size = button->getContentSize();
        button->setPosition(x, y);
        x += 0.25f * W;
        // After the fourth button x has reached 1.125 W from the page's left edge; taking W off
        // returns it to the first column at 0.125 W. The rows are 1.8 picture heights apart and
        // the buttons are drawn 1.5 high, which leaves a gap of 0.3.
        if (i % 4 == 0) {
            y -= 1.8f * size.height;
            x -= W;
        }
        button->setScale(1.5f);
        // menuCallBack gets the level back from this tag by subtraction, so level 7 carries 507.
        button->setTag(kButtonTagBase + m_nextLevel);
        layer->addChild(button);

        // The wrap width is the picture's unscaled width, which fitTopic replaces if the topic
        // turns out too large.
        engine::LabelBMFont* label = engine::LabelBMFont::create(topic(m_topicOffset + m_nextLevel - 1),
                                                                 "MontserratFont.fnt", size.width,
                                                                 engine::TextAlignment::Center);
        label->setColor(engine::Color3B(70, 37, 1));
        // The label is the button's sibling, not its child, and does not take on its 1.5 scale.
        // The drawn size is therefore worked out here for the fit.
        fitTopic(label, size * button->getScale(), Utility::getScale() * 0.75f);
        label->setTag(kTopicTagBase + m_nextLevel);
        label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        label->setPosition(button->getPosition());
        layer->addChild(label);
        // The counter is a member so that numbering carries on from one page's call to the next.
        m_nextLevel += 1;
    }
}

void LevelSelectionScreen::onEnter()
{
    engine::Layer::onEnter();
    // Play comes next: its pictures are decoded while the player chooses.
    engine::ImageLoader::getInstance()->prefetch(GameScene::picturesToLoad());
}

void LevelSelectionScreen::onExit()
{
    engine::Layer::onExit();
    ScreenParts::removeContent(this);
}

engine::Node* LevelSelectionScreen::leaveFor() const
{
    // The back key and the back button both come here, so they cannot lead to different screens.
    // Each call builds a new screen; call it only when leaving.
    if (Utility::currentGameType == 2) {
        return SelvaneSelectionScreen::create();
    }
    return SubjectSelectionScreen::create();
}

void LevelSelectionScreen::keyBackClicked()
{
    engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(0.5f, leaveFor()));
}

void LevelSelectionScreen::menuCallBack(engine::Ref* sender)
{
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (node == nullptr) {
        return;
    }
    const int tag = node->getTag();
    engine::Director* director = engine::Director::getInstance();
    if (tag == kBackTag) {
        director->replaceScene(leaveFor());
        return;
    }
    if (tag == kPracticeTag) {
        Practice::start(StudyContent::currentSubject());
        return;
    }
    if (tag == kProgressTag) {
        director->replaceScene(ProgressScreen::create(Utility::theCurrentSubject));
        return;
    }
    // The fixed tags are dealt with above. What is left must be greater than 500, so the level
    // worked out below is at least 1.
    if (tag <= kButtonTagBase) {
        return;
    }
    // The level has to be current before either screen below opens, as neither is given it.
    Utility::setDefaultLevel(tag - kButtonTagBase);
    const int level = Utility::getDefaultLevel();
    engine::UserDefault* store = engine::UserDefault::getInstance();
    if (level == 1 && !store->getBoolForKey("playedOnce", false)) {
        // The flag is stored before the pages open, so leaving them early with the back key does
        // not bring them up again. One key serves every subject.
        store->setBoolForKey("playedOnce", true);
        director->replaceScene(Instructions::create(2));
        return;
    }
    director->replaceScene(GameScene::create());
}

void LevelSelectionScreen::pageChanged()
{
    // With two pages in the first group, pages 1 and 2 name group 1 and page 3 names group 2.
    const int group = m_scrollLayer->getCurrentPage() > m_groupOnePages ? 2 : 1;
    m_titleLabel->setString(groupName(Utility::currentGameType, group));
    m_titleLabel->runAction(engine::FadeIn::create(0.3f));
}
