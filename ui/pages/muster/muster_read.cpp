/*
 * Compares the installs' current signature with the caller's and loads the characters only when
 * they differ or the read is forced.
 */
#include "ui/pages/muster/muster_read.h"

namespace hubui::mus {

void read_muster_data(lw::IFileSystem* fs, const std::vector<lw::WowFlavor>& installs, bool forced,
                      const std::string& previous_signature, MusterReadResult& result) {
    // Taken before loading, so a file changed meanwhile still differs next time.
    result.signature = hub::muster_files_signature(fs, installs);
    if (!forced && result.signature == previous_signature) {
        result.unchanged = true;
        return;
    }
    result.data = std::make_shared<const hub::MusterData>(hub::load_muster_data(fs, installs));
}

}  // namespace hubui::mus
