// The play layer: set-up, the question cycle, the frame step with its world sweep, pause and exit.
#include "play/GameLayer.h"

#include "data/SoundEffects.h"
#include "data/TableData.h"
#include "data/Utility.h"
#include "play/AnswersDisplayer.h"
#include "play/Answer.h"
#include "play/Character.h"
#include "play/GameOverScreen.h"
#include "play/HUDLayer.h"
#include "play/MyContactListener.h"
#include "play/Ninja_1.h"
#include "play/Ninja_2.h"
#include "play/PauseLayer.h"
#include "play/RaycastCallback.h"
#include "play/Weapon.h"
#include "screens/SubjectSelectionScreen.h"
#include "study/Practice.h"
#include "study/PracticeBoard.h"
#include "study/StudyContent.h"
#include "study/StudyRound.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/base/String.h"
#include "engine/director/Director.h"
#include "engine/director/TouchDispatcher.h"
#include "engine/director/TransitionFade.h"
#include "engine/physics/ShapeCache.h"
#include "engine/render/ImageLoader.h"
#include "engine/render/TextAlignment.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

#include <cstdio>

float GameLayer::cutSliceValue = 50.0f;
int GameLayer::throwWeapontype = 1;
// Static, so it outlives the layer. questionStep() fills it in just before it calls levelEnd(),
// which then sets only the passed field.
GameLayer::LevelEnd GameLayer::lastLevelEnd;

namespace {
constexpr int kQuestionsPerLevel = 50;
// The product with the question count is truncated, not rounded: 25 questions give 17.5, so 17
// right answers pass. init() shows this number and levelEnd() judges by it, so both must keep the
// same formula.
constexpr float kPassMark = 0.7f;
constexpr float kPlateDelay = 4.0f;
constexpr float kHoverTime = 5.0f;
const char* const kQuestionStepKey = "questionStep";
const char* const kFrameStepKey = "frameStep";
} // namespace

void GameLayer::resetSharedValues()
{
    cutSliceValue = 50.0f;
    throwWeapontype = 1;
    lastLevelEnd = LevelEnd{};
    Answer::resetColumnCounter();
    Weapon::resetSharedValues();
}

