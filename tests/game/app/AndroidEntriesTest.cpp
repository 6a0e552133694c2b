// The Android native entries, called as the Java side calls them, with a stand-in Java VM and environment
// that implement only the JNI functions the entries use.
#include "GameTest.h"

#ifdef SLICEQUIZ_HAVE_JNI

#include "JniBridgePeer.h"
#include "JniHelper.h"

#include "engine/base/Dictionary.h"
#include "engine/base/String.h"
#include "engine/scene/Scene.h"

#include <jni.h>

#include <cstring>
#include <dlfcn.h>
#include <string>
#include <vector>

extern "C" {
jint JNI_OnLoad(JavaVM* vm, void* reserved);
void Java_org_slicequiz_SliceQuizRenderer_nativeInit(JNIEnv* env, jobject renderer, jint width, jint height);
void Java_org_slicequiz_MessageBridge_nativeCallFromJava(JNIEnv* env, jclass bridge, jstring json);
}

namespace {

/// A Java string of the stand-in VM: its UTF-16 units.
struct FakeString {
    // Kept as UTF-16 units rather than characters, so a lone surrogate can be stored as well.
    std::u16string units;
};

/// The stand-in: records the Java calls, knows the bridge class when told so.
struct FakeJava {
    // Value-initialised, so a JNI function the constructor does not fill in stays a null pointer.
    // Code under test that starts using another JNI function needs a slot filled here first.
    JNINativeInterface_ envTable{};
    JNIInvokeInterface_ vmTable{};
    JNIEnv env{};
    JavaVM vm{};
    bool hasClass = true;
    bool hasMethod = true;
    // Models the VM's pending exception: a failed lookup sets it and only ExceptionClear resets
    // it.
    bool pendingException = false;
    // Class lookups and method lookups go into this one list in call order, so its size also shows
    // how often the receiver was looked up.
    std::vector<std::string> lookedUp;
    std::vector<std::u16string> received;
    // Owns each string handed out as a jstring. They live until the destructor runs, so a test may
    // still read one after the code under test has released its local reference.
    std::vector<FakeString*> strings;
    // Only its address is used, as a non-null handle for both the class and the method.
    int classToken = 0;
    int globalRefs = 0;

