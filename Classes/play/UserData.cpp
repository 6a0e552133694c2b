// The weapon picture's own marks.
#include "play/UserData.h"

// Keeps a type number and a deletion mark on a sprite; setting the mark removes nothing by itself.
UserData::UserData() = default;
UserData::~UserData() = default;

int UserData::getType() const
{
    return m_type;
}

void UserData::setType(int type)
{
    m_type = type;
}

bool UserData::getReadyForDeletion() const
{
    return m_readyForDeletion;
}

void UserData::setReadyForDeletion(bool ready)
{
    m_readyForDeletion = ready;
}