// The layer comes back autoreleased: the caller has to add it to a parent or retain it, and must
// not delete it.
GameLayer* GameLayer::create()
{
    auto* layer = new GameLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

GameLayer::GameLayer() = default;

// After a normal onExit() both m_world and m_ninja are already null and nothing is left to do
// here.
GameLayer::~GameLayer()
{
    // A layer destroyed without its exit (the engine torn down while the level was paused) still holds its
    // world: the nodes let go of their bodies first, since the world goes before the children do.
    if (m_world) {
        for (b2Body* body = m_world->GetBodyList(); body; body = body->GetNext()) {
            if (auto* node = reinterpret_cast<PolygonSprite*>(body->GetUserData().pointer)) {
                node->setBody(nullptr);
            }
        }
    }
    if (m_ninja) {
        m_ninja->release();
    }
}

// Gives 0 before init() has made the list. Otherwise the list size is capped, so 20 stays 20 and
// 73 becomes 50.
int GameLayer::questionCount() const
{
    const int count = m_questions ? static_cast<int>(m_questions->count()) : 0;
    return count < kQuestionsPerLevel ? count : kQuestionsPerLevel;
}

// The index comes from getTotalQuesLeft(), which counts upwards in this layer: init() sets it to 0
// and worldSweep() adds one per finished question. Null means that the list is missing or the
// index lies outside it.
TableData* GameLayer::currentRecord() const
{
    const int index = Utility::getTotalQuesLeft();
    if (!m_questions || index < 0 || index >= static_cast<int>(m_questions->count())) {
        return nullptr;
    }
    return static_cast<TableData*>(m_questions->objectAtIndex(static_cast<std::size_t>(index)));
}

bool GameLayer::init()
{
    if (!engine::Layer::init()) {
        return false;
    }
    // With the pause flag set, the layer is accepted but nothing is built, so m_world stays null.
    // onExit() relies on that to tell such a layer from a complete one.
    if (Utility::isPauseScreenOn) {
        return true;
    }
    setKeypadEnabled(true);
    m_winSize = engine::Director::getInstance()->getWinSize();
    const float W = m_winSize.width;
    const float H = m_winSize.height;
    m_rightAnswersNeeded = 0;
    m_throwReady = false;
    m_hintShown = false;
    m_hintShowing = false;
    m_slicingEnabled = false;

    engine::Sprite* questionBar = engine::Sprite::create("iconQuestionBar.png");
    questionBar->setPosition(W / 2, H - questionBar->getContentSize().height / 2);
    addChild(questionBar, 0, Tags::kQuestionBar);
    engine::Sprite* scoreBar = engine::Sprite::create("scoreBar.png");
    scoreBar->setAnchorPoint(engine::Vec2(0, 0.5f));
    addChild(scoreBar, 10, Tags::kScoreBar);

    // The display shows the lives count when it is built, so the count is reset first: a level started after
    // one that lost lives would otherwise show the old count.
    Utility::livesCount = 3;
    m_display = HUDLayer::create(this);
    addChild(m_display, 10);

    m_lifeLostPending = false;
    m_cutInThisQuestion = false;
    m_cutInThisLevel = false;
    // Lets the first call of questionStep() bring up question 0 without waiting for a world to
    // empty.
    m_readyForNextQuestion = true;

    m_questions = engine::Array::create();
    m_plates = engine::Dictionary::create();
    m_weapons = engine::Dictionary::create();
    // A practice round readied by level selection plays its own list of due questions.
    m_practice = Practice::hasPending();
    if (m_practice) {
        Practice::takeQuestions(m_questions.get());
    } else {
        Utility::getQuestions(m_questions.get());
    }
    m_study = std::make_unique<StudyRound>(StudyContent::currentSubject(), Utility::getDefaultLevel(), m_practice);
    Utility::setTotalQuesLeft(0);
    Utility::scoreCount = 0;
    if (m_practice) {
        // A round of up to 20 due questions is short on purpose.
    } else if (m_questions->count() == 0) {
        engine::logWarning("level %d has no questions in %s; it ends at once", Utility::getDefaultLevel(),
                    Utility::dbName.c_str());
    } else if (m_questions->count() < static_cast<std::size_t>(kQuestionsPerLevel)) {
        engine::logWarning("level %d has %d questions; it ends after its last one", Utility::getDefaultLevel(),
                    static_cast<int>(m_questions->count()));
    }
    m_display->setNeeded(static_cast<int>(static_cast<float>(questionCount()) * kPassMark));

    m_plateCounter = 0;
    m_raycastCallback = std::make_unique<RaycastCallback>();
    m_ninjaFollowScheduled = false;
    m_movedThisFrame = false;
    enableTouch();

    // The world works in metres with gravity pointing down. Positions are multiplied by
    // Utility::kPixelsPerMetre before they are compared with window sizes.
    m_world = std::make_unique<b2World>(b2Vec2(0.0f, -5.0f));
    m_world->SetContinuousPhysics(true);
    // The world keeps only a raw pointer to the listener, so this object has to stay alive until
    // onExit() has detached it.
    m_contactListener = std::make_unique<MyContactListener>(this);
    m_world->SetContactListener(m_contactListener.get());

    engine::Texture2D::setDefaultAlphaPixelFormat(engine::PixelFormat::RGBA8888);
    char arena[32];
    std::snprintf(arena, sizeof arena, "bg_%d.jpg", Utility::getBg());
    engine::Sprite* background = engine::Sprite::create(arena);
    background->setPosition(W / 2, H / 2);
    addChild(background, -1);

    m_shapeCache = engine::ShapeCache::getInstance();
    m_shapeCache->addShapesWithFile("gamePhysics.plist");

    buildNinja();

    // The two steps hand over through m_readyForNextQuestion. frameStep() runs every frame and
    // raises the flag when the last body has gone; questionStep() looks about 20 times a second
    // and lowers it when it starts the next question.
    schedule([this](float dt) { frameStep(dt); }, 0.0f, kFrameStepKey);
    schedule([this](float dt) { questionStep(dt); }, 0.05f, kQuestionStepKey);
    // The screens after the level are known: their pictures are decoded while the level plays.
    std::vector<std::string> after = AnswersDisplayer::picturesToLoad();
    const std::vector<std::string> boards = GameOverScreen::picturesToLoad();
    after.insert(after.end(), boards.begin(), boards.end());
    engine::ImageLoader::getInstance()->prefetch(after);
    return true;
}

// Expects m_ninja to be null, since the old pointer is overwritten without a release. The new
// figure starts with one reference, which this layer owns until discardNinja() or the destructor
// gives it up.
void GameLayer::buildNinja()
{
    // The armory's choices are read from the profile here; a damaged value must not leave the ninja bare.
    Utility::repairStoredLoadout();
    if (Utility::getChar() == 2) {
        m_ninja = new Ninja_2(this);
    } else {
        // Type 1, and any unknown stored value, gets the first look.
        m_ninja = new Ninja_1(this);
    }
}

void GameLayer::discardNinja()
{
    if (!m_ninja) {
        return;
    }
    // The figure is not a child of the layer but its body sprite is, so releasing the figure alone
    // would leave the body on the stage. The body is fetched while the figure still exists.
    if (engine::Sprite* body = m_ninja->getBodySprite()) {
        body->removeFromParentAndCleanup(true);
    }
    m_ninja->release();
    m_ninja = nullptr;
}

// m_touchEnabled keeps registration and removal paired. Repeated calls do nothing, as when
// onExit() follows a pause that has already disabled touch.
void GameLayer::enableTouch()
{
    if (!m_touchEnabled) {
        engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, 0, true);
        m_touchEnabled = true;
    }
}

