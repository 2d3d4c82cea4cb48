/*
 * Turns the game folders of a scan into a flat list of installs, then offers two passes over that
 * list: a signature made from listings and stamps, and the full read of characters. Comparing an
 * earlier signature with a new one tells whether the full read is worth repeating. The full read
 * gathers the characters of all installs first and builds the item index from them afterwards.
 */
#include "hub/muster/muster_data.h"

#include <charconv>

#include "core/text/number_text.h"

namespace hub {

std::vector<lw::WowFlavor> muster_installs(const std::vector<GameFolder>& folders) {
    std::vector<lw::WowFlavor> installs;
    for (const GameFolder& folder : folders) {
        for (const GameRecord& record : folder.records)
            installs.push_back(lw::WowFlavor{record.flavor, record.flavor_folder});
    }
    return installs;
}

std::string muster_files_signature(lw::IFileSystem* fs, const std::vector<lw::WowFlavor>& installs) {
    std::string signature;
    for (const lw::WowFlavor& install : installs) {
        // The folder is written even when it holds no files, so a change in the list of installs
        // changes the signature too. Without a file system only these folder lines remain.
        signature += install.folder;
        signature += '\n';
        if (fs == nullptr) continue;
        // The same files the account reader reads: current-name account files only.
        for (const lw::SavedVarsFile& file : lw::find_saved_vars_files(*fs, install)) {
            // This test has to stay in step with what the account reader skips; otherwise the page
            // would reread for files it does not show, or miss a change in one it does.
            if (file.scope == 1 || file.legacy) continue;
            const std::string path = file.path_on_disk(fs);
            signature += path;
            signature += '|';
            // The bars keep the parts apart: size 1 with time 23 gives "1|23", size 12 with time 3
            // gives "12|3". A file that is listed but has no stamp still leaves its path and
            // "gone".
            if (const std::optional<lw::FileStamp> stamp = fs->stat(path)) {
                char size[24];
                const auto written = std::to_chars(size, size + sizeof size, stamp->size);
                signature.append(size, written.ptr);
                signature += '|';
                lw::append_integer(signature, stamp->modified);
            } else {
                signature += "gone";
            }
            signature += '\n';
        }
    }
    return signature;
}

MusterData load_muster_data(lw::IFileSystem* fs, const std::vector<lw::WowFlavor>& installs) {
    MusterData data;
    data.folders_read = installs.size();
    for (const lw::WowFlavor& install : installs) {
        std::vector<CharacterRecord> characters = read_all_characters(fs, install, &data.read_errors);
        for (CharacterRecord& character : characters)
            data.characters.push_back(std::move(character));
    }
    // The first name seen for an item wins, so the order counts: character by character, with bags
    // before bank before worn gear. Gear has no saved quality, hence the -1 that makes the index
    // use the link's colour.
    for (const CharacterRecord& character : data.characters) {
        for (const std::vector<BagRecord>* bags : {&character.bags, &character.bank}) {
            for (const BagRecord& bag : *bags) {
                for (const BagItem& item : bag.items)
                    index_item(data.item_index, item.item_id, item.link, item.quality);
            }
        }
        // Mail items carry no link, so they tell the index nothing.
        for (const auto& [slot, link] : character.gear)
            index_item(data.item_index, item_id_from_link(link), link, -1);
    }
    return data;
}

}  // namespace hub
