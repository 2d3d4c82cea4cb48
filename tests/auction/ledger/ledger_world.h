#pragma once

// A small world for the ledger: game installs of both versions whose account files carry the
// suite's auction records, a data folder for the Hub's stores, and a file system that can fail
// on demand and records the order of its calls.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "auction/ledger/ledger_store.h"
#include "core/saved/saved_vars_file.h"
#include "core/store/hub_store.h"
#include "tests/support/faulty_file_system.h"
#include "tests/support/read_only_folder.h"
#include "tests/support/temp_folder.h"

namespace lw::test {

// One character's auction record as the suite keeps it.
struct AuctionRecord {
    AuctionRecord(std::string realm_in, std::string character_in)
        : realm(std::move(realm_in)), character(std::move(character_in)) {}

    std::string realm;
    std::string character;
    std::vector<std::string> sold;
    std::vector<std::string> bought;
    std::vector<std::string> unsold;
    std::vector<std::string> listed;
    double seen = 1'700'000'000;
    std::string faction = "Horde";
};

inline std::string lua_quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 32) {
            out += "\\" + std::to_string(static_cast<unsigned char>(c));
        } else {
            out += c;
        }
    }
    return out + "\"";
}

inline std::string lua_list(const std::vector<std::string>& texts) {
    std::string out = "{";
    for (const std::string& text : texts)
        out += lua_quoted(text) + ",";
    return out + "}";
}

// The text of CorvaneSuiteAuctionDB with the records of one account, realms in order of appearance.
inline std::string auction_db_text(const std::vector<AuctionRecord>& records) {
    std::vector<std::string> realms;
    for (const AuctionRecord& r : records) {
        if (std::find(realms.begin(), realms.end(), r.realm) == realms.end()) realms.push_back(r.realm);
    }
    std::string out = "{ rec = {";
    for (const std::string& realm : realms) {
        out += " [" + lua_quoted(realm) + "] = {";
        for (const AuctionRecord& r : records) {
            if (r.realm != realm) continue;
            out += " [" + lua_quoted(r.character) + "] = { f = " + lua_quoted(r.faction) +
                   ", seen = " + std::to_string(static_cast<long long>(r.seen)) + ", sold = " + lua_list(r.sold) +
                   ", bought = " + lua_list(r.bought) + ", unsold = " + lua_list(r.unsold) +
                   ", listed = " + lua_list(r.listed) + " },";
        }
        out += " },";
    }
    return out + " } }";
}

// A sale of one unit at `time`, pending when `net` is 0.
inline std::string sale(long long time, long long net = 95, const std::string& source = "a",
                        const std::string& buyer = "Buyer") {
    return std::to_string(time) + ",2840,1,100," + std::to_string(net) + "," + buyer + "," + source + ",,Copper Bar";
}

struct FileState {
    std::string bytes;
    std::int64_t modified = 0;
    bool operator==(const FileState&) const = default;
};

class LedgerWorld {
public:
    LedgerWorld() {
        temp.make_dir("data");
        temp.make_dir("game/_forever_/WTF/Account");
        temp.make_dir("game/_classic_era_/WTF/Account");
    }

    WowFlavor forever() const { return {Flavor::forever, temp.at("game/_forever_")}; }
    WowFlavor classic() const { return {Flavor::classic_era, temp.at("game/_classic_era_")}; }
    std::string data() const { return temp.at("data"); }

    // Writes an account file of the version ("_forever_" or "_classic_era_") holding the records.
    std::string write_account(const std::string& flavor, const std::string& account,
                              const std::vector<AuctionRecord>& records, const std::string& extra = "") const {
        return temp.write("game/" + flavor + "/WTF/Account/" + account + "/SavedVariables/CorvaneSuite.lua",
                          "CorvaneSuiteDB = { }\nCorvaneSuiteAuctionDB = " + auction_db_text(records) + "\n" + extra);
    }

    std::string store_path(const std::string& name) const { return data() + "/" + name + ".lua"; }

    // The texts of one kind ("sold", "bought", "unsold") in one part store.
    std::vector<std::string> part_texts(std::int64_t n, std::uint64_t part, std::string_view kind) const {
        std::vector<std::string> out;
        const StoreRead read = store.load(ledger_part_name(n, part));
        const Value* list = table_field_table(read.table, kind);
        if (list == nullptr) return out;
        for (const Entry& e : list->as_table()->entries)
            out.emplace_back(e.second.as_string());
        return out;
    }

    std::vector<LedgerCharacter> index() const {
        std::vector<LedgerCharacter> characters;
        StoreRead read;
        std::string message;
        EXPECT_TRUE(load_auction_ledger(store, characters, read, message)) << message;
        return characters;
    }

    // Every file of the data folder with its bytes and time of last change.
    std::map<std::string, FileState> files() const {
        std::map<std::string, FileState> out;
        for (const std::string& name : TempFolder::names_in(data())) {
            // The empty file the ledger's guard locks holds nothing of the ledger.
            if (name == "auction-ledger.lock") continue;
            const std::optional<FileStamp> stamp = fs.stat(data() + "/" + name);
            out[name] = {TempFolder::read(data() + "/" + name), stamp ? stamp->modified : -1};
        }
        return out;
    }

    // The store files renamed into place since recording began, in order.
    std::vector<std::string> replaced_stores() const {
        std::vector<std::string> out;
        for (const FaultyFileSystem::Call& call : fs.recorded()) {
            if (call.op != FsOp::rename) continue;
            const std::string to = call.path.substr(call.path.find('\n') + 1);
            out.push_back(to.substr(to.rfind('/') + 1));
        }
        return out;
    }

    TempFolder temp;
    mutable FaultyFileSystem fs;
    HubStore store{&fs, temp.at("data")};
    LedgerStore ledger{&store, 4};
};

}  // namespace lw::test