void GameLayer::disableTouch()
{
    if (m_touchEnabled) {
        engine::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
        m_touchEnabled = false;
    }
}

// Starts one question per raised flag. The order matters: a miss from the previous question is
// charged before the end of the list is checked, so a miss on the last question still costs a
// life.
void GameLayer::questionStep(float)
{
    if (!m_readyForNextQuestion || m_levelEnded) {
        return;
    }
    m_weaponInFlight = false;
    const int index = Utility::getTotalQuesLeft();
    // Counts the questions after this one: in a list of 20 the first shows 19 and the last shows
    // 0.
    m_display->setRemaining(static_cast<int>(m_questions->count()) - 1 - index);
    m_cutInThisQuestion = false;

    if (m_lifeLostPending) {
        // From 3 lives, the first three misses leave 2, 1 and 0. The fourth finds 0 and ends the
        // level.
        if (Utility::livesCount > 0) {
            m_lifeLostPending = false;
            Utility::livesCount -= 1;
            m_display->setLives(Utility::livesCount);
            Utility::playSoundEffect(SoundEffects::kLifeLost);
        } else {
            // The miss after the last life ends the level.
            Utility::livesCount = 3;
            Utility::setTotalQuesLeft(0);
            // Lives are recorded as 0 because the shared count has just been put back to 3.
            // Running out of lives does not itself mean failure: levelEnd() compares only the
            // score with the pass mark.
            lastLevelEnd = LevelEnd{true, Utility::scoreCount, 0, m_questionsShown, false};
            levelEnd();
            return;
        }
    }

    // Removing a weapon takes it out of the dictionary: walk a copy of the keys.
    for (const std::string& key : m_weapons->keys()) {
        if (auto* weapon = static_cast<Weapon*>(m_weapons->objectForKey(key))) {
            weapon->removeWeapon();
        }
    }
    m_weapons->removeAllObjects();
    m_readyForNextQuestion = false;

    // A level whose table is short ends after its last question.
    if (index >= questionCount()) {
        Utility::setTotalQuesLeft(0);
        lastLevelEnd = LevelEnd{true, Utility::scoreCount, Utility::livesCount, m_questionsShown, false};
        levelEnd();
        return;
    }

    TableData* record = currentRecord();
    if (m_study) {
        m_study->questionShown(record);
    }
    Utility::setRightAnswer(record->correctAnswer(1), kAnswerFirst);
    Utility::setRightAnswer(record->correctAnswer(2), kAnswerSecond);
    // The last doubleAnswerQuestions_inThisLevel questions need two right answers. With 50
    // questions and a value of 10, indexes 0 to 39 need one and 40 to 49 need two.
    m_rightAnswersNeeded = index < questionCount() - Utility::doubleAnswerQuestions_inThisLevel ? 1 : 2;
    Utility::setTotalRightAns(m_rightAnswersNeeded);
    m_questionsShown += 1;

    engine::Node* bar = getChildByTag(Tags::kQuestionBar);
    // The label is made once, for the first question, and stays on the bar. Later questions find
    // it by its tag and only change the text.
    if (auto* label = static_cast<engine::LabelBMFont*>(bar->getChildByTag(Tags::kQuestionLabel))) {
        label->setString(record->question()->getString());
    } else {
        const engine::Size barSize = bar->getContentSize();
        engine::LabelBMFont* question = engine::LabelBMFont::create(
            record->question()->getString(), "fontArialForQuestion.fnt", barSize.width * 0.85f,
            engine::TextAlignment::Left);
        question->setTag(Tags::kQuestionLabel);
        question->setScale(Utility::getScale() * 1.4f);
        question->setAnchorPoint(engine::Vec2(0, 0.5f));
        question->setPosition(barSize.width * 0.13f, barSize.height * 0.5f);
        bar->addChild(question);
    }

    // The wait is an action of the layer, so a pause holds it as well. Until it ends the world can
    // stand empty, which worldSweep() does not take for a finished question.
    runAction(engine::Sequence::create({engine::DelayTime::create(kPlateDelay),
                                        engine::CallFunc::create([this] { createAnswerOptions(); })}));
}

