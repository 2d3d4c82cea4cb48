#pragma once

// Fixed names the installer works with inside a release and a game's AddOns folder.

namespace lw {

// Copied and put in place only when the release has it, and never into Classic Era.
inline constexpr const char* languages_folder = "CorvaneSuite_Languages";
// The suite's data folders in a game's AddOns folder; never moved (compared ignoring ASCII case).
inline constexpr const char* data_folders[] = {"Lanternway_Data", "CorvaneSuite_Data"};
// The guide engine lives inside the main suite folder; its TOC marks a release that has one.
inline constexpr const char* guide_engine_toc = "CorvaneSuite/GuideEngine/CorvaneGuide/CorvaneGuide.toc";
// A sibling add-on an earlier release left as a small stand-in; a real add-on of that name is
// never touched.
inline constexpr const char* duskmoor_folder = "Duskmoor";
// Staging folders beside the add-ons, named by the install's staging id.
inline constexpr const char* old_staging_prefix = ".lanternway-old-";
inline constexpr const char* new_staging_prefix = ".lanternway-new-";
inline constexpr const char* write_test_prefix = ".lanternway-write-test-";
inline constexpr const char* backup_note_name = "About this backup.txt";
// Install backups kept in the backups folder.
inline constexpr int install_backups_kept = 5;

}  // namespace lw
