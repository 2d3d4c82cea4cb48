#pragma once

// The real file system, counting the reads of saved files (whatever lies under a SavedVariables
// folder) and keeping the threads they were made on, for the pages that must read them on a
// worker and not at all when nothing changed. Safe to use from several threads.

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/forwarding_file_system.h"

namespace lw::test {

class SavedReadsFileSystem final : public ForwardingFileSystem {
public:
    bool read_prefix(const std::string& path, std::string& out, std::size_t limit) override {
        note(path);
        return ForwardingFileSystem::read_prefix(path, out, limit);
    }
    bool read_text(const std::string& path, std::string& out) override {
        note(path);
        return ForwardingFileSystem::read_text(path, out);
    }
    int saved_reads() const { return saved_reads_.load(); }
    bool any_read_on(std::thread::id thread) const {
        const std::lock_guard<std::mutex> lock(mutex_);
        for (const std::thread::id reader : threads_) {
            if (reader == thread) return true;
        }
        return false;
    }

private:
    void note(const std::string& path) {
        if (path.find("/SavedVariables/") == std::string::npos) return;
        ++saved_reads_;
        const std::lock_guard<std::mutex> lock(mutex_);
        threads_.push_back(std::this_thread::get_id());
    }
    std::atomic<int> saved_reads_{0};
    mutable std::mutex mutex_;
    std::vector<std::thread::id> threads_;
};

}  // namespace lw::test
