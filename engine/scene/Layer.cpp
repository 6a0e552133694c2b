// Window-sized node with touch and back-key switches.
#include "engine/scene/Layer.h"

#include "engine/director/Director.h"
#include "engine/director/KeypadDispatcher.h"
#include "engine/director/TouchDispatcher.h"

namespace engine {

// Keeps a layer's touch and back-key registrations in step with whether it is running. The setters
// store their value at once but reach the dispatchers only while the layer runs; onEnter registers
// what is switched on and onExit removes both registrations. The stored switches survive onExit,
// so entering again restores them.
Layer* Layer::create()
{
    Layer* layer = new Layer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool Layer::init()
{
    if (!Node::init()) return false;
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

void Layer::setTouchEnabled(bool enabled)
{
    // Returning on an unchanged value keeps a repeated call from registering the layer twice.
    if (m_touchEnabled == enabled) return;
    m_touchEnabled = enabled;
    if (!isRunning()) return;
    if (enabled) {
        registerWithTouchDispatcher();
    } else {
        Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
    }
}

void Layer::setTouchPriority(int priority)
{
    if (m_touchPriority == priority) return;
    m_touchPriority = priority;
    if (m_touchEnabled && isRunning()) {
        Director::getInstance()->getTouchDispatcher()->setPriority(priority, this);
    }
}

void Layer::setSwallowsTouches(bool swallows)
{
    if (m_swallowsTouches == swallows) return;
    m_swallowsTouches = swallows;
    if (m_touchEnabled && isRunning()) {
        TouchDispatcher* dispatcher = Director::getInstance()->getTouchDispatcher();
        // The swallow flag is passed only at registration, so a change needs a removal and a new
        // registration. Going through the virtual method keeps a subclass's own way of
        // registering.
        dispatcher->removeDelegate(this);
        registerWithTouchDispatcher();
    }
}

void Layer::registerWithTouchDispatcher()
{
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, m_touchPriority, m_swallowsTouches);
}

void Layer::setKeypadEnabled(bool enabled)
{
    if (m_keypadEnabled == enabled) return;
    m_keypadEnabled = enabled;
    if (!isRunning()) return;
    KeypadDispatcher* keypad = Director::getInstance()->getKeypadDispatcher();
    if (enabled) {
        keypad->addDelegate(this);
    } else {
        keypad->removeDelegate(this);
    }
}

bool Layer::ccTouchBegan(Touch* touch, Event* event)
{
    // Claims no touch by default; a subclass that wants touches overrides this and returns true
    // for those it takes.
    return false;
}

void Layer::onEnter()
{
    if (m_touchEnabled) registerWithTouchDispatcher();
    if (m_keypadEnabled) Director::getInstance()->getKeypadDispatcher()->addDelegate(this);
    Node::onEnter();
}

void Layer::onExit()
{
    // Also drops registrations made directly with the dispatchers: a layer off stage takes no input.
    Director* director = Director::getInstance();
    // The dispatchers retain their delegates, so removal also gives up those references to the
    // layer.
    director->getTouchDispatcher()->removeDelegate(this);
    director->getKeypadDispatcher()->removeDelegate(this);
    Node::onExit();
}

} // namespace engine
