// Desktop answers to the game's bridge messages.
#include "DesktopBridgePeer.h"

#include "BuildSettings.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/TransitionScene.h"
#include "engine/platform/FileUtils.h"

#include <SDL.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

// Answers the game's outgoing messages on a desktop. receiveFromGame parses an envelope and picks
// by its name between a quit question, a web page, a score submission and the leaderboard.
// Showing, asking and opening go through function members set in the constructor, while scores
// live in a JSON file that is read afresh each time, with no copy kept in memory. Started browser
// processes are remembered in m_children and collected when the next message arrives or the peer
// is destroyed.
extern char** environ;

namespace {

/// The parameter as text; empty when it is missing or not a string.
std::string textParam(const nlohmann::json& params, const char* key)
{
    if (!params.is_object()) {
        return {};
    }
    const auto it = params.find(key);
    return it != params.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The whole text must be consumed: "120" passes, while "12a", " 12", "+12" and a number too large
// for long long fail. The output may be written even on failure ("-5" stores -5), so use it only
// when the result is true.
bool parseScore(const std::string& text, long long& score)
{
    const char* first = text.data();
    const char* last = first + text.size();
    const auto [end, error] = std::from_chars(first, last, score);
    // Scores are never negative; anything else than a whole decimal number is not a score.
    return !text.empty() && error == std::errc() && end == last && score >= 0;
}

/// The game's store page with the score attached, for the share pages.
std::string storePageWithScore(const std::string& score)
{
    std::string page = BuildSettings::kStoreUrl;
    // A page address that already has a query gets the score as a further parameter instead of a
    // second question mark.
    page += page.find('?') == std::string::npos ? '?' : '&';
    return page + "score=" + score;
}

} // namespace

DesktopBridgePeer::DesktopBridgePeer()
    : m_opener([this](const std::string& url) {
        // Headless there is no one to show a page to: say which page it would have been.
        if (isHeadless()) {
            engine::log("bridge peer: headless, not opening %s", url.c_str());
            // Reported as opened, so that openPage does not log a failure.
            return true;
        }
        return openInSystemBrowser(url);
    })
    , m_asker([this](const std::string& question, std::function<void(bool)> reply) {
        showPrompt(question, std::move(reply));
    })
    , m_notifier([this](const std::string& title, const std::string& text) {
        if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(),
                                     static_cast<SDL_Window*>(m_window)) != 0) {
            engine::logWarning("bridge peer: cannot show the dialog (%s): %s", SDL_GetError(), text.c_str());
        }
    })
{
}

// Collects only the children that have already ended; a helper still running is not waited for.
DesktopBridgePeer::~DesktopBridgePeer() { reapChildren(); }

void DesktopBridgePeer::receiveFromGame(const std::string& json)
{
    // Without this, each finished xdg-open would stay a zombie process until the peer is
    // destroyed.
    reapChildren();
    // With exceptions turned off, broken JSON comes back as a discarded value, which has to be
    // tested before anything is read from it.
    const nlohmann::json message = nlohmann::json::parse(json, nullptr, false);
    if (message.is_discarded() || !message.is_object() || !message.contains("calling_method_name") ||
        !message["calling_method_name"].is_string()) {
        engine::logWarning("bridge peer: dropped a message without a name: %.200s", json.c_str());
        return;
    }
    const std::string name = message["calling_method_name"].get<std::string>();
    // Missing parameters become an empty object. Parameters of another type pass through, and
    // textParam then answers with empty texts.
    const nlohmann::json params = message.value("calling_method_params", nlohmann::json::object());

    if (name == "quitGame") {
        quitGame();
    } else if (name == "openThisURL") {
        openPage(textParam(params, "theURL"));
    } else if (name == "submitScore") {
        submitScore(textParam(params, "leaderBoardId"), textParam(params, "score"));
    } else if (name == "leaderBoardController") {
        showLeaderboard();
    } else if (name == "postToFacebook" || name == "postToTwitter") {
        const std::string score = textParam(params, "CurrentScore");
        long long value = 0;
        // The number only proves that the score is valid; the pages get the text exactly as the
        // game sent it.
        if (!parseScore(score, value)) {
            engine::logWarning("bridge peer: %s without a score, nothing shared", name.c_str());
            return;
        }
        if (name == "postToFacebook") {
            openPage(std::string(BuildSettings::kFacebookShareUrl) + urlEncode(storePageWithScore(score)));
        } else {
            const std::string text = "I scored " + score + " in Slice Quiz! " + BuildSettings::kStoreUrl;
            openPage(std::string(BuildSettings::kTwitterShareUrl) + urlEncode(text));
        }
    } else {
        engine::logWarning("bridge peer: no desktop answer for %s", name.c_str());
    }
}

