// The Hub's side of choosing a release zip: unpack it into a private folder of its own, check its
// signed release list and its contents, and keep the result as the Hub's zip state.

#include <utility>

#include "core/base/paths.h"
#include "hub/hub.h"
#include "hub/jobs/zip_plan_text.h"
#include "install/open/open_zip_texts.h"
#include "install/open/suite_payload.h"
#include "install/open/unpack_folder.h"
#include "install/release/release_key.h"
#include "install/release/release_list.h"
#include "install/zip/zip_reader.h"
#include "install/zip/zip_unpack.h"

namespace hub {

std::shared_ptr<const ZipState> Hub::keep_zip_state(const std::string& zip_path, lw::TextBlock text) {
    forget_zip();
    ZipState kept;
    kept.zip_path = zip_path;
    kept.text = std::move(text);
    replace_zip_state(std::move(kept));
    return zip();
}

std::shared_ptr<const ZipState> Hub::open_zip(const std::string& zip_path) {
    return open_zip(zip_path, lw::built_in_release_key());
}

std::shared_ptr<const ZipState> Hub::open_zip(const std::string& zip_path, std::span<const std::uint8_t> release_key) {
    forget_zip();
    {
        ZipState chosen;
        chosen.zip_path = zip_path;
        replace_zip_state(std::move(chosen));
    }
    if (setup.temp_folder.empty() || setup.fs == nullptr || setup.clock == nullptr) {
        return keep_zip_state(zip_path,
                              lw::zip_refusal("The temporary folder could not be found, so the zip was not unpacked."));
    }
    lw::IFileSystem& fs = *setup.fs;

    // The folder is made here, private and new, and remembered at once, so that every refusal
    // from now on removes it again and nothing is left in the shared temporary folder.
    const lw::UnpackFolder folder = make_unpack_folder(fs, *setup.clock, setup.temp_folder, unpack_counter);
    if (!folder.made) return keep_zip_state(zip_path, lw::zip_refusal(lw::not_unpacked_into_temporary));
    unpack_folder = folder.path;

    // Read once: the bytes hashed against the signed list are the very bytes unpacked, so a file
    // changed on disk between the two steps cannot slip through.
    const lw::ZipLimits limits = lw::suite_zip_limits();
    lw::ZipFileRead read = read_zip_file(fs, zip_path, limits.max_zip_bytes);
    if (read.code != lw::unzip_ok) {
        lw::UnzipOutcome outcome;
        outcome.code = read.code;
        outcome.message = read.message;
        return keep_zip_state(zip_path, lw::unzip_outcome_text(outcome));
    }

    const lw::ReleaseCheck check = lw::check_release_zip(fs, zip_path, read.bytes, release_key);
    if (check.kind == 2) return keep_zip_state(zip_path, release_refusal_text(check));

    const std::string payload = lw::join_path(unpack_folder, "payload");
    const lw::UnzipOutcome unpacked = unpack_zip(fs, read.bytes, payload, limits);
    // The bytes are not needed any more; a zip may be hundreds of MiB.
    std::string().swap(read.bytes);
    if (unpacked.code != lw::unzip_ok) return keep_zip_state(zip_path, lw::unzip_outcome_text(unpacked));

    lw::PayloadCheck contents = check_suite_payload(fs, payload);
    if (!contents.complete) return keep_zip_state(zip_path, std::move(contents.refusal));

    {
        ZipState ready = *zip();
        ready.ready = true;
        ready.version = contents.version;
        ready.text.headline = "This zip holds Corvane Zovor " + contents.version + ".";
        replace_zip_state(std::move(ready));
    }
    // Plans the install targets for this version.
    scan_games();

    if (check.kind == 0 && !check.version.empty() && check.version != contents.version) {
        return keep_zip_state(zip_path, lw::zip_refusal("Corvane Hub will not install this zip.",
                                                        {"Its signed release list is for " + check.version +
                                                         " but the add-ons inside are " + contents.version + "."}));
    }

    ZipState accepted = *zip();
    accepted.release = ReleaseCheck{check.kind, check.message, ""};
    accepted.release_line = release_line_text(check);
    accepted.text.lines = ready_zip_lines(accepted, records_holding_version(*scan(), accepted.version));
    replace_zip_state(std::move(accepted));
    return zip();
}

}  // namespace hub
