#pragma once

// What a page shows from the suite's saved account files, read on a worker of the page's own so
// that large account files never hold the window. The result on show stays until a newer one is
// in; reads asked for while one runs become one read after it; and a read is skipped when the
// account files are as they were at the read of the result on show (the muster read's signature
// of the files' sizes and times). Made, used and destroyed on the page's (GUI) thread.

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/platform/file_system.h"
#include "core/saved/saved_vars_file.h"

namespace hub {
class JobRunner;
}  // namespace hub

namespace hubui {

// The reader without the result's type; SavedFilesReader below names it.
class SavedFilesReaderCore {
public:
    // On the worker: reads what the page shows. It gets nothing of the page's but what it captured
    // by value, and reads only through the file system it was given.
    using Read = std::function<std::shared_ptr<const void>()>;
    // On the page's thread after each read that was asked for and started: `changed` is false when
    // the files were unchanged and nothing was read (the result on show stays).
    using Done = std::function<void(bool changed)>;

    explicit SavedFilesReaderCore(Done done);
    // Waits for a running read; its completion is dropped.
    ~SavedFilesReaderCore();
    SavedFilesReaderCore(const SavedFilesReaderCore&) = delete;
    SavedFilesReaderCore& operator=(const SavedFilesReaderCore&) = delete;

    // Asked before each read, the one after a running read included: while it says no (a job of
    // the window is changing the saved files) nothing is read, and a read waiting for the running
    // one is dropped. Empty: always yes.
    std::function<bool()> can_read;

    // `read` must read only the account files of `flavours` (the signature covers those): a page
    // that reads something else for the same files (another game's share of them) asks with
    // `forced`, which reads whatever the signature says. While a read runs this request waits for
    // it, taking the place of any request that waited before it (the forced flags add up). False
    // when `can_read` said no.
    bool read_erased(lw::IFileSystem* fs, std::vector<lw::WowFlavor> flavours, Read read, bool forced);

    // True from a started read until its completion has run.
    bool busy() const;
    // Null until the first read is in.
    const std::shared_ptr<const void>& erased_result() const { return result_; }

private:
    struct Request {
        lw::IFileSystem* fs = nullptr;
        std::vector<lw::WowFlavor> flavours;
        Read read;
        bool forced = false;
    };
    struct Job;

    void start(Request request);
    void finish(const Job& job);

    Done done_;
    std::shared_ptr<const void> result_;
    // The signature of the files when the result on show was read; none before the first read.
    std::optional<std::string> signature_;
    std::optional<Request> waiting_;
    // The completions are queued to this object: one still queued when the reader goes is dropped.
    QObject context_;
    // Last, so that it goes first and waits for a running read while everything above still lives.
    std::unique_ptr<hub::JobRunner> runner_;
};

template <typename Result>
class SavedFilesReader {
public:
    using Read = std::function<Result()>;
    using Done = SavedFilesReaderCore::Done;

    explicit SavedFilesReader(Done done) : core_(std::move(done)) {}

    // As SavedFilesReaderCore::can_read.
    void set_can_read(std::function<bool()> can_read) { core_.can_read = std::move(can_read); }

    // As SavedFilesReaderCore::read_erased.
    bool read(lw::IFileSystem* fs, std::vector<lw::WowFlavor> flavours, Read read, bool forced = false) {
        return core_.read_erased(
            fs, std::move(flavours),
            [read = std::move(read)]() -> std::shared_ptr<const void> {
                return std::make_shared<const Result>(read());
            },
            forced);
    }
    bool busy() const { return core_.busy(); }
    // The result of the last read that was made; null before the first is in.
    std::shared_ptr<const Result> result() const {
        return std::static_pointer_cast<const Result>(core_.erased_result());
    }

private:
    SavedFilesReaderCore core_;
};

}  // namespace hubui
