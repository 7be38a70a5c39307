/*
 * Helpers claim file indexes from a shared counter, parse them into their slots and wake the
 * caller waiting in file. Released files go back through a list that the helpers empty once all
 * indexes are claimed. The mutex guards the slots, that list and the finish flag. Without helpers
 * the caller reads and frees on its own thread.
 */
#include "foundation/ParsedTemplateFiles.h"

#include <algorithm>
#include <exception>

ParsedTemplateFiles::ParsedTemplateFiles(const engine::Resources& from,
                                         std::vector<const engine::ResourceEntry*> files)
    : from_(from), files_(std::move(files)), parsed_(files_.size()) {
    // Too few files to be worth a thread are read by the caller as it asks for them.
    const size_t helpers =
        std::min<size_t>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u) - 1, files_.size() / 4);
    // With 8 hardware threads, 20 files get min(7, 5) = 5 helpers and 3 files get none.
    for (size_t t = 0; t < helpers; ++t)
        helpers_.emplace_back([this] { help(); });
}

ParsedTemplateFiles::~ParsedTemplateFiles() {
    {
        // Set under the lock so a helper about to wait cannot miss the wake-up.
        std::lock_guard lock(mutex_);
        finished_ = true;
    }
    releasedOne_.notify_all();
    for (std::thread& t : helpers_)
        t.join();
}

ParsedTemplateFiles::File ParsedTemplateFiles::read(size_t i) const {
    // An exception leaving a helper thread would end the process, so it becomes a failed result.
    try {
        File f{from_.readJson(*files_[i])};
        if (f.document) f.plan = engine::Template::plan(*f.document);
        return f;
    } catch (const std::exception& e) {
        return File{engine::fail(e.what())};
    }
}

ParsedTemplateFiles::File& ParsedTemplateFiles::file(size_t i) {
    if (helpers_.empty()) {
        if (!parsed_[i]) parsed_[i].emplace(read(i));
        return *parsed_[i];
    }
    std::unique_lock lock(mutex_);
    // With helpers, do not ask for a file after releasing it: no helper reads an index twice, so
    // this wait would not end.
    parsedOne_.wait(lock, [&] { return parsed_[i].has_value(); });
    return *parsed_[i];
}

void ParsedTemplateFiles::release(size_t i) {
    if (helpers_.empty()) {
        parsed_[i].reset();
        return;
    }
    {
        std::lock_guard lock(mutex_);
        if (!parsed_[i]) return;
        released_.push_back(std::move(*parsed_[i]));
        parsed_[i].reset();
    }
    releasedOne_.notify_one();
}

void ParsedTemplateFiles::help() {
    for (size_t i = next_++; i < files_.size(); i = next_++) {
        File f = read(i);
        {
            std::lock_guard lock(mutex_);
            parsed_[i].emplace(std::move(f));
        }
        parsedOne_.notify_all();
    }
    std::unique_lock lock(mutex_);
    for (;;) {
        releasedOne_.wait(lock, [&] { return finished_ || !released_.empty(); });
        if (released_.empty()) return;
        // Taken out under the lock but freed outside it, so freeing large documents does not hold
        // up the caller.
        std::vector<File> freeing = std::move(released_);
        released_.clear();
        lock.unlock();
        freeing.clear();
        lock.lock();
    }
}