void GameLayer::levelEnd()
{
    m_levelEnded = true;
    // The round is moved out, so m_study is null from here on. frameStep() may still run before
    // the scene changes, hence the null test in worldSweep().
    StudyRound::publish(std::move(m_study));
    unschedule(kQuestionStepKey);
    const int needed = static_cast<int>(static_cast<float>(questionCount()) * kPassMark);
    // A level without questions (its table is missing) cannot be passed.
    lastLevelEnd.passed = questionCount() > 0 && needed <= Utility::scoreCount;
    Utility::playSoundEffect(lastLevelEnd.passed ? SoundEffects::kLevelPassed : SoundEffects::kLevelFailed);
    if (m_practice) {
        // Its own end: no best score, no submission, no level cleared.
        engine::Director::getInstance()->replaceScene(PracticeBoard::create());
        return;
    }
    engine::Node* next = lastLevelEnd.passed ? static_cast<engine::Node*>(AnswersDisplayer::create())
                                             : static_cast<engine::Node*>(GameOverScreen::create(false));
    engine::Director::getInstance()->replaceScene(next);
}

// Physics moves first and the sweep comes after it, because Box2D does not allow bodies to be
// destroyed while Step() is running. Step() is called only here, so pausing the layer's scheduler
// also freezes the world.
void GameLayer::frameStep(float dt)
{
    m_world->Step(dt, 13, 1);

    m_followTimer += dt;
    // Ends the ninja's follow step on the first frame without a move once the timer has passed
    // half a second. The flag is cleared every frame, so each move has to set it again.
    if (!m_movedThisFrame && m_followTimer > 0.5f) {
        unScheduleCharPos();
        m_followTimer = 0;
    }
    m_movedThisFrame = false;

    checkPos();
    worldSweep();
    prepareJudgedPicture();

    // The threshold sits a little above the rest height given by getGroundY(). In a window 640
    // high it is 224, against a ground line of 198.4, so the rest loop begins just before the body
    // lands.
    if (m_ninja && m_ninja->getBodySprite() && m_ninja->getBodySprite()->getPositionY() < 0.35f * m_winSize.height &&
        m_ninja->getPose() == Character::kPoseInAir) {
        m_ninja->playRestAnim();
    }
    applyDrift();
}

