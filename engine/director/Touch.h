// One finger on the screen, in design coordinates (y up, origin bottom left).
#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"

namespace engine {

/// A finger from touch-down to touch-up; the dispatcher owns it and updates it as the finger moves.
class Touch : public Ref {
public:
    /// A touch at the design point, autoreleased.
    static Touch* create(int id, const Vec2& location);

    int getID() const { return m_id; }
    /// Where the finger is now.
    Vec2 getLocation() const { return m_location; }
    /// Where it was at the event before this one.
    Vec2 getPreviousLocation() const { return m_previousLocation; }
    /// Where it first came down.
    Vec2 getStartLocation() const { return m_startLocation; }
    Vec2 getDelta() const { return m_location - m_previousLocation; }
    /// Moves the finger: the current location becomes the previous one.
    void setLocation(const Vec2& location);

private:
    friend class TouchDispatcher; // makes its touches directly, without the per-frame pool
    Touch(int id, const Vec2& location);
    int m_id;
    Vec2 m_location;
    Vec2 m_previousLocation;
    Vec2 m_startLocation;
};

} // namespace engine