void DesktopBridgePeer::quitGame()
{
    // A yes goes back to the game as an incoming message of its own, the same way platform calls
    // arrive; a no sends nothing.
    m_asker(kQuitQuestion, [](bool yes) {
        if (yes) {
            MessageBridge::handleIncoming(MessageBridge::envelope("backClicListener", nullptr));
        }
    });
}

// m_prompt may still hold a prompt that was answered or whose scene has gone, so a non-null
// pointer alone does not mean a question is up.
QuitPrompt* DesktopBridgePeer::getPrompt() const
{
    return m_prompt && m_prompt->isRunning() && !m_prompt->isAnswered() ? m_prompt.get() : nullptr;
}

// False means that no question was open and nothing was answered.
bool DesktopBridgePeer::answerPrompt(bool quit)
{
    QuitPrompt* prompt = getPrompt();
    if (prompt == nullptr) {
        return false;
    }
    prompt->answer(quit);
    return true;
}

void DesktopBridgePeer::showPrompt(const std::string& question, std::function<void(bool)> reply)
{
    if (getPrompt() != nullptr) {
        return; // a second back key while the question is up: the one prompt answers both
    }
    engine::Node* scene = engine::Director::getInstance()->getRunningScene();
    if (auto* transition = dynamic_cast<engine::TransitionScene*>(scene)) {
        scene = transition->getInScene(); // the transition goes away when it is done; the scene it shows stays
    }
    QuitPrompt* prompt = scene != nullptr ? QuitPrompt::create(question, std::move(reply)) : nullptr;
    // Reached without a running scene or when the prompt cannot be created. The reply is not
    // called here, so nothing tells the game to quit.
    if (prompt == nullptr) {
        engine::logWarning("bridge peer: no scene to ask over; staying in the game");
        return;
    }
    scene->addChild(prompt, QuitPrompt::kZOrder);
    m_prompt = prompt;
}

void DesktopBridgePeer::openPage(const std::string& url)
{
    // The check comes before m_opener, so whichever function is installed there receives only
    // addresses that passed it.
    if (!isWebAddress(url)) {
        engine::logWarning("bridge peer: refused to open %.200s (only http and https pages)", url.c_str());
        return;
    }
    if (!m_opener(url)) {
        engine::logWarning("bridge peer: could not open %s", url.c_str());
    }
}

bool DesktopBridgePeer::isWebAddress(const std::string& url)
{
    const auto hasScheme = [&](const char* scheme) {
        const std::size_t n = std::strlen(scheme);
        if (url.size() <= n) {
            return false;
        }
        for (std::size_t i = 0; i < n; ++i) {
            if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) {
                return false;
            }
        }
        return true;
    };
    if (!hasScheme("http://") && !hasScheme("https://")) {
        return false;
    }
    // Control characters and blanks never belong in an address; they could smuggle a second argument or line.
    return std::none_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

// Works byte by byte, so a UTF-8 character becomes several escapes. "a b&c" turns into
// "a%20b%26c", which keeps the text inside one query value.
std::string DesktopBridgePeer::urlEncode(const std::string& text)
{
    static const char* const hex = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        // isalnum is undefined for negative values, and a signed byte would also give a negative
        // index into the digit table.
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += c;
        } else {
            out += '%';
            out += hex[u >> 4];
            out += hex[u & 0x0f];
        }
    }
    return out;
}

// True means only that the helper process was started, not that a page appeared.
bool DesktopBridgePeer::openInSystemBrowser(const std::string& url)
{
    // The address is one argv element of xdg-open: no shell ever sees it.
    std::string program = "xdg-open";
    std::string argument = url;
    // The argument list needs writable strings and a closing null, hence the local copies; they
    // must live until the spawn call returns.
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // The error comes back as the return value, not through errno. The child inherits this
    // process's environment.
    const int error = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (error != 0) {
        engine::logWarning("bridge peer: cannot start xdg-open: %s", std::strerror(error));
        return false;
    }
    m_children.push_back(pid);
    return true;
}

