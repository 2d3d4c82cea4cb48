#pragma once

// The professions page over the realistic saved account of the page tests, with a second Classic
// Era account beside it: Tamsin (Horde, Blacksmithing 125 and Mining, a bag of Linen Cloth), a
// second Brom on the same realm as the first one, and a character named like markup. The page
// plans Classic Era with the shipped data and WoW Forever with a small text written for the tests
// (Mining and Cooking, whose only meat has no price a shop would ask).

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTableWidget>
#include <QTest>

#include <memory>
#include <string>
#include <utility>

#include "core/addon/plan_send.h"
#include "planners/plans/plan_list.h"
#include "tests/planners/professions/data/prof_fixtures.h"
#include "tests/support/fakes.h"
#include "tests/ui/auction/support/qt_print.h"
#include "tests/ui/window/pages/pages_hub.h"
#include "ui/pages/professions/fit_table.h"
#include "ui/pages/professions/profession_resources.h"
#include "ui/pages/professions/professions_page.h"

namespace hubui::prof::test {

inline constexpr const char* markup_name = "<img src=x>";

inline constexpr const char* second_classic_account = R"LUA(CorvaneSuiteDB = {
	["alts"] = {
		["realms"] = {
			["Stone's Reach"] = {
				["Tamsin"] = { ["faction"] = "Horde", ["classFile"] = "WARRIOR", ["level"] = 30,
					["profs"] = { ["prim"] = { { "Blacksmithing", 125, 150 }, { "Mining", 60, 75 } } } },
				["Brom"] = { ["faction"] = "Horde", ["classFile"] = "WARLOCK", ["level"] = 12 },
				["<img src=x>"] = { ["faction"] = "Horde", ["level"] = 20,
					["profs"] = { ["prim"] = { { "Tailoring", 40, 75 } } } },
			},
		},
	},
	["inventory"] = {
		["Stone's Reach"] = {
			["Tamsin"] = { ["t"] = 1699100000, ["bags"] = { [0] = { ["size"] = 20,
				[1] = { 2589, 2000, 1, "|cffffffff|Hitem:2589::::|h[Linen Cloth]|h|r" } } } },
		},
	},
}
)LUA";

// The test text of WoW Forever: the reader's fixture under that game's name.
inline std::string forever_text() {
    hub::test::ProfText text;
    text.game = R"("forever")";
    return text.text();
}

// The shipped Classic Era text and the test text of WoW Forever.
inline ProfessionTexts both_texts() {
    ProfessionTexts texts = profession_texts_from_resources();
    texts["forever"] = forever_text();
    return texts;
}

class ProfPageWorld {
public:
    ProfPageWorld() {
        pages.temp.write("World of Warcraft/_classic_era_/WTF/Account/ACCT3/SavedVariables/CorvaneSuite.lua",
                         second_classic_account);
        pages.temp.make_dir("World of Warcraft/_classic_era_/Interface/AddOns");
        pages.temp.make_dir("World of Warcraft/_forever_/Interface/AddOns");
        hub = &pages.make_hub();
    }

    // The page with those texts (the shipped ones when none are given), a fixed time and stamp,
    // shown once and hidden again after it read the characters, as after a first visit. With
    // `read` false it is as made, and has read nothing.
    std::unique_ptr<ProfessionsPage> make_page(std::optional<ProfessionTexts> texts = std::nullopt, bool read = true) {
        ProfessionsPageOptions options;
        options.texts = texts ? std::move(texts) : std::optional<ProfessionTexts>(profession_texts_from_resources());
        options.now = [] { return hub::test::fixture_now; };
        options.send_clock = &clock;
        auto page = std::make_unique<ProfessionsPage>(*hub, std::move(options));
        if (read) {
            page->show();
            EXPECT_TRUE(QTest::qWaitFor([&page] { return !page->reading(); }, 60000));
            page->hide();
        }
        return page;
    }

    const lw::WowFlavor& forever() const { return pages.account().forever; }
    // The plans in WoW Forever's plan file.
    std::vector<lw::Value> forever_plans() {
        const std::unique_ptr<lw::IFileSystem> fs = lw::make_real_file_system();
        const lw::PlanFileRead read = lw::read_plan_file(*fs, forever());
        EXPECT_TRUE(read.ok) << read.message;
        return hub::plans_of_file(read.table);
    }

    hubui::test::PagesHub pages;
    lw::test::FixedClock clock{{"2026-01-02_03-04-05"}};
    hub::Hub* hub = nullptr;
};

// Shows the page as the window does and waits until it has read the characters again.
inline void show_and_read(QWidget& shown, const ProfessionsPage& page) {
    shown.show();
    ASSERT_TRUE(QTest::qWaitFor([&page] { return !page.reading(); }, 60000));
}
inline void show_and_read(ProfessionsPage& page) { show_and_read(page, page); }

template <typename T>
T* part(const QWidget& page, const char* name) {
    T* found = page.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

inline QStringList item_texts(const QComboBox* box) {
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts.append(box->itemText(i));
    return texts;
}

// Until the page that holds `part` has read what its plan needs (on its worker) and planned.
inline void wait_for_plan(const QWidget* part) {
    const auto* page = qobject_cast<const ProfessionsPage*>(part->window());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([page] { return !page->reading(); }, 60000));
}

// Picks the item as the user does: the box's activated signal follows, then the new plan.
inline void pick(QComboBox* box, const QString& text) {
    const int item = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    ASSERT_GE(item, 0) << text.toStdString() << " is not among " << item_texts(box).join(", ").toStdString();
    box->setCurrentIndex(item);
    Q_EMIT box->activated(item);
    wait_for_plan(box);
}

// Types into the edit and leaves it, as the user does.
inline void type_skill(QLineEdit* edit, const QString& text) {
    edit->setText(text);
    Q_EMIT edit->editingFinished();
    wait_for_plan(edit);
}

// The texts of one column of a table, top to bottom.
inline QStringList column_texts(const QTableWidget* table, int column) {
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem* item = table->item(row, column);
        texts.append(item != nullptr ? item->text() : QString());
    }
    return texts;
}

}  // namespace hubui::prof::test
