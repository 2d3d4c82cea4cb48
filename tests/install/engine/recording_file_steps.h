#pragma once

// The installer's file steps, done for real but written down in order first, with a chosen step
// made to fail: a test sees which copy, move or flush came before which, and what a failure at
// any one of them leaves.

#include <sys/stat.h>

#include <string>
#include <vector>

#include "install/engine/file_steps.h"

namespace lw::test {

class RecordingFileSteps {
public:
    enum class Kind { copy, move, sync_file_system, sync_folder };
    struct Step {
        Kind kind;
        std::string from;  // the source of a copy or move, else the folder
        std::string to;    // the target of a copy or move, else empty
        dev_t device = 0;  // for a flush: the file system of the folder when it was called
        bool failed = false;
    };

    RecordingFileSteps() {
        table_.context = this;
        table_.copy_tree = [](void* self, const char* from, const char* to) {
            return static_cast<RecordingFileSteps*>(self)->run(Kind::copy, from, to);
        };
        table_.copy_named = [](void* self, const char* from_folder, const char* name, const char* to_folder) {
            auto* recorder = static_cast<RecordingFileSteps*>(self);
            const std::string from = std::string(from_folder) + "/" + name;
            const std::string to = std::string(to_folder) + "/" + name;
            return recorder->run(Kind::copy, from.c_str(), to.c_str(), [&] {
                const FileSteps& real = real_file_steps();
                return real.copy_named(real.context, from_folder, name, to_folder);
            });
        };
        table_.move = [](void* self, const char* from, const char* to) {
            return static_cast<RecordingFileSteps*>(self)->run(Kind::move, from, to);
        };
        table_.sync_file_system = [](void* self, const char* folder) {
            return static_cast<RecordingFileSteps*>(self)->run(Kind::sync_file_system, folder, "");
        };
        table_.sync_folder = [](void* self, const char* folder) {
            return static_cast<RecordingFileSteps*>(self)->run(Kind::sync_folder, folder, "");
        };
    }
    RecordingFileSteps(const RecordingFileSteps&) = delete;
    RecordingFileSteps& operator=(const RecordingFileSteps&) = delete;

    const FileSteps& table() const { return table_; }
    // The nth step (from 1) of that kind fails without doing anything.
    void fail_nth(Kind kind, int n) { faults_.push_back(Fault{kind, n}); }
    const std::vector<Step>& steps() const { return steps_; }
    void clear() {
        steps_.clear();
        faults_.clear();
    }

    static dev_t device_of(const std::string& path) {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? st.st_dev : 0;
    }

private:
    struct Fault {
        Kind kind;
        int n;
    };

    // Records the step; unless it is made to fail, `act` does it (the real step of its kind when
    // none is given).
    template <typename Act>
    int run(Kind kind, const char* from, const char* to, Act act) {
        Step step{kind, from != nullptr ? from : "", to != nullptr ? to : ""};
        int seen = 1;
        for (const Step& earlier : steps_)
            seen += earlier.kind == kind ? 1 : 0;
        for (const Fault& fault : faults_)
            step.failed = step.failed || (fault.kind == kind && fault.n == seen);
        if (kind == Kind::sync_file_system || kind == Kind::sync_folder) step.device = device_of(step.from);
        steps_.push_back(step);
        if (step.failed) return 1;
        return act();
    }

    int run(Kind kind, const char* from, const char* to) {
        return run(kind, from, to, [&] { return run_real(kind, from, to); });
    }

    static int run_real(Kind kind, const char* from, const char* to) {
        const FileSteps& real = real_file_steps();
        switch (kind) {
            case Kind::copy:
                return real.copy_tree(real.context, from, to);
            case Kind::move:
                return real.move(real.context, from, to);
            case Kind::sync_file_system:
                return real.sync_file_system(real.context, from);
            case Kind::sync_folder:
                return real.sync_folder(real.context, from);
        }
        return 1;
    }

    FileSteps table_;
    std::vector<Step> steps_;
    std::vector<Fault> faults_;
};

}  // namespace lw::test
