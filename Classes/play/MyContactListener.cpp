// Contact listener: every contact is switched off in PreSolve.
#include "play/MyContactListener.h"

#include "play/GameLayer.h"

// Lets the bodies of the play world overlap without pushing each other.
MyContactListener::MyContactListener(GameLayer* layer) : m_gameLayer(layer), m_winSize(layer->getWindowSize()) {}

void MyContactListener::BeginContact(b2Contact*) {}
void MyContactListener::EndContact(b2Contact*) {}

void MyContactListener::PreSolve(b2Contact* contact, const b2Manifold*)
{
    // Box2D enables a contact again at each step, so it has to be switched off here every time.
    contact->SetEnabled(false);
}

void MyContactListener::PostSolve(b2Contact*, const b2ContactImpulse*) {}
