#pragma once

// The three TOC files of the plans add-on and what each must hold in one flavour folder.
//
// The plans add-on is also one of the suite's own add-on folders: a release of Corvane Zovor ships
// it with TOC files at the release's version, and the scan of installed add-ons counts the suite
// as one install only while every part says the version of "CorvaneSuite". So where the suite is
// installed, the Hub keeps the add-on at that version: a TOC that says it and names the three
// data files for the game to load is left as it is (a release's own TOC stays byte for byte), and
// any other (missing, damaged, another version) is written with the Hub's text carrying that
// version. Where no version of the suite can be read, the Hub's texts are kept byte for byte.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/platform/file_system.h"
#include "core/saved/saved_vars_file.h"

namespace lw {

inline constexpr std::string_view plans_toc_interface = "16001, 16002";
// The Version line of the Hub's own texts where no suite is installed beside the add-on.
inline constexpr std::string_view plans_toc_version = "0.9.9.7";

// Every line, the last included, ends with CR LF; no byte-order mark.
std::string toc_text(std::string_view interface_text, const std::vector<std::string_view>& flavour_lines,
                     std::string_view version = plans_toc_version);
// The three TOC files (file name, the Hub's text with `version`), in the order they are written.
std::vector<std::pair<std::string, std::string>> plans_toc_files(std::string_view version = plans_toc_version);

// The version "Interface/AddOns/CorvaneSuite/CorvaneSuite.toc" of the flavour folder says (found
// the way the game finds it under Wine, read with the scan the installed-suite scan uses); empty
// when it cannot be read, has none, or the version is not plain text (printable ASCII without
// blanks), which could not stand in a TOC line of the Hub's.
std::string installed_suite_version(IFileSystem& fs, const WowFlavor& flavour);

// What the TOC files of one flavour's plans add-on should be.
struct PlansTocs {
    // Empty: no version of the suite could be read, and the Hub's own texts are kept byte for byte.
    std::string installed_version;
    // Each file's name and the text written where it is not as it should be.
    std::vector<std::pair<std::string, std::string>> files;
};
PlansTocs plans_tocs_for(IFileSystem& fs, const WowFlavor& flavour);

// The one test of whether a TOC file's text `toc` is as it should be: without an installed
// version it is `own_text` byte for byte; with one, its version is that version and it names
// Plans.lua, Tickets.lua and Prices.lua on lines of their own.
bool toc_as_it_should_be(std::string_view toc, std::string_view own_text, std::string_view installed_version);
// The same for the file at `path`: false when it is not a file or cannot be read.
bool toc_file_as_it_should_be(IFileSystem& fs, const std::string& path, std::string_view own_text,
                              std::string_view installed_version);
// All three TOC files in the add-on folder `addon` of that flavour are as they should be.
bool plans_tocs_as_they_should_be(IFileSystem& fs, const WowFlavor& flavour, const std::string& addon);

}  // namespace lw
