// One answer plate: a textured physics polygon carrying an answer text, sliding into its column.
#pragma once

#include "data/GameTypes.h"
#include "play/PolygonSprite.h"

class GameLayer;

class Answer : public PolygonSprite {
public:
    /// A plate not yet set up (initAnswer builds it), autoreleased.
    static Answer* create();

    /// Body from the "iconWoodenPlate" shape at the position (pixels), texture with the text, column number.
    bool initAnswer(GameLayer* layer, AnswerEntryType entryType, const engine::Vec2& position, int tag,
                    const char* text, b2World* world);
    /// The entry push: 500 m/s towards the window.
    void start();

    AnswerEntryType getEntryType() const { return m_entryType; }
    bool isPlaced() const { return m_placed; }
    void setPlaced(bool placed) { m_placed = placed; }
    /// 1 to 4, from a process-wide counter over all plates built.
    int getColumn() const { return m_column; }

    /// Puts the process-wide column counter back to its start (tests).
    static void resetColumnCounter();

private:
    Answer() = default;

    GameLayer* m_gameLayer = nullptr;
    AnswerEntryType m_entryType = kEntryFromLeft;
    bool m_placed = false;
    int m_column = 0;
};