void GameLayer::prepareJudgedPicture()
{
    // While the plates hover, the picture each would show when cut (right or wrong, with its text) is made
    // ahead, one a frame, so that the frame of a cut only swaps textures.
    if (!m_slicingEnabled || m_rightAnswersNeeded <= 0) {
        return;
    }
    TableData* record = currentRecord();
    if (record == nullptr) {
        return;
    }
    for (const auto& entry : *m_plates) {
        auto* plate = static_cast<Answer*>(entry.second);
        if (!plate->getBody() || plate->isCut()) {
            continue;
        }
        const std::string& text = plate->getOption();
        // Plates are judged by their text, and either stored answer counts as right, even when the
        // question needs only one.
        const bool right = text == record->correctAnswer(1)->getString() || text == record->correctAnswer(2)->getString();
        // A true result ends the work for this frame; on false the loop tries the next plate.
        if (Utility::prepareSpriteRenderTex(right ? "iconCorrectPlate.png" : "iconWrongPlate.png", text.c_str())) {
            return;
        }
    }
}

// Call it only outside Step(), with the sprite's body pointer already cleared and the next body
// already read. DestroyBody() also frees any fixtures that remain.
void GameLayer::destroyBody(b2Body* body)
{
    if (b2Fixture* fixture = body->GetFixtureList()) {
        body->DestroyFixture(fixture);
    }
    m_world->DestroyBody(body);
}

// Walks all bodies once a frame: notes cuts and misses, removes what has left the field, splits
// plates that a slice has crossed, and finishes the question when the world becomes empty.
void GameLayer::worldSweep()
{
    const float W = m_winSize.width;
    const float H = m_winSize.height;
    b2Body* body = m_world->GetBodyList();
    while (body) {
        // Read before anything else because the body may be destroyed below. Box2D puts new bodies
        // at the head of the list, so any created during this pass are first visited in the next
        // frame.
        b2Body* next = body->GetNext();
        // Four is the count of an uncut question, so anything above it is taken as a cut and rules
        // out a miss.
        if (m_world->GetBodyCount() > 4) {
            m_cutInThisQuestion = true;
        }
        auto* node = reinterpret_cast<PolygonSprite*>(body->GetUserData().pointer);
        // Bodies without a sprite are skipped but still count in GetBodyCount().
        if (!node) {
            body = next;
            continue;
        }
        const b2Vec2 position = body->GetPosition();
        const float x = position.x * Utility::kPixelsPerMetre;
        const float y = position.y * Utility::kPixelsPerMetre;
        // A miss needs all four bodies present, no cut, and one of them below the screen: under
        // -96 in a window 640 high. That body is removed just below, which leaves three, so the
        // others falling after it do not report the miss again. questionStep() takes the life.
        if (!m_cutInThisQuestion && m_world->GetBodyCount() == 4 && y < -0.15f * H) {
            m_lifeLostPending = true;
            engine::log("down now");
        }
        bool bodyExists = true;
        // The margins let a plate leave view completely before it goes: 1000 wide means x below
        // -600 or above 1600. There is no upper limit, since gravity brings a high body back down.
        if (x < -0.6f * W || x > 1.6f * W || y < -0.15f * H) {
            // The sprite drops its pointer before the body is destroyed, and it is removed last
            // because that may free it. bodyExists then keeps the code below from touching the
            // sprite.
            node->setBody(nullptr);
            destroyBody(body);
            bodyExists = false;
            node->removeFromParentAndCleanup(true);
        }
        // The test sits inside the loop on purpose. It can succeed only in the pass that destroys
        // the last body; with an already empty world the loop never starts, so the wait before the
        // plates does not skip questions.
        if (m_world->GetBodyCount() == 0) {
            if (m_study) {
                m_study->questionOver();
            }
            Utility::setTotalQuesLeft(Utility::getTotalQuesLeft() + 1);
            m_readyForNextQuestion = true;
            m_plates->removeAllObjects();
            m_slicingEnabled = false;
        } else if (bodyExists && node->getSliceEntered() && node->getSliceExited()) {
            splitPolygonSprite(node);
        }
        body = next;
    }
}

