#pragma once

// The unpacked release the installer puts in place (the payload: the release zip's top-level
// add-on folders), seen through a small table of operations so that the steps can be tried on a
// payload of a test's own making.

#include <cstddef>

#include "install/engine/file_steps.h"

namespace lw {

struct PayloadContext {
    char* folder = nullptr;  // the payload folder (heap text)
    char version[32] = {};   // the release version, cut to 31 bytes
    // The copies go through these; null: the real ones. Not owned.
    const FileSteps* steps = nullptr;
};

struct PayloadOps {
    PayloadContext* context = nullptr;
    // 1 when the payload is a complete release of the version; 0 with a message otherwise.
    int (*check_payload)(const PayloadContext* context, char* message, std::size_t size) = nullptr;
    // Copies the suite folders (and the languages folder when there is one) into the
    // destination: 0, or 1 with a message.
    int (*copy_payload)(const PayloadContext* context, const char* destination, char* message,
                        std::size_t size) = nullptr;
    // The files in the payload's copy of one suite folder; -1 when they cannot be counted.
    int (*count_payload_files)(const PayloadContext* context, const char* name) = nullptr;
};

// Null when memory runs out. Release with free_payload_ops.
PayloadOps* make_payload_ops(const char* payload_folder, const char* version);
void free_payload_ops(PayloadOps* ops);

int check_payload(const PayloadContext* context, char* message, std::size_t size);
int copy_payload(const PayloadContext* context, const char* destination, char* message, std::size_t size);
int count_payload_files(const PayloadContext* context, const char* name);

// The guide engine's version as the last check_payload found it (empty when the release has no
// guide engine or the check refused). Process-wide, so one install at a time per process: the
// main window's single job runner sees to that.
const char* guide_engine_version();

}  // namespace lw