void DesktopBridgePeer::reapChildren()
{
    std::erase_if(m_children, [](pid_t pid) {
        int status = 0;
        // WNOHANG returns 0 at once for a child still running, which stays in the list. ECHILD
        // means there is nothing left to collect, so that pid is dropped as well.
        const pid_t done = waitpid(pid, &status, WNOHANG);
        return done == pid || (done < 0 && errno == ECHILD);
    });
}

// Blocks until every started helper has ended; a wait interrupted by a signal is repeated.
void DesktopBridgePeer::waitForChildren()
{
    for (const pid_t pid : m_children) {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    m_children.clear();
}

std::string DesktopBridgePeer::leaderboardPath() const
{
    // A path set on the peer takes precedence over the writable folder.
    if (!m_leaderboardPath.empty()) {
        return m_leaderboardPath;
    }
    return engine::FileUtils::getInstance()->getWritablePath() + "leaderboard.json";
}

// A missing file gives an empty board silently, and an unreadable one gives an empty board with a
// warning; the next accepted score then writes a new file in its place.
std::map<std::string, long long> DesktopBridgePeer::readLeaderboard() const
{
    std::map<std::string, long long> boards;
    std::ifstream in(leaderboardPath());
    if (!in) {
        return boards;
    }
    const nlohmann::json stored = nlohmann::json::parse(in, nullptr, false);
    if (stored.is_discarded() || !stored.is_object()) {
        engine::logWarning("bridge peer: %s is not a leaderboard file, starting afresh", leaderboardPath().c_str());
        return boards;
    }
    for (const auto& [id, best] : stored.items()) {
        // Entries that are not whole numbers are skipped, so they also vanish from the file at the
        // next write.
        if (best.is_number_integer()) {
            boards[id] = best.get<long long>();
        }
    }
    return boards;
}

bool DesktopBridgePeer::writeLeaderboard(const std::map<std::string, long long>& boards) const
{
    const std::string path = leaderboardPath();
    // A name of this process's own, so that two running games never write into each other's temporary file.
    const std::string temporary = path + "." + std::to_string(::getpid()) + ".tmp";
    const std::string text = nlohmann::json(boards).dump(2) + "\n";
    FILE* out = std::fopen(temporary.c_str(), "wb");
    if (!out) {
        engine::logWarning("bridge peer: cannot write %s: %s", temporary.c_str(), std::strerror(errno));
        return false;
    }
    // Each later step is called before ok is consulted, so the file is closed even after a failed
    // write. Flush and fsync come before the rename, so that the new name does not point at
    // contents that never reached the disk.
    bool ok = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    ok = std::fflush(out) == 0 && ok;
    ok = ::fsync(fileno(out)) == 0 && ok;
    ok = std::fclose(out) == 0 && ok;
    // The rename replaces the old file in one step: a crash leaves the old board or the new one, never half.
    if (!ok || std::rename(temporary.c_str(), path.c_str()) != 0) {
        engine::logWarning("bridge peer: cannot write %s: %s", path.c_str(), std::strerror(errno));
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

void DesktopBridgePeer::submitScore(const std::string& leaderboardId, const std::string& score)
{
    long long value = 0;
    if (leaderboardId.empty() || !parseScore(score, value)) {
        engine::logWarning("bridge peer: dropped a score submission (board \"%.100s\", score \"%.100s\")",
                    leaderboardId.c_str(), score.c_str());
        return;
    }
    std::map<std::string, long long> boards = readLeaderboard();
    const auto it = boards.find(leaderboardId);
    // Only a higher score is written: with 50 stored, 40 and 50 change nothing and 60 replaces it.
    if (it != boards.end() && it->second >= value) {
        return;
    }
    boards[leaderboardId] = value;
    // The new best is announced only once it is in the file.
    if (writeLeaderboard(boards)) {
        engine::log("bridge peer: new best %lld on %s", value, leaderboardId.c_str());
    }
}

void DesktopBridgePeer::showLeaderboard()
{
    const std::map<std::string, long long> boards = readLeaderboard();
    std::ostringstream text;
    // Scores may be stored under any board name, but only the game's configured board is shown.
    const auto own = boards.find(BuildSettings::kLeaderboardId);
    if (own != boards.end()) {
        text << "Your best total: " << own->second;
    } else {
        text << "No score yet: finish a level to enter the board.";
    }
    if (isHeadless()) {
        engine::log("leaderboard: %s", text.str().c_str());
    } else {
        m_notifier("Leaderboard", text.str());
    }
}