void GameLayer::applyDrift()
{
    for (const auto& entry : *m_plates) {
        auto* plate = static_cast<Answer*>(entry.second);
        b2Body* body = plate->getBody();
        // A plate stays in the dictionary after its body has gone, until the question is over, so
        // a null body is normal here.
        if (!body) {
            continue;
        }
        // Each plate with a body overwrites the point, so the last one in dictionary order decides
        // it.
        m_hintPoint = engine::Vec2(body->GetPosition().x, body->GetPosition().y) * Utility::kPixelsPerMetre;
        const float vx = body->GetLinearVelocity().x;
        // Pushes a plate further the way it already moves, so it speeds up every frame; one slower
        // than 0.5 either way is left alone. A body of mass 2 gains 0.25 metres per second per
        // push. Acting at the centre of mass, the push adds no spin.
        if (vx > 0.5f) {
            body->ApplyLinearImpulse(b2Vec2(0.5f, 0.0f), body->GetWorldCenter(), true);
        } else if (vx < -0.5f) {
            body->ApplyLinearImpulse(b2Vec2(-0.5f, 0.0f), body->GetWorldCenter(), true);
        }
    }
}

void GameLayer::addPauseLayer()
{
    // A second request while the overlay is up would otherwise stack another one and pause
    // everything twice.
    if (getChildByTag(Tags::kPauseOverlay)) {
        return;
    }
    Utility::isPauseScreenOn = true;
    m_pauseLayer = PauseLayer::create(this);
    m_pauseLayer->setTag(Tags::kPauseOverlay);
    addChild(m_pauseLayer.get(), 30);
    pauseSchedulerAndActions();
    Utility::pauseAllComponents(this);
    disableTouch();
}

void GameLayer::removePauseLayer()
{
    engine::Node* overlay = getChildByTag(Tags::kPauseOverlay);
    if (!overlay) {
        return;
    }
    removeChild(overlay, true);
    m_pauseLayer.reset();
    Utility::isPauseScreenOn = false;
    // A mask or weapon chosen in the armory shows at once.
    discardNinja();
    buildNinja();
    removeChildByTag(Tags::kThrowColumn, true);
    m_display->updateMenuAccordingToCount(Utility::getThrowWeaponCount(1), Utility::getThrowWeaponCount(2),
                                          Utility::getThrowWeaponCount(3), Utility::getThrowWeaponCount(4));
    resumeSchedulerAndActions();
    Utility::resumeAllComponents(this);
    enableTouch();
}

void GameLayer::keyBackClicked()
{
    // Closing the overlay also clears Utility::isPauseScreenOn. Left set, it would make the init()
    // of the next level return with nothing built.
    if (m_pauseLayer) {
        removePauseLayer();
    }
    engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(0.5f, SubjectSelectionScreen::create()));
}

// Takes the level apart in dependency order: sprites and bodies, then the listener, the world, the
// ninja and the remaining children. Shared caches come last, once the nodes that used them have
// been removed.
void GameLayer::onExit()
{
    if (!m_world) {
        // Set up while paused (nothing was built), or torn down already.
        engine::Layer::onExit();
        return;
    }
    m_plates->removeAllObjects();
    m_questions->removeAllObjects();
    for (b2Body* body = m_world->GetBodyList(); body;) {
        b2Body* next = body->GetNext();
        if (auto* node = reinterpret_cast<PolygonSprite*>(body->GetUserData().pointer)) {
            // As in the sweep, the link is cut before either side goes, so the sprite is never
            // left pointing at a destroyed body.
            node->setBody(nullptr);
            node->removeFromParentAndCleanup(true);
        }
        m_world->DestroyBody(body);
        body = next;
    }
    // Detached only after the bodies are gone and before it is deleted, so the world never holds a
    // pointer to a dead listener.
    m_world->SetContactListener(nullptr);
    m_contactListener.reset();
    // The null world also marks the layer as torn down, both for another onExit() and for the
    // destructor.
    m_world.reset();
    m_raycastCallback.reset();
    discardNinja();
    removeAllChildrenWithCleanup(true);
    unscheduleAllSelectors();
    disableTouch();
    if (m_shapeCache) {
        // The cache is a shared instance, so the next level loads its shapes again in init().
        m_shapeCache->reset();
    }
    engine::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    Utility::forgetSpriteRenderTex();
    Utility::setTotalQuesLeft(0);
    engine::Layer::onExit();
}
