// The desktop's stand-in for the phone's platform side of the message bridge: the quit prompt, web pages
// in the system browser, share pages and a local leaderboard file.
#pragma once

#include "app/MessageBridge.h"

#include <functional>
#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

class DesktopBridgePeer : public BridgePeer {
public:
    /// Opens a checked http(s) address; true when it was handed over.
    using Opener = std::function<bool(const std::string& url)>;
    /// Asks the player a yes/no question in a dialog; true for yes.
    using Asker = std::function<bool(const std::string& title, const std::string& question)>;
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
    /// no dialogs, the quit prompt answers yes at once and the leaderboard goes to the log.
    void setWindow(void* sdlWindow) { m_window = sdlWindow; }
    bool isHeadless() const { return m_window == nullptr; }

    /// Replaces the way pages are opened (tests capture the address instead of starting a browser).
    void setOpener(Opener opener) { m_opener = std::move(opener); }
    /// Replaces the windowed dialogs (tests answer them).
    void setAsker(Asker asker) { m_asker = std::move(asker); }
    void setNotifier(Notifier notifier) { m_notifier = std::move(notifier); }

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

    void* m_window = nullptr;
    Opener m_opener;
    Asker m_asker;
    Notifier m_notifier;
    std::string m_leaderboardPath;
    std::vector<pid_t> m_children;
};
