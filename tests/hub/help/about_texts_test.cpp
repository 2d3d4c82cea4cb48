/*
 * Pins the fixed wording of the about text and the switched-off chat panel, so a change to a
 * sentence users read has to be made here too. about_text() gives seven paragraphs addressed by
 * position: 0, 2 and 4 are compared whole, while 1, 3, 5 and 6 are checked for the phrases they
 * must hold. Paragraph 6 is also tied to the font licence files on disk. The tests share only the
 * substring helper and no state, so their order does not matter.
 */
#include "hub/help/about_texts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace hub {
namespace {

// Matches case and all; an empty part is found in any text, so an empty phrase in a case list
// would prove nothing.
bool holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(AboutTexts, FixedParagraphsWordForWord) {
    const std::vector<std::string> about = about_text();
    // Stops the test here on a wrong count, since the indexes below would otherwise read past the
    // end.
    ASSERT_EQ(about.size(), 7u);
    EXPECT_EQ(about[0],
              "Corvane Hub works with the game's files. It never touches the running game, and it does nothing when "
              "its window is closed. It goes online for two things only: to get auction prices from Corvane's price "
              "server, and to send the problem reports you chose to share and get their ticket numbers back.");
    EXPECT_EQ(about[2],
              "Qt is not built into Corvane Hub. It is loaded from Qt's own library files, so you may replace those "
              "files with your own build of Qt.");
    EXPECT_EQ(about[4],
              "The licence texts (LGPL-3.0 and GPL-3.0) and the full notices, including the other software inside "
              "Qt, are in Corvane Hub's licenses folder (beside the program on Linux; on Debian and Ubuntu also in "
              "/usr/share/common-licenses/LGPL-3 and /usr/share/common-licenses/GPL-3, with each package's notices "
              "in /usr/share/doc/<package>/copyright). The About Qt button shows Qt's own notice.");
    // A second call must give the same list: nothing may pile up between calls.
    EXPECT_EQ(about_text(), about);
}

// The notices must name what the program really links and where a Linux user finds the licences.
TEST(AboutTexts, NoticesNameWhatIsUsedAndWhereTheLicencesAre) {
    const std::vector<std::string> about = about_text();
    ASSERT_EQ(about.size(), 7u);
    struct Case {
        std::size_t paragraph;
        std::vector<std::string> parts;
    };
    // Paragraph numbers here count from 0, but the failure message adds 1, so a miss in {6, ...}
    // is reported as paragraph 7.
    const std::vector<Case> cases{
        {1,
         {"Qt toolkit, version 6", "Qt Core, Qt GUI, Qt Widgets and Qt Network", "The Qt Company",
          "GNU Lesser General Public License, version 3 (LGPL-3.0)", "https://www.qt.io/licensing/"}},
        {3,
         {"Source code of Qt: ", "comes with the Qt library files", "three years",
          "complete source code of those Qt libraries", "no more than the cost of sending it", "The Qt Company",
          "address is in the notices"}},
        {5, {"zlib", "zlib licence", "Jean-loup Gailly and Mark Adler", "/usr/share/doc/zlib1g/copyright"}},
        // The heading font that is drawn, and the one it stands in for.
        {6,
         {"Lato", "Spectral SemiBold drawn in small capitals", "in place of the Spectral SC", "Corvane Zovor",
          "SIL Open Font License, version 1.1", "Lato-OFL.txt", "SpectralSC-OFL.txt", "beside the program"}},
    };
    for (const Case& c : cases)
        for (const std::string& part : c.parts)
            EXPECT_TRUE(holds(about[c.paragraph], part)) << "paragraph " << c.paragraph + 1 << " lacks " << part;
    // rfind from position 0 can match only at the very start, so this asks for a prefix, not just
    // a phrase somewhere in the paragraph.
    EXPECT_EQ(about[3].rfind("Source code of Qt: ", 0), 0u);
    for (const std::string& paragraph : about) {
        EXPECT_FALSE(holds(paragraph, "Windows")) << paragraph;
        EXPECT_FALSE(holds(paragraph, "Mac")) << paragraph;
    }
}

// The licence files the notice names are the ones kept beside the fonts in the source tree.
TEST(AboutTexts, FontLicenceFilesNamedAreKeptWithTheFonts) {
    // Four parent steps lead from this file through help, hub and tests to the source root. The
    // path comes from __FILE__, so the source tree must still be reachable under that path when
    // the test runs.
    const std::filesystem::path fonts =
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path() / "resources" / "fonts";
    const std::string notice = about_text().at(6);
    for (const char* name : {"Lato-OFL.txt", "SpectralSC-OFL.txt"}) {
        EXPECT_TRUE(holds(notice, name)) << name;
        EXPECT_TRUE(std::filesystem::is_regular_file(fonts / name)) << (fonts / name);
    }
}

TEST(AboutTexts, ChatPanelTexts) {
    EXPECT_EQ(chat_title_text(), "Ask Corvane");
    EXPECT_EQ(chat_badge_text(), "Not switched on yet");
    EXPECT_EQ(chat_placeholder_text(), "Type a question");
    EXPECT_EQ(chat_send_label(), "Send");
    EXPECT_EQ(chat_example_text(),
              (std::vector<ChatLine>{
                  {0, "Example only. Chat is not switched on in this version, and nothing here was sent anywhere."},
                  {1, "I have about two hours tonight. What should my hunter do?"},
                  {2, "This is where the answer will appear, with a plan you can send to Corvane Zovor."},
              }));
}

TEST(AboutTexts, EveryQuestionGetsTheSameUnsentReply) {
    // The reply carries false next to its text, and both are compared.
    const ChatReply off{false, "Chat is not switched on yet. Nothing was sent, and nothing you typed was saved."};
    // The last question is built with its length, 5, because its first byte is a NUL, which would
    // otherwise end the string at once.
    for (const std::string& question : {std::string(), std::string("What should my hunter do?"),
                                        std::string(100000, 'x'), std::string("\0\xff<b>", 5)})
        EXPECT_EQ(chat_off_text(question), off);
}

}  // namespace
}  // namespace hub
