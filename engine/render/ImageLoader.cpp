// The worker pool that decodes pictures ahead of their use.
#include "engine/render/ImageLoader.h"

#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

#include <SDL_thread.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace engine {

namespace {
std::unique_ptr<ImageLoader> g_loader;

/// A few workers: decoding is all CPU, and the main thread keeps a core for the frames.
unsigned workerCount()
{
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp(cores > 1 ? cores - 1 : 1u, 1u, 3u);
}
} // namespace

ImageLoader* ImageLoader::getInstance()
{
    if (!g_loader) g_loader.reset(new ImageLoader());
    return g_loader.get();
}

void ImageLoader::reset()
{
    g_loader.reset();
}

ImageLoader::~ImageLoader()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        m_queue.clear();
    }
    m_queued.notify_all();
    for (std::thread& worker : m_workers) worker.join();
}

void ImageLoader::startWorkers()
{
    while (m_workers.size() < workerCount()) {
        m_workers.emplace_back([this] { work(); });
    }
}

void ImageLoader::prefetch(const std::vector<std::string>& names)
{
    FileUtils* files = FileUtils::getInstance();
    TextureCache* cache = TextureCache::getInstance();
    const Renderer* renderer = Director::getInstance()->getRenderer();
    const bool spans = renderer != nullptr && renderer->drawsWithPixelSpans();
    std::vector<std::shared_ptr<Job>> jobs;
    for (const std::string& name : names) {
        const std::string full = files->fullPathForFilename(name);
        if (full.empty() || cache->textureForKey(full) != nullptr) continue;
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_jobs.count(full) != 0) continue;
        auto job = std::make_shared<Job>();
        job->path = full;
        job->spans = spans;
        m_jobs[full] = job;
        jobs.push_back(job);
    }
    if (jobs.empty()) return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        startWorkers();
        m_queue.insert(m_queue.end(), jobs.begin(), jobs.end());
    }
    m_queued.notify_all();
}

std::optional<ImageLoader::Decoded> ImageLoader::take(const std::string& fullPath)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    const auto it = m_jobs.find(fullPath);
    if (it == m_jobs.end()) return std::nullopt;
    std::shared_ptr<Job> job = it->second;
    m_jobs.erase(it);
    const auto queued = std::find(m_queue.begin(), m_queue.end(), job);
    if (queued != m_queue.end()) {
        // Not started yet: the caller decodes it at once rather than waiting behind the others.
        m_queue.erase(queued);
        return std::nullopt;
    }
    m_finished.wait(lock, [&] { return job->done; });
    return std::move(job->result);
}

std::size_t ImageLoader::waiting() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_jobs.size();
}

void ImageLoader::work()
{
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_queued.wait(lock, [&] { return m_stopping || !m_queue.empty(); });
            if (m_stopping) {
                // A picture that did not decode left SDL's error message in this thread's storage, which SDL
                // frees by itself only for the threads it started.
                SDL_TLSCleanup();
                return;
            }
            job = m_queue.front();
            m_queue.pop_front();
        }
        Decoded result;
        std::ifstream in(job->path, std::ios::binary);
        if (in) {
            std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            result.ok = result.image.initWithData(bytes);
        }
        if (result.ok && job->spans) {
            // As the texture cache makes it: straight alpha. The solid core is found now, not in a frame.
            auto spans = std::make_shared<const PixelSpans>(result.image, false);
            spans->solidCore();
            result.spans = std::move(spans);
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            job->result = std::move(result);
            job->done = true;
        }
        m_finished.notify_all();
    }
}

} // namespace engine
