// The picture of a flying throw weapon: a sprite with a type number and a ready-for-deletion mark.
#pragma once

#include "engine/scene/Sprite.h"

/// The tag is the node's own (getTag/setTag of the node).
class UserData : public engine::Sprite {
public:
    /// Built with a plain allocation (one reference for the creator); the picture comes from the sprite's set-up.
    UserData();
    ~UserData() override;

    int getType() const;
    void setType(int type);
    bool getReadyForDeletion() const;
    void setReadyForDeletion(bool ready);

private:
    int m_type = 0;
    bool m_readyForDeletion = false;
};
