// Decodes picture files on a small pool of worker threads ahead of their use, so that a screen's pictures are
// ready when the screen is built instead of being decoded on the main thread in the frame that shows it.
#pragma once

#include "engine/render/Image.h"
#include "engine/render/PixelSpans.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace engine {

/// Process-wide. Only reads and decodes: the texture cache takes the decoded pictures on the main thread, so
/// what loads when, and what a missing or damaged picture logs, stays the same.
class ImageLoader {
public:
    static ImageLoader* getInstance();
    /// Stops and joins the workers and drops every result (the end of the process, tests).
    static void reset();

    /// Asks for the pictures, found through FileUtils now (on the calling thread); each is read and decoded on a
    /// worker. Names not found, cached already as textures, or asked for before are skipped.
    void prefetch(const std::vector<std::string>& names);

    struct Decoded {
        /// False when the bytes could not be read or decoded.
        bool ok = false;
        Image image;
        /// The picture's pixel runs, when the renderer draws with them (else null).
        std::shared_ptr<const PixelSpans> spans;
    };
    /// The picture of a resolved path asked for earlier, waiting for its worker while it is still busy; nothing
    /// when it was never asked for (the caller decodes it itself).
    std::optional<Decoded> take(const std::string& fullPath);
    /// Paths asked for and not taken yet (tests).
    std::size_t waiting() const;

    ~ImageLoader();
    ImageLoader(const ImageLoader&) = delete;
    ImageLoader& operator=(const ImageLoader&) = delete;

private:
    struct Job {
        std::string path;
        bool spans = false;
        bool done = false;
        Decoded result;
    };
    ImageLoader() = default;
    void startWorkers();
    void work();

    mutable std::mutex m_mutex;
    std::condition_variable m_queued;
    std::condition_variable m_finished;
    std::deque<std::shared_ptr<Job>> m_queue;
    std::map<std::string, std::shared_ptr<Job>> m_jobs;
    std::vector<std::thread> m_workers;
    bool m_stopping = false;
};

} // namespace engine