    FakeJava();
    ~FakeJava()
    {
        for (FakeString* s : strings) {
            delete s;
        }
    }
    // Stores the units and returns the object's address as the jstring; unwrap reverses the cast.
    // It serves NewString as well as tests that need a string coming from Java.
    jstring make(const std::u16string& units)
    {
        strings.push_back(new FakeString{units});
        return reinterpret_cast<jstring>(strings.back());
    }
};

FakeJava* g_java = nullptr;

FakeString* unwrap(jstring s) { return reinterpret_cast<FakeString*>(s); }

// Fills the tables with captureless lambdas, which convert to the C function pointers JNI expects.
// It is defined outside the struct because the lambdas need g_java and unwrap, both declared after
// it.
FakeJava::FakeJava()
{
    envTable.FindClass = [](JNIEnv*, const char* name) -> jclass {
        g_java->lookedUp.push_back(name);
        // A name other than the bridge class fails just like a missing class: null is returned and
        // an exception is left pending, as in a real VM.
        if (!g_java->hasClass || std::strcmp(name, JniBridgePeer::kJavaClass) != 0) {
            g_java->pendingException = true; // NoClassDefFoundError
            return nullptr;
        }
        return reinterpret_cast<jclass>(&g_java->classToken);
    };
    envTable.GetStaticMethodID = [](JNIEnv*, jclass, const char* name, const char* signature) -> jmethodID {
        // Name and signature are joined without a separator, giving for example
        // callFromNative(Ljava/lang/String;)V.
        g_java->lookedUp.push_back(std::string(name) + signature);
        if (!g_java->hasMethod) {
            g_java->pendingException = true; // NoSuchMethodError
            return nullptr;
        }
        return reinterpret_cast<jmethodID>(&g_java->classToken);
    };
    envTable.ExceptionCheck = [](JNIEnv*) -> jboolean { return g_java->pendingException ? JNI_TRUE : JNI_FALSE; };
    envTable.ExceptionClear = [](JNIEnv*) { g_java->pendingException = false; };
    // Returns the same handle and only counts, which is enough to tell whether the class was made
    // global.
    envTable.NewGlobalRef = [](JNIEnv*, jobject object) -> jobject {
        ++g_java->globalRefs;
        return object;
    };
    envTable.DeleteLocalRef = [](JNIEnv*, jobject) {};
    envTable.NewString = [](JNIEnv*, const jchar* units, jsize length) -> jstring {
        return g_java->make(std::u16string(reinterpret_cast<const char16_t*>(units), static_cast<std::size_t>(length)));
    };
    // The length is in UTF-16 units, as in Java: U+1F34E counts as 2.
    envTable.GetStringLength = [](JNIEnv*, jstring s) -> jsize { return static_cast<jsize>(unwrap(s)->units.size()); };
    envTable.GetStringRegion = [](JNIEnv*, jstring s, jsize start, jsize length, jchar* out) {
        // Start and length are in units while memcpy wants bytes, hence the multiplication: 3
        // units copy 6 bytes.
        std::memcpy(out, unwrap(s)->units.data() + start, static_cast<std::size_t>(length) * sizeof(jchar));
    };
    // Only the form taking a jvalue array is provided, so outgoing calls have to use it. The
    // single argument is the JSON text, copied here so that later checks do not depend on the
    // handle.
    envTable.CallStaticVoidMethodA = [](JNIEnv*, jclass, jmethodID, const jvalue* args) {
        g_java->received.push_back(unwrap(static_cast<jstring>(args[0].l))->units);
    };
    env.functions = &envTable;
    vmTable.GetEnv = [](JavaVM*, void** out, jint version) -> jint {
        // Versions below 1.4 are refused, so the code under test has to ask for at least the
        // version JNI_OnLoad answers.
        if (version < JNI_VERSION_1_4) {
            return JNI_EVERSION;
        }
        *out = &g_java->env;
        return JNI_OK;
    };
    vmTable.AttachCurrentThread = [](JavaVM*, void** out, void*) -> jint {
        *out = &g_java->env;
        return JNI_OK;
    };
    vm.functions = &vmTable;
}

class AndroidEntriesTest : public game_test::GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        g_java = &m_java;
    }
    // The bridge and the JNI helper are detached first because they outlive the test, while m_java
    // is destroyed with the fixture. The base class tears down last.
    void TearDown() override
    {
        MessageBridge::setPeer(nullptr);
        JniHelper::setJavaVM(nullptr);
        g_java = nullptr;
        GameTest::TearDown();
    }
    FakeJava m_java;
};

TEST_F(AndroidEntriesTest, OnLoadKeepsTheVmAndAnswersJni14)
{
    EXPECT_EQ(JNI_OnLoad(&m_java.vm, nullptr), 0x10004);
    EXPECT_EQ(JniHelper::getJavaVM(), &m_java.vm);
    EXPECT_EQ(JniHelper::getEnv(), &m_java.env);
    // The exact list checks the order too: the class first, then its static method with one String
    // parameter and no result.
    EXPECT_EQ(m_java.lookedUp, (std::vector<std::string>{"org/slicequiz/MessageBridge",
                                                         "callFromNative(Ljava/lang/String;)V"}));
    // A local class reference ends when the native call returns, so one kept for later messages
    // has to be global. The method id is no reference and needs none.
    EXPECT_EQ(m_java.globalRefs, 1) << "the class is kept beyond the loading call";

    // Without a VM (a host that never had one) the entry still answers and outgoing messages are dropped.
    EXPECT_EQ(JNI_OnLoad(nullptr, nullptr), 0x10004);
    // The second load with a null VM must also replace the VM kept by the first, otherwise the old
    // environment would still be found.
    EXPECT_EQ(JniHelper::getEnv(), nullptr);
    log().clear();
    MessageBridge::sendMessage("quitGame", nullptr);
    EXPECT_EQ(log().countContaining("dropped"), 1u);
}

