// Resource lookup over the ordered resolution directories, whole-file reads and the writable directory.
#pragma once

#include <string>
#include <vector>

namespace engine {

/// Process-wide. Relative names are looked up in each search directory under the resource root, in order,
/// the root itself last.
class FileUtils {
public:
    static FileUtils* getInstance();
    /// Drops the instance (tests); the next getInstance() starts from the defaults.
    static void reset();

    /// The directories (relative to the resource root) to try in order; "" (the root) is appended when missing.
    void setSearchResolutionsOrder(const std::vector<std::string>& directories);
    const std::vector<std::string>& getSearchResolutionsOrder() const { return m_searchOrder; }
    /// The assets directory; default: $SLICEQUIZ_ASSETS or "assets" next to the working directory.
    void setResourceRoot(const std::string& path);
    const std::string& getResourceRoot() const { return m_resourceRoot; }

    /// The first existing match in search order; an existing absolute path as it is; empty when missing.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    /// The whole file; empty, with one log line naming the file, when it is missing or unreadable. Every read
    /// is a debug line with the full path.
    std::vector<unsigned char> getFileData(const std::string& name) const;
    /// The whole file as text; empty (with the log line) when missing.
    std::string getStringFromFile(const std::string& name) const;

    /// Directory for the game's own files, ending in '/': $XDG_DATA_HOME/slicequiz/ or
    /// ~/.local/share/slicequiz/, created when missing.
    std::string getWritablePath() const;
    /// Overrides the writable directory (tests, the host's --data-dir); created when missing.
    void setWritablePath(const std::string& path);

private:
    FileUtils();
    std::vector<std::string> m_searchOrder;
    std::string m_resourceRoot;
    mutable std::string m_writablePath;
};

} // namespace engine
