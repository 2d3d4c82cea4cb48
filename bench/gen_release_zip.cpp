// Writes a release-like zip for the zip benchmark.
//
//   gen_release_zip <output path> <entries> <size in MiB> <seed> [<version>]
//
// The five suite folders with a few subfolders each (folder entries, as archivers write them), then
// files: mostly Lua-like text, deflated, and about one in twenty incompressible and stored, as
// images are. File sizes vary around what is left of the budget, so the zip ends close to the asked
// size. The same seed gives the same bytes. With a version, each suite folder also gets its TOC
// file naming that version (the Lanternway one with the stand-in mark), so that the zip opens as
// one whole release of the suite.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_random.h"
#include "tests/install/zip/zip_writer.h"

namespace {

using bench::Random;

const std::vector<std::string> words = {
    "local", "function",  "return", "end",     "then",      "if",     "for",    "in",     "pairs",  "ipairs",
    "self",  "nil",       "true",   "false",   "quest",     "route",  "plan",   "item",   "spell",  "zone",
    "frame", "SetPoint",  "Show",   "Hide",    "OnEvent",   "table",  "insert", "format", "player", "target",
    "UNIT",  "Ironforge", "Elwynn", "Durotar", "Orgrimmar", "coords", "step",   "note",   "count",  "level"};

std::string lua_text(Random& random, std::size_t size) {
    std::string text;
    text.reserve(size + 80);
    int depth = 0;
    while (text.size() < size) {
        text.append(static_cast<std::size_t>(depth), '\t');
        switch (random.below(4)) {
            case 0:
                text += "local " + words[random.below(words.size())] + std::to_string(random.below(500)) + " = " +
                        std::to_string(random.below(100000)) + "\n";
                break;
            case 1:
                text += "{ " + std::to_string(random.below(90000)) + ", " +
                        std::to_string(random.below(10000) / 100.0) + ", \"" + words[random.below(words.size())] +
                        "\" },\n";
                break;
            case 2:
                text += words[random.below(words.size())] + "." + words[random.below(words.size())] + "(" +
                        words[random.below(words.size())] + ", " + std::to_string(random.below(1000)) + ")\n";
                break;
            default:
                if (depth < 4 && random.below(2) == 0) {
                    text += "if " + words[random.below(words.size())] + " then\n";
                    ++depth;
                } else if (depth > 0) {
                    text += "end\n";
                    --depth;
                } else {
                    text += "-- " + words[random.below(words.size())] + " " + words[random.below(words.size())] + "\n";
                }
        }
    }
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5 && argc != 6) {
        std::fprintf(stderr, "usage: gen_release_zip <output path> <entries> <size in MiB> <seed> [<version>]\n");
        return 2;
    }
    const std::string version = argc == 6 ? argv[5] : "";
    const std::size_t entries = std::strtoull(argv[2], nullptr, 10);
    const double target = std::strtod(argv[3], nullptr) * 1024 * 1024;
    Random random(std::strtoull(argv[4], nullptr, 10));
    const std::vector<std::string> tops = {"CorvaneSuite", "CorvaneSuite_QuestData", "CorvaneSuite_RouteData",
                                           "CorvaneSuite_Plans", "Lanternway"};
    const std::vector<std::string> subs = {"", "/Data", "/Locales", "/Media"};

    lw::test::ZipLayout layout;
    std::vector<std::string> folders;
    for (const std::string& top : tops)
        for (const std::string& sub : subs) {
            if (layout.items.size() >= entries) break;
            lw::test::ZipItem folder;
            folder.name = top + sub + "/";
            folder.method = 0;
            folder.external = 040755u << 16;
            layout.items.push_back(folder);
            folders.push_back(top + sub);
            if (!version.empty() && sub.empty()) {
                lw::test::ZipItem toc;
                toc.name = top + "/" + top + ".toc";
                toc.data = "## Interface: 11507\r\n## Title: " + top + "\r\n## Version: " + version + "\r\n";
                if (top == "Lanternway") toc.data += "## X-Corvane-StandIn: 1\r\n";
                layout.items.push_back(toc);
            }
        }
    // Each entry's local header and central entry with its name take about 140 bytes.
    double left = target - 22 - 140.0 * static_cast<double>(entries);
    double ratio = 3.5;  // uncompressed / compressed so far
    std::uint64_t packed = 0;
    std::uint64_t unpacked = 0;
    for (std::size_t i = layout.items.size(); i < entries; ++i) {
        const double share = left / static_cast<double>(entries - i);
        const double weight = 0.2 + 1.6 * random.unit();
        lw::test::ZipItem item;
        item.name = folders[random.below(folders.size())] + "/file" + std::to_string(i) + ".lua";
        if (random.below(20) == 0) {
            item.name.replace(item.name.size() - 4, 4, ".blp");
            item.method = 0;
            item.data.resize(static_cast<std::size_t>(share * weight));
            for (char& c : item.data)
                c = static_cast<char>(random.next());
        } else {
            item.data = lua_text(random, static_cast<std::size_t>(share * weight * ratio));
        }
        const std::size_t stored = item.method == 0 ? item.data.size() : lw::test::deflate_raw(item.data).size();
        if (item.method == 8) {
            packed += stored;
            unpacked += item.data.size();
            ratio = static_cast<double>(unpacked) / static_cast<double>(packed);
        }
        left -= static_cast<double>(stored);
        layout.items.push_back(std::move(item));
    }
    const std::string zip = lw::test::make_zip(layout);
    std::FILE* out = std::fopen(argv[1], "wb");
    if (out == nullptr || std::fwrite(zip.data(), 1, zip.size(), out) != zip.size() || std::fclose(out) != 0) {
        std::fprintf(stderr, "could not write %s\n", argv[1]);
        return 1;
    }
    std::printf("%zu entries, %zu bytes\n", layout.items.size(), zip.size());
    return 0;
}
