// The native entries the Java side calls: library load, the renderer's initialisation and incoming bridge calls.
#include "JniBridgePeer.h"
#include "JniHelper.h"

#include "app/AppEntry.h"
#include "app/MessageBridge.h"

#include <jni.h>

namespace {
JniBridgePeer s_peer;
}

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/)
{
    JniHelper::setJavaVM(vm);
    // The loading thread's class loader knows the application's classes; a later native thread's would not.
    s_peer.resolve(JniHelper::getEnv());
    MessageBridge::setPeer(&s_peer);
    return JNI_VERSION_1_4;
}

JNIEXPORT void JNICALL Java_org_slicequiz_SliceQuizRenderer_nativeInit(JNIEnv* /*env*/, jobject /*renderer*/,
                                                                       jint width, jint height)
{
    AppEntry::nativeInit(width, height);
}

JNIEXPORT void JNICALL Java_org_slicequiz_MessageBridge_nativeCallFromJava(JNIEnv* env, jclass /*bridge*/,
                                                                          jstring json)
{
    AppEntry::bridgeCall(JniHelper::toUtf8(env, json));
}

} // extern "C"
