// Outgoing bridge messages through JNI.
#include "JniBridgePeer.h"

#include "JniHelper.h"

#include "engine/base/Log.h"

namespace {

/// Clears a pending Java exception so that the next JNI call is legal; true when there was one.
bool clearException(JNIEnv* env)
{
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return true;
    }
    return false;
}

} // namespace

void JniBridgePeer::resolve(JNIEnv* env)
{
    // Starting from null means that each early return below leaves the peer unresolved, and
    // receiveFromGame then drops its messages.
    m_class = nullptr;
    m_method = nullptr;
    if (!env) {
        engine::logWarning("bridge: no Java environment, outgoing messages are dropped");
        return;
    }
    jclass local = env->FindClass(kJavaClass);
    // The exception check stands first so that it runs even when the result is null; a failed
    // lookup leaves an exception pending, and few JNI calls are allowed until it is cleared.
    if (clearException(env) || !local) {
        engine::logWarning("bridge: Java class %s not found, outgoing messages are dropped", kJavaClass);
        return;
    }
    jmethodID method = env->GetStaticMethodID(local, kJavaMethod, kJavaSignature);
    if (clearException(env) || !method) {
        engine::logWarning("bridge: %s.%s%s not found, outgoing messages are dropped", kJavaClass, kJavaMethod,
                    kJavaSignature);
        env->DeleteLocalRef(local);
        return;
    }
    // A local reference ends with the current native call, so the class is kept through a global
    // one. That also keeps the class loaded, which the method ID depends on to stay valid.
    m_class = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    // If the global reference could not be made, both fields stay null together.
    m_method = m_class ? method : nullptr;
}

void JniBridgePeer::receiveFromGame(const std::string& json)
{
    if (!isResolved()) {
        engine::logWarning("bridge: no Java receiver, dropped %.200s", json.c_str());
        return;
    }
    JNIEnv* env = JniHelper::getEnv();
    if (!env) {
        engine::logWarning("bridge: no Java environment on this thread, dropped %.200s", json.c_str());
        return;
    }
    jstring text = JniHelper::toJava(env, json);
    if (clearException(env) || !text) {
        engine::logWarning("bridge: cannot make a Java string, dropped %.200s", json.c_str());
        return;
    }
    jvalue argument;
    argument.l = text;
    env->CallStaticVoidMethodA(m_class, m_method, &argument);
    if (clearException(env)) {
        engine::logWarning("bridge: the Java receiver threw on %.200s", json.c_str());
    }
    // Released by hand because a natively attached thread has no return to Java that would free
    // its local references; without this they would add up with every message.
    env->DeleteLocalRef(text);
}
