// The outgoing half of the bridge on a phone: each envelope goes to a static Java method.
#pragma once

#include "app/MessageBridge.h"

#include <jni.h>

class JniBridgePeer : public BridgePeer {
public:
    /// The Java class and its static method void callFromNative(String) that receive the envelopes.
    static constexpr const char* kJavaClass = "org/slicequiz/MessageBridge";
    static constexpr const char* kJavaMethod = "callFromNative";
    static constexpr const char* kJavaSignature = "(Ljava/lang/String;)V";

    /// Looks the class and method up once, with the loading thread's environment (whose class loader knows the
    /// application's classes); forgets an earlier lookup. A missing class or method is logged; sends are then
    /// dropped.
    void resolve(JNIEnv* env);
    bool isResolved() const { return m_class != nullptr && m_method != nullptr; }

    /// Calls the Java method with the envelope on the calling thread; logged and dropped when unresolved.
    void receiveFromGame(const std::string& json) override;

private:
    jclass m_class = nullptr; // a global reference, kept for the life of the process
    jmethodID m_method = nullptr;
};
