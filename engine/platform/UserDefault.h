// The key-value settings store: typed values under string keys, kept in an SQLite file.
#pragma once

#include <functional>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace engine {

/// Process-wide. Every set is written through to the file before it returns (durable across a crash or a
/// kill), and is visible to the next get. A corrupt file is kept aside and a fresh store starts; a file that
/// cannot be opened leaves the store in memory for the session. Both cases log one line naming the file. A last
/// good copy, kept at most once a minute, lets a corrupt store start from where it stood then.
/// A stored value of another type than a getter reads (text where a number belongs) reads as the default,
/// with one log line per key.
class UserDefault {
public:
    /// The store at getStorePath(), opened on first use.
    static UserDefault* getInstance();
    /// Closes the store (tests); the next getInstance() opens it again.
    static void reset();
    /// Where the store lives; default: "UserDefault.sqlite" in FileUtils' writable directory.
    /// Takes effect at the next open (call reset() first when the store is open).
    static void setStorePath(const std::string& path);
    static std::string getStorePath();

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f);
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = std::string());

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);

    /// How a key's value is stored; Missing when the key was never written.
    enum class ValueType { Missing, Integer, Real, Text, Other };
    ValueType getValueType(const std::string& key);

    /// Runs the sets made inside `writes` as one durable unit: after a crash or a kill either all of them are
    /// stored or none. Reads inside see the writes made so far. A nested call joins the outer unit.
    void transaction(const std::function<void()>& writes);

    /// Checkpoints the journal into the main file; every set is durable without it.
    void flush();

    /// At a quiet moment (the host calls it between frames): when something was written since, and the last
    /// good copy is a minute old or there is none, copies the store beside itself as its last good copy, in
    /// one step. A store found corrupt on open starts from that copy. True when a copy was made.
    bool keepGoodCopyIfDue(std::chrono::steady_clock::time_point now);
    /// Where the last good copy of the store lives ("<store>.good").
    static std::string getGoodCopyPath();
    static constexpr std::chrono::seconds kGoodCopyInterval{60};
    /// False when the store fell back to memory.
    bool isPersistent() const;

    ~UserDefault();
    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

private:
    class Store;
    explicit UserDefault(const std::string& path);
    std::unique_ptr<Store> m_store;
    std::optional<std::chrono::steady_clock::time_point> m_lastGoodCopy;
};

} // namespace engine