TEST_F(AndroidEntriesTest, OutgoingMessagesReachTheStaticJavaMethodAsUtf16)
{
    ASSERT_EQ(JNI_OnLoad(&m_java.vm, nullptr), JNI_VERSION_1_4);
    engine::Dictionary* params = engine::Dictionary::create();
    // An umlaut, a euro sign and a character beyond the BMP (a surrogate pair in Java).
    params->setObject(engine::String::create("\xc3\xbc\xe2\x82\xac\xf0\x9f\x8d\x8e"), "CurrentScore");
    MessageBridge::sendMessage("postToTwitter", params);
    MessageBridge::sendMessage("quitGame", nullptr);
    ASSERT_EQ(m_java.received.size(), 2u);
    // The literal spells U+1F34E as one character, but the compiler stores it as the pair D83C
    // DF4E, so the comparison is made unit by unit with what Java would receive.
    EXPECT_EQ(m_java.received[0],
              u"{\"calling_method_name\":\"postToTwitter\",\"calling_method_params\":{\"CurrentScore\":\"\u00fc\u20ac"
              u"\U0001F34E\"}}");
    EXPECT_EQ(m_java.received[1], u"{\"calling_method_name\":\"quitGame\"}");
    EXPECT_EQ(m_java.lookedUp.size(), 2u) << "class and method are looked up once, not per message";
}

TEST_F(AndroidEntriesTest, TextCrossesTheBoundaryAsUtf16WithBrokenBytesReplaced)
{
    struct Case {
        const char* name;
        std::string utf8;
        std::u16string utf16;
    };
    // One malformed sequence gives one U+FFFD, not one per byte: the two bytes c0 af become a
    // single replacement, and so do the four bytes f4 90 80 80. A plain byte that cuts a sequence
    // short is kept, so e2 82 z becomes U+FFFD and z. The literal after \x80 is split because the
    // letter b would otherwise be read as another hex digit.
    const std::vector<Case> cases = {
        {"ASCII", "score=7", u"score=7"},
        {"two- and three-byte", "\xc3\xbc\xe2\x82\xac", u"\u00fc\u20ac"},
        {"beyond the BMP", "\xf0\x9f\x8d\x8e!", u"\U0001F34E!"},
        {"stray continuation byte", "a\x80" "b", u"a\uFFFD" "b"},
        {"invalid lead byte", "\xff", u"\uFFFD"},
        {"truncated at the end", "a\xe2\x82", u"a\uFFFD"},
        {"cut short by a plain byte", "\xe2\x82" "z", u"\uFFFD" "z"},
        {"overlong slash", "\xc0\xaf", u"\uFFFD"},
        {"encoded surrogate", "\xed\xa0\x80", u"\uFFFD"},
        {"above U+10FFFF", "\xf4\x90\x80\x80", u"\uFFFD"},
        {"empty", "", u""},
    };
    for (const Case& c : cases) {
        jstring java = JniHelper::toJava(&m_java.env, c.utf8);
        ASSERT_NE(java, nullptr) << c.name;
        EXPECT_EQ(unwrap(java)->units, c.utf16) << c.name;
        // Only text without a replacement can make the round trip; once U+FFFD stands in for
        // broken bytes, the original bytes are gone.
        if (c.utf16.find(u'\uFFFD') == std::u16string::npos) {
            EXPECT_EQ(JniHelper::toUtf8(&m_java.env, java), c.utf8) << c.name << ": the way back";
        }
    }
    // Null has a defined result both ways: a null Java string reads as empty text, and a null
    // environment yields a null string.
    EXPECT_EQ(JniHelper::toUtf8(&m_java.env, nullptr), "");
    EXPECT_EQ(JniHelper::toJava(nullptr, "x"), nullptr);
}

TEST_F(AndroidEntriesTest, MissingJavaReceiverIsLoggedAndMessagesDropped)
{
    // Each pair is class present, method present. The same fixture is loaded twice, so the second
    // case also shows that a new load repeats the lookup instead of reusing the earlier outcome.
    const std::vector<std::pair<const char*, std::pair<bool, bool>>> cases = {
        {"no class", {false, true}}, {"no method", {true, false}}};
    for (const auto& [name, presence] : cases) {
        m_java.hasClass = presence.first;
        m_java.hasMethod = presence.second;
        m_java.received.clear();
        log().clear();
        EXPECT_EQ(JNI_OnLoad(&m_java.vm, nullptr), 0x10004) << name;
        // With an exception pending, most JNI calls are not allowed, so a failed lookup has to
        // clear it before returning to the VM.
        EXPECT_FALSE(m_java.pendingException) << name << ": the lookup's exception is cleared";
        EXPECT_EQ(log().countContaining("not found"), 1u) << name;
        log().clear();
        MessageBridge::sendMessage("leaderBoardController", nullptr);
        EXPECT_TRUE(m_java.received.empty()) << name;
        EXPECT_EQ(log().countContaining("dropped"), 1u) << name;
    }
}

