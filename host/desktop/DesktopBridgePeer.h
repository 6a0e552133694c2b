// The desktop's stand-in for the phone's platform side of the message bridge: the quit prompt (drawn by the
// game's engine over the front door), web pages in the system browser, share pages and a local leaderboard
// file.
#pragma once

#include "QuitPrompt.h"

#include "app/MessageBridge.h"

#include "engine/base/RefPtr.h"

#include <functional>
#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

class DesktopBridgePeer : public BridgePeer {
public:
    /// Opens a checked http(s) address; true when it was handed over.
    using Opener = std::function<bool(const std::string& url)>;
    /// Asks the player a yes/no question and hands the answer (true for yes) to the reply, now or later.
    using Asker = std::function<void(const std::string& question, std::function<void(bool yes)> reply)>;
    /// Shows an informational text to the player.
    using Notifier = std::function<void(const std::string& title, const std::string& text)>;

    /// Headless until setWindow is given a window; pages open through openInSystemBrowser (headless: one log line
    /// names the page instead).
    DesktopBridgePeer();
    ~DesktopBridgePeer() override;
    DesktopBridgePeer(const DesktopBridgePeer&) = delete;
    DesktopBridgePeer& operator=(const DesktopBridgePeer&) = delete;

    void receiveFromGame(const std::string& json) override;

    /// The SDL window dialogs belong to (passed untyped to keep SDL out of this header); null means headless:
    /// no dialogs, pages are not opened and the leaderboard goes to the log. The quit prompt is the game's own
    /// board either way (QuitPrompt), laid over the running scene.
    void setWindow(void* sdlWindow) { m_window = sdlWindow; }
    bool isHeadless() const { return m_window == nullptr; }

    /// Replaces the way pages are opened (tests capture the address instead of starting a browser).
    void setOpener(Opener opener) { m_opener = std::move(opener); }
    /// Replaces the quit prompt (tests answer it).
    void setAsker(Asker asker) { m_asker = std::move(asker); }
    void setNotifier(Notifier notifier) { m_notifier = std::move(notifier); }

    /// The quit prompt on the screen, or null. While it shows, the keyboard's Enter and Escape answer it
    /// (the host's input mapping calls answerPrompt instead of sending the back key).
    QuitPrompt* getPrompt() const;
    /// Answers the prompt on the screen (true: quit); false when there is none.
    bool answerPrompt(bool quit);
    /// The question the quit prompt asks.
    static constexpr const char* kQuitQuestion = "Do you want to quit the game?";

    /// The leaderboard file; default "leaderboard.json" in the writable directory.
    std::string leaderboardPath() const;
    void setLeaderboardPath(const std::string& path) { m_leaderboardPath = path; }
    /// Best score per leaderboard id as stored in the file (empty when the file is missing or unreadable).
    std::map<std::string, long long> readLeaderboard() const;

    /// True for an http or https address without control characters or blanks.
    static bool isWebAddress(const std::string& url);
    /// Percent-encodes everything but the unreserved characters (RFC 3986).
    static std::string urlEncode(const std::string& text);
    /// Starts xdg-open with the address as its one argument, without a shell. False when it cannot start.
    bool openInSystemBrowser(const std::string& url);
    /// Waits until every started xdg-open has exited (tests; the game never waits for the browser).
    void waitForChildren();

private:
    void openPage(const std::string& url);
    void quitGame();
    void submitScore(const std::string& leaderboardId, const std::string& score);
    void showLeaderboard();
    bool writeLeaderboard(const std::map<std::string, long long>& boards) const;
    void reapChildren();

    void showPrompt(const std::string& question, std::function<void(bool yes)> reply);

    void* m_window = nullptr;
    engine::RefPtr<QuitPrompt> m_prompt;
    Opener m_opener;
    Asker m_asker;
    Notifier m_notifier;
    std::string m_leaderboardPath;
    std::vector<pid_t> m_children;
};
