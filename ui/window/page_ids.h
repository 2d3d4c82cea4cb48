#pragma once

// The pages of the main window, in the order of the navigation list. A page's row is found
// through the window (row_of), never by its number here: rows are added as their pages are built.

namespace hubui {

enum class PageId {
    your_game,
    auctions,
    muster,
    talent_planner,
    profession_planner,
    send_to_game,
    saved_data,
    install,
    backups,
    restore,
    sessions,
    getting_started,
    settings,
    about,
};

// The chat column makes room for the wide planner and market pages.
constexpr bool page_hides_chat(PageId id) {
    return id == PageId::auctions || id == PageId::muster || id == PageId::talent_planner ||
           id == PageId::profession_planner;
}

}  // namespace hubui
