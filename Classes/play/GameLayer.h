// The play layer of one level: physics world, question cycle, plates, slicing and judging, the ninja's
// follow step, throw weapons, pause. Everything of a level belongs to it and dies with it.
#pragma once

#include "data/GameTypes.h"

#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"
#include "engine/scene/Layer.h"

#include <box2d/box2d.h>

#include <memory>
#include <string>

namespace engine {
class Array;
class Dictionary;
class ShapeCache;
class Touch;
class Event;
} // namespace engine

class Answer;
class Character;
class HUDLayer;
class MyContactListener;
class PauseLayer;
class PolygonSprite;
class RaycastCallback;
class StudyRound;
class TableData;
class Weapon;

class GameLayer : public engine::Layer {
public:
    /// How the last level ended, kept for the test drivers and the autopilot's report.
    struct LevelEnd {
        bool ended = false;
        int score = 0;
        int livesLeft = 0;
        int questionsShown = 0;
        bool passed = false;
    };

    static GameLayer* create();
    ~GameLayer() override;
    bool init() override;
    void onExit() override;
    void keyBackClicked() override;

    // Touches (the layer is a targeted delegate at priority 0, swallowing)
    bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void ccTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void ccTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void ccTouchCancelled(engine::Touch* touch, engine::Event* event) override;
    void enableTouch();
    void disableTouch();

    // Pause
    void addPauseLayer();
    void removePauseLayer();

    // Question cycle
    void frameStep(float dt);
    void questionStep(float dt);
    /// Plates whose text equals one of the stored right answers.
    int getTotalRightAns();
    /// The plate whose text equals right answer n, or null.
    Answer* getRightAnsSprite(AnswerNo n);

    // Plates
    void createAnswerOptions();
    void generateAnswer();
    void checkPos();
    void applyAnsBodyVel();
    void setAnsGravity();
    void setAnsBodyVel();
    void stopAnsObjects();
    void setAnsGravityTest();
    void exitAnswer();

    // Slicing
    void startRayCasting();
    void clearSlices();
    void resetMotionStreak();
    void addMotionStreakPoint(const engine::Vec2& point);
    void splitPolygonSprite(PolygonSprite* node);
    /// A new array (delete[]) of the points in counter-clockwise order.
    static b2Vec2* arrangeVertices(const b2Vec2* vertices, int count);
    /// True when the points form a valid physics polygon.
    static bool areVerticesAcceptable(const b2Vec2* vertices, int count);
    b2Body* createBodyWithPosition(b2Vec2 position, float angle, const b2Vec2* vertices, int count, float density,
                                   float friction, float restitution);
    void checkForCorrectAns();
    void applyForceAfterDelay(b2Body* first, b2Body* second);

    // Ninja
    void updateCharPos(float dt);
    void unScheduleCharPos();

    // Throw weapons
    void addWeapon(int kind);
    void addWeaponAfterDelay();

    /// Vertical spread of the slicing rays in pixels; 5 while a throw flies, 50 otherwise.
    static float cutSliceValue;
    /// Kind of the last throw requested.
    static int throwWeapontype;
    static LevelEnd lastLevelEnd;
    /// Puts the shared play values above (and the plates' and weapons' counters) back to their start (tests).
    static void resetSharedValues();

    // State read by the ninja, the weapons, the display and the tests.
    const engine::Size& getWindowSize() const { return m_winSize; }
    b2World* getWorld() const { return m_world.get(); }
    engine::ShapeCache* getShapeCache() const { return m_shapeCache; }
    HUDLayer* getDisplay() const { return m_display; }
    Character* getNinja() const { return m_ninja; }
    engine::Dictionary* getPlates() const { return m_plates.get(); }
    engine::Dictionary* getWeapons() const { return m_weapons.get(); }
    engine::Array* getQuestionList() const { return m_questions.get(); }
    TableData* currentRecord() const;
    bool isSlicingEnabled() const { return m_slicingEnabled; }
    bool isThrowReady() const { return m_throwReady; }
    bool isReadyForNextQuestion() const { return m_readyForNextQuestion; }
    bool isWeaponInFlight() const { return m_weaponInFlight; }
    void setWeaponInFlight(bool flying) { m_weaponInFlight = flying; }
    int getRightAnswersNeeded() const { return m_rightAnswersNeeded; }
    bool isHintShowing() const { return m_hintShowing; }
    bool wasHintShown() const { return m_hintShown; }
    bool isLifeLostPending() const { return m_lifeLostPending; }
    int getQuestionsShown() const { return m_questionsShown; }
    bool isPractice() const { return m_practice; }
    void setRayStart(const engine::Vec2& p) { m_rayStart = p; }
    void setRayEnd(const engine::Vec2& p) { m_rayEnd = p; }
    const engine::Vec2& getTouchStartPoint() const { return m_touchStartPoint; }
    void setTouchStartPoint(const engine::Vec2& p) { m_touchStartPoint = p; }
    /// Number of the level's questions (at most 50 are played).
    int questionCount() const;
    /// Ends the level: the round is published and the review or the result board follows. The question
    /// cycle calls it after its last question; the screen walk ends a level early with it.
    void levelEnd();
    bool hasLevelEnded() const { return m_levelEnded; }

private:
    GameLayer();
    void buildNinja();
    void discardNinja();
    void worldSweep();
    /// Makes one hovering plate's judged picture ahead of its cut.
    void prepareJudgedPicture();
    void applyDrift();
    void startFingerHint();
    void showFinger();
    void removeFinger();
    void scheduleHoverEnd();
    void setPlateTexture(PolygonSprite* plate, const char* picture);
    void destroyBody(b2Body* body);

    HUDLayer* m_display = nullptr;
    engine::Size m_winSize;
    std::unique_ptr<b2World> m_world;
    /// Plain allocation with the only reference; released when the figure is discarded.
    Character* m_ninja = nullptr;
    std::unique_ptr<MyContactListener> m_contactListener;
    engine::ShapeCache* m_shapeCache = nullptr;
    engine::RefPtr<engine::Dictionary> m_plates;
    engine::RefPtr<engine::Dictionary> m_weapons;
    bool m_readyForNextQuestion = false;
    bool m_ninjaFollowScheduled = false;
    bool m_movedThisFrame = false;
    engine::Vec2 m_swipeStart;
    engine::Vec2 m_lastTouch;
    int m_plateCounter = 0;
    float m_followTimer = 0;
    std::unique_ptr<RaycastCallback> m_raycastCallback;
    engine::Vec2 m_rayStart;
    engine::Vec2 m_rayEnd;
    bool m_hintShown = false;
    engine::RefPtr<engine::Array> m_questions;
    Weapon* m_weapon = nullptr;
    bool m_throwReady = false;
    bool m_slicingEnabled = false;
    int m_rightAnswersNeeded = 0;
    bool m_lifeLostPending = false;
    bool m_cutInThisQuestion = false;
    bool m_hintShowing = false;
    engine::Vec2 m_hintPoint;
    bool m_cutInThisLevel = false;
    engine::RefPtr<PauseLayer> m_pauseLayer;
    engine::Vec2 m_touchStartPoint;
    bool m_weaponInFlight = false;

    int m_arrivals = 0;
    int m_questionsShown = 0;
    bool m_levelEnded = false;
    bool m_touchEnabled = false;
    /// The study record's view of this level: every question decided once (hooks in the question cycle).
    std::unique_ptr<StudyRound> m_study;
    /// A practice round of due questions instead of a level: it ends on the practice board.
    bool m_practice = false;
};
