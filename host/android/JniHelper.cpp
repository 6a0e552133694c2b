// The Java VM keeper and the UTF-8 / UTF-16 conversions of the native entries.
#include "JniHelper.h"

#include <vector>

// Keeps the process's Java VM pointer, hands the calling thread its JNI environment, and converts
// strings in both directions through UTF-16 units. setJavaVM has to run first, since getEnv gives
// null until then. The conversions replace malformed input with U+FFFD instead of failing, so one
// bad character does not lose the rest of a message.
JavaVM* JniHelper::s_vm = nullptr;

void JniHelper::setJavaVM(JavaVM* vm) { s_vm = vm; }
JavaVM* JniHelper::getJavaVM() { return s_vm; }

JNIEnv* JniHelper::getEnv()
{
    if (!s_vm) {
        return nullptr;
    }
    void* env = nullptr;
    if (s_vm->GetEnv(&env, JNI_VERSION_1_4) == JNI_OK) {
        return static_cast<JNIEnv*>(env);
    }
    // GetEnv fails on a thread the VM does not know yet, such as one started natively; attaching
    // gives it an environment.
    if (s_vm->AttachCurrentThread(&env, nullptr) == JNI_OK) {
        return static_cast<JNIEnv*>(env);
    }
    return nullptr;
}

namespace {

// The lead byte carries the length and the top bits, and each following byte carries six more.
// U+20AC takes three bytes: E2, 82, AC.
void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

/// Decodes one UTF-8 sequence at i (advancing it); malformed input gives U+FFFD.
char32_t nextCodePoint(const std::string& text, std::size_t& i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i++);
    int extra = 0;
    char32_t c = 0;
    if (lead < 0x80) {
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        c = lead & 0x07;
    } else {
        return 0xFFFD;
    }
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so it is decoded on its own next: the bytes C3 41
        // give U+FFFD and then "A".
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80) {
            return 0xFFFD;
        }
        c = (c << 6) | (byte(i++) & 0x3F);
    }
    static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    // Indexed by the number of following bytes, the table rejects overlong forms: C0 80 decodes to
    // 0, which is below 0x80. Surrogates and values past U+10FFFF are refused too.
    if (c < kSmallest[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return 0xFFFD;
    }
    return c;
}

} // namespace

std::string JniHelper::toUtf8(JNIEnv* env, jstring text)
{
    if (!env || !text) {
        return {};
    }
    const jsize length = env->GetStringLength(text);
    std::vector<jchar> units(static_cast<std::size_t>(length > 0 ? length : 0));
    if (length > 0) {
        env->GetStringRegion(text, 0, length, units.data());
    }
    std::string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            // Each half carries ten bits above 0x10000: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
            // U+1F600. The extra step skips the low half just used.
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD; // a lone surrogate
        }
        appendUtf8(out, c);
    }
    return out;
}

jstring JniHelper::toJava(JNIEnv* env, const std::string& text)
{
    if (!env) {
        return nullptr;
    }
    // NewStringUTF expects modified UTF-8, which standard UTF-8 beyond the BMP is not: go through UTF-16.
    std::vector<jchar> units;
    // The byte count is always enough, since no sequence yields more units than it has bytes: four
    // bytes make two units.
    units.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = nextCodePoint(text, i);
        if (c >= 0x10000) {
            // The reverse of the pairing in toUtf8: U+1F600 less 0x10000 is 0xF600, whose upper
            // ten bits give D83D and lower ten DE00.
            units.push_back(static_cast<jchar>(0xD800 + ((c - 0x10000) >> 10)));
            units.push_back(static_cast<jchar>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            units.push_back(static_cast<jchar>(c));
        }
    }
    return env->NewString(units.data(), static_cast<jsize>(units.size()));
}
