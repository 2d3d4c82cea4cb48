/*
 * Supplies the fixed wording of the About page and the chat panel. The functions share no state
 * and can be called in any order; each builds its text anew and hands the caller its own copy. The
 * chat functions agree with one another that chat is off: the badge, the first example line and
 * the reply say so, and the reply's `sent` is false.
 */
#include "hub/help/about_texts.h"

namespace hub {

std::vector<std::string> about_text() {
    // Adjacent literals join into one paragraph, and only a comma ends it. A lost comma would
    // merge two paragraphs without a compile error, and a missing space at the end of a piece
    // would run two words together. In the font paragraph, \xC5\x81 is the UTF-8 form of one
    // letter; the second escape ends there because the "u" after it is not a hex digit, while a
    // letter from a to f would be read as part of it. The first paragraph states what goes online,
    // so it has to change together with any new network use.
    return {
        "Corvane Hub works with the game's files. It never touches the running game, and it does nothing when its "
        "window is closed. It goes online for two things only: to get auction prices from Corvane's price server, "
        "and to send the problem reports you chose to share and get their ticket numbers back.",
        // The program links Qt Network too (its price and report requests), so the notice names it.
        "Corvane Hub's window and its connections to the price and report servers are built with the Qt toolkit, "
        "version 6 (the Qt Core, Qt GUI, Qt Widgets and Qt Network libraries). Qt is Copyright (C) The Qt Company "
        "Ltd. and other contributors. Qt is used here under the GNU Lesser General Public License, version 3 "
        "(LGPL-3.0). The Qt Company explains Qt's licensing at https://www.qt.io/licensing/ and "
        "https://www.qt.io/licensing/open-source-lgpl-obligations.",
        "Qt is not built into Corvane Hub. It is loaded from Qt's own library files, so you may replace those files "
        "with your own build of Qt.",
        "Source code of Qt: when your copy of Corvane Hub comes with the Qt library files, Corvane will, for three "
        "years after you received that copy, give you the complete source code of those Qt libraries on request, "
        "for no more than the cost of sending it. The same source can be downloaded from The Qt Company, whose "
        "address is in the notices.",
        // On Linux the program's own licenses folder sits beside it; Debian and Ubuntu also keep the
        // licence texts and each package's notices in fixed places.
        "The licence texts (LGPL-3.0 and GPL-3.0) and the full notices, including the other software inside Qt, are "
        "in Corvane Hub's licenses folder (beside the program on Linux; on Debian and Ubuntu also in "
        "/usr/share/common-licenses/LGPL-3 and /usr/share/common-licenses/GPL-3, with each package's notices in "
        "/usr/share/doc/<package>/copyright). The About Qt button shows Qt's own notice.",
        "Corvane Hub also uses zlib to unpack zip files, under the zlib licence. zlib is Copyright (C) 1995-2022 "
        "Jean-loup Gailly and Mark Adler. Its notice is in Corvane Hub's licenses folder, and on Debian and "
        "Ubuntu also in /usr/share/doc/zlib1g/copyright.",
        // Spectral SC is packaged nowhere the program's fonts come from, so plain Spectral drawn in
        // small capitals stands in for it, and the notice says so.
        "Corvane Hub's text is set in the Lato fonts (Copyright (c) 2010-2015 \xC5\x81ukasz Dziedzic, with Reserved "
        "Font Name \"Lato\"), as in Corvane Zovor, and its headings in Spectral SemiBold drawn in small capitals "
        "(Copyright 2017 The Spectral Project Authors), in place of the Spectral SC of Corvane Zovor's headings, "
        "which is not available as a packaged font. Both are used under the SIL Open Font License, version 1.1. The "
        "licence texts are the files Lato-OFL.txt and SpectralSC-OFL.txt in Corvane Hub's licenses folder, beside "
        "the program.",
    };
}

std::string chat_title_text() { return "Ask Corvane"; }

std::string chat_badge_text() { return "Not switched on yet"; }

// The number before each text is ChatLine::kind, so the example runs as a notice, a question and
// an answer. The notice stands first so that the made-up exchange is not taken for a real one.
std::vector<ChatLine> chat_example_text() {
    return {
        {0, "Example only. Chat is not switched on in this version, and nothing here was sent anywhere."},
        {1, "I have about two hours tonight. What should my hunter do?"},
        {2, "This is where the answer will appear, with a plan you can send to Corvane Zovor."},
    };
}

std::string chat_placeholder_text() { return "Type a question"; }

std::string chat_send_label() { return "Send"; }

// The parameter has no name, so the body cannot use the question, and compilers do not warn about
// an unused one.
ChatReply chat_off_text(std::string_view /*question*/) {
    return {false, "Chat is not switched on yet. Nothing was sent, and nothing you typed was saved."};
}

}  // namespace hub
