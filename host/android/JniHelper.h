// Keeps the Java VM that loaded the library and converts texts between the two sides.
#pragma once

#include <jni.h>

#include <string>

class JniHelper {
public:
    /// Kept for the life of the process (not owned); null until the library is loaded.
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();
    /// The calling thread's environment, attaching the thread when needed; null without a VM.
    static JNIEnv* getEnv();

    /// The Java string as UTF-8 (its UTF-16 read as such, so characters outside the BMP survive); empty for null.
    static std::string toUtf8(JNIEnv* env, jstring text);
    /// A new local Java string from UTF-8 text (invalid bytes become U+FFFD); null when the VM cannot make it.
    static jstring toJava(JNIEnv* env, const std::string& text);

private:
    static JavaVM* s_vm;
};
