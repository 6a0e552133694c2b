// File lookup over the resolution directories, whole-file reads and the writable directory.
#include "engine/platform/FileUtils.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>

namespace fs = std::filesystem;

namespace engine {

namespace {
// Resolves resource names by probing each search directory under the resource root, and reads
// whole files through that lookup. One lazily built instance holds the root, the search order and
// the writable path. Existence checks and reads both go through fullPathForFilename(), and results
// are not cached, so a changed root or order applies from the next call. The writable directory is
// separate: it is picked on first request and then kept.
std::unique_ptr<FileUtils> g_fileUtils;

// The error_code overload turns a failed query into false instead of an exception.
bool isRegularFile(const fs::path& path)
{
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// An empty path stays empty; adding a slash would turn it into the filesystem root.
std::string withSlash(std::string path)
{
    if (!path.empty() && path.back() != '/') path.push_back('/');
    return path;
}

bool ensureDirectory(const std::string& path)
{
    std::error_code ec;
    fs::create_directories(path, ec);
    // create_directories() also returns false when the directory already exists, so success is
    // judged by what is there afterwards.
    if (!fs::is_directory(path, ec)) {
        logWarning("FileUtils: cannot create the writable directory %s", path.c_str());
        return false;
    }
    return true;
}
} // namespace

FileUtils* FileUtils::getInstance()
{
    if (!g_fileUtils) g_fileUtils.reset(new FileUtils());
    return g_fileUtils.get();
}

void FileUtils::reset()
{
    g_fileUtils.reset();
}

FileUtils::FileUtils() : m_searchOrder{""}
{
    const char* assets = std::getenv("SLICEQUIZ_ASSETS");
    // A variable that is set but empty counts as unset.
    m_resourceRoot = assets && *assets ? assets : "assets";
}

void FileUtils::setSearchResolutionsOrder(const std::vector<std::string>& directories)
{
    m_searchOrder.clear();
    for (std::string dir : directories) {
        while (!dir.empty() && dir.back() == '/') dir.pop_back();
        m_searchOrder.push_back(dir);
    }
    // {"hd/"} becomes "hd", "". A list that already names the root keeps it where the caller put
    // it, even first.
    if (std::find(m_searchOrder.begin(), m_searchOrder.end(), "") == m_searchOrder.end()) {
        m_searchOrder.push_back("");
    }
}

void FileUtils::setResourceRoot(const std::string& path)
{
    // Found paths are absolute, so that a relative root (a command-line option) resolves once, here.
    std::error_code ec;
    const fs::path absolute = path.empty() ? fs::path() : fs::absolute(path, ec);
    m_resourceRoot = ec ? path : absolute.lexically_normal().string();
}

std::string FileUtils::fullPathForFilename(const std::string& name) const
{
    if (name.empty()) return std::string();
    // Absolute names bypass the search directories.
    if (name.front() == '/') {
        return isRegularFile(name) ? name : std::string();
    }
    for (const std::string& dir : m_searchOrder) {
        fs::path candidate = fs::path(m_resourceRoot);
        if (!dir.empty()) candidate /= dir;
        // Root "/g", directory "hd" and name "a.png" give "/g/hd/a.png".
        candidate /= name;
        if (isRegularFile(candidate)) return candidate.string();
    }
    return std::string();
}

bool FileUtils::isFileExist(const std::string& name) const
{
    return !fullPathForFilename(name).empty();
}

std::vector<unsigned char> FileUtils::getFileData(const std::string& name) const
{
    std::string path = fullPathForFilename(name);
    if (path.empty()) {
        logWarning("FileUtils: file not found: %s", name.c_str());
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        logWarning("FileUtils: cannot read %s", path.c_str());
        return {};
    }
    // Stream-buffer iterators copy raw bytes; formatted extraction would skip whitespace.
    std::vector<unsigned char> data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    log("FileUtils: read %s (%zu bytes)", path.c_str(), data.size());
    return data;
}

std::string FileUtils::getStringFromFile(const std::string& name) const
{
    std::vector<unsigned char> data = getFileData(name);
    return std::string(data.begin(), data.end());
}

std::string FileUtils::getWritablePath() const
{
    if (m_writablePath.empty()) {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        // A relative XDG_DATA_HOME is ignored and HOME is tried next.
        if (xdg && xdg[0] == '/') {
            m_writablePath = withSlash(xdg) + "slicequiz/";
        } else if (home && *home) {
            m_writablePath = withSlash(home) + ".local/share/slicequiz/";
        } else {
            std::error_code ec;
            m_writablePath = withSlash(fs::temp_directory_path(ec).string()) + "slicequiz/";
        }
    }
    // Runs on each call, so a directory deleted meanwhile is made again. The path is returned even
    // if that fails.
    ensureDirectory(m_writablePath);
    return m_writablePath;
}

void FileUtils::setWritablePath(const std::string& path)
{
    m_writablePath = withSlash(path);
    ensureDirectory(m_writablePath);
}

} // namespace engine