TEST_F(AndroidEntriesTest, IncomingJavaCallRunsTheRegisteredHandler)
{
    ASSERT_EQ(JNI_OnLoad(&m_java.vm, nullptr), 0x10004);
    engine::Scene* scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    runFrames(1);
    std::string seen;
    // The handler is bound to the running scene and stores what it was given; the frame run after
    // the Java call gives the bridge its chance to deliver.
    MessageBridge::addSelector("TestSelectors", "backClicListener", scene, [&](engine::Node*, engine::Dictionary* p) {
        seen = static_cast<engine::String*>(p->objectForKey("who"))->getString();
    });
    Java_org_slicequiz_MessageBridge_nativeCallFromJava(
        &m_java.env, nullptr,
        m_java.make(u"{\"calling_method_name\":\"backClicListener\",\"calling_method_params\":{\"who\":\"J\u00fcrgen "
                    u"\U0001F34E\"}}"));
    runFrames(1);
    EXPECT_EQ(seen, "J\xc3\xbcrgen \xf0\x9f\x8d\x8e");

    // A lone surrogate from Java becomes U+FFFD rather than invalid UTF-8.
    seen.clear();
    std::u16string broken = u"{\"calling_method_name\":\"backClicListener\",\"calling_method_params\":{\"who\":\"x\"}}";
    // A literal cannot name a lone surrogate by escape, so it is patched in. The search finds the
    // value because no other x occurs in the JSON.
    broken[broken.find(u'x')] = char16_t(0xD800);
    Java_org_slicequiz_MessageBridge_nativeCallFromJava(&m_java.env, nullptr, m_java.make(broken));
    // A null string must neither crash nor reach the handler: seen still holds the result of the
    // call before it.
    Java_org_slicequiz_MessageBridge_nativeCallFromJava(&m_java.env, nullptr, nullptr);
    runFrames(1);
    EXPECT_EQ(seen, "\xef\xbf\xbd");
}

TEST_F(AndroidEntriesTest, RendererInitialisationLaunchesOnceThenRebuildsGraphics)
{
    // The first call launches the game. 1280x720 gives a window size of 1136x640, and the later
    // 1920x1080 leaves both that size and the running scene as they were.
    Java_org_slicequiz_SliceQuizRenderer_nativeInit(&m_java.env, nullptr, 1280, 720);
    EXPECT_TRUE(AppEntry::isLaunched());
    EXPECT_EQ(engine::Director::getInstance()->getWinSize(), engine::Size(1136, 640));
    runFrames(1);
    engine::Node* scene = engine::Director::getInstance()->getRunningScene();
    Java_org_slicequiz_SliceQuizRenderer_nativeInit(&m_java.env, nullptr, 1920, 1080);
    runFrames(1);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), scene);
    EXPECT_EQ(engine::Director::getInstance()->getWinSize(), engine::Size(1136, 640));
}

TEST_F(AndroidEntriesTest, SharedLibraryLoadsAndExportsTheEntries)
{
    // RTLD_NOW resolves all functions at once, so an undefined symbol fails here and not at a
    // later call. RTLD_LOCAL keeps the library's symbols out of the global scope.
    void* library = ::dlopen(SLICEQUIZ_NATIVE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << ::dlerror();
    for (const char* entry : {"Java_org_slicequiz_SliceQuizRenderer_nativeInit",
                              "Java_org_slicequiz_MessageBridge_nativeCallFromJava"}) {
        EXPECT_NE(::dlsym(library, entry), nullptr) << entry;
    }
    using OnLoad = jint (*)(JavaVM*, void*);
    // Fetched with dlsym so that the library's entry runs and not the one linked into the test.
    auto onLoad = reinterpret_cast<OnLoad>(::dlsym(library, "JNI_OnLoad"));
    ASSERT_NE(onLoad, nullptr);
    EXPECT_EQ(onLoad(nullptr, nullptr), 0x10004);
    EXPECT_EQ(onLoad(&m_java.vm, nullptr), 0x10004);
    EXPECT_EQ(m_java.lookedUp.size(), 2u) << "the library's own copy looked the Java receiver up";
    ::dlclose(library);
}

} // namespace

#else

// Keeps the suite name in builds without JNI, so the report shows a skipped test instead of none.
TEST(AndroidEntriesTest, NeedsTheJdkHeaders)
{
    GTEST_SKIP() << "jni.h was not found at configure time: the Android entries were not built";
}

#endif
