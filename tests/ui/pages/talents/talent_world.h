#pragma once

// The talent page over the realistic fixture account (one game folder with both game versions;
// Aldra the Paladin and Brom the Warlock in Classic Era), with one more Classic Era account: a
// Druid named like markup, Nox saved without class or level, and Zed of a class the talent data
// does not know. A fixed clock dates sent plans. Also a small talent text with WoW Forever
// classes, for the paths the shipped data cannot reach.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "core/addon/plan_send.h"
#include "planners/plans/plan_list.h"
#include "planners/talents/talent_data.h"
#include "tests/support/fakes.h"
#include "tests/ui/auction/support/qt_print.h"
#include "tests/ui/window/pages/pages_hub.h"
#include "ui/pages/talents/talent_page.h"
#include "ui/pages/talents/talent_tree_view.h"

namespace hubui::test {

inline constexpr const char* markup_name = "<img src=x>";

inline constexpr std::string_view extra_classic_account = R"LUA(CorvaneSuiteDB = {
	["alts"] = {
		["realms"] = {
			["Mistvale"] = {
				["<img src=x>"] = { ["faction"] = "Horde", ["class"] = "Druid", ["classFile"] = "DRUID", ["level"] = 40 },
				["Nox"] = { ["faction"] = "Horde" },
				["Zed"] = { ["faction"] = "Alliance", ["class"] = "Monk", ["classFile"] = "MONK", ["level"] = 33 },
			},
		},
	},
}
)LUA";

// Made-up classes and talents: WoW Forever with two classes and no Druid, levels 10 to 20.
inline std::vector<std::string> forever_talent_lines() {
    return {
        "game|era|LW1|10|60|51|abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ",
        "class|DRUID|Druid|2",
        "tree|1|Grove",
        "t|1|1|0|0|1|0|0|Oak Ward|",
        "tree|2|Field",
        "t|2|2|0|0|1|0|0|Field Note|",
        "tree|3|Stream",
        "t|3|3|0|0|1|0|0|Stream Note|",
        "game|forever|LF1|10|20|11|abcdefgh",
        "class|SEER|Seer|3",
        "tree|1|Sight",
        "t|101|1|0|0|3|0|0|Keen Sight|Sees further.",
        "t|102|1|1|1|2|0|0|Far Sight|",
        "p|102|101|3",
        "tree|2|Sound",
        "t|111|2|0|0|1|0|0|Quiet Step|",
        "tree|3|Touch",
        "t|121|3|0|0|1|0|0|Firm Grip|",
        "class|ARCHER|Archer|2",
        "tree|1|Bow",
        "t|201|1|0|0|5|0|0|Steady Aim|Aims longer.",
        "t|202|1|1|0|1|0|0|Long Shot|",
        "m|1|201 202",
        "g|202|1|3",
        "tree|2|Trap",
        "t|211|2|0|0|1|0|0|Snare|",
        "tree|3|Beast",
        "t|221|3|0|0|1|0|0|Pet Bond|",
        "b|bow-basics|1|1|0|Bow basics|Three in Steady Aim, then Long Shot.|x",
        "bp|201 201 201 202",
        "b|out-of-order|1|1|0|Out of order||x",
        "bp|202 201",
    };
}

inline const hub::TalentData& forever_talent_data() {
    static const hub::TalentData data = hub::parse_talent_data(forever_talent_lines());
    return data;
}

class TalentWorld {
public:
    TalentWorld() {
        pages.temp.write("World of Warcraft/_classic_era_/WTF/Account/ACCT3/SavedVariables/CorvaneSuite.lua",
                         extra_classic_account);
        pages.make_hub();
    }

    // Shown at a size where all three trees have room, once the page's worker has read the
    // characters of the scan as it is now.
    std::unique_ptr<TalentPage> make_page(const hub::TalentData& data = hub::talent_data()) {
        auto page = std::make_unique<TalentPage>(pages.hub(), &data, &clock);
        page->resize(1180, 700);
        page->show();
        EXPECT_TRUE(read_done(*page));
        return page;
    }
    // The page's reads have ended and their lists are in.
    static bool read_done(const TalentPage& page) {
        const bool ended = QTest::qWaitFor([&page] { return !page.reading(); }, 60000);
        QApplication::processEvents();
        return ended;
    }

    lw::WowFlavor classic() const { return pages.account().classic; }
    // The game starts once and makes its add-ons folder.
    void make_addons_folder() const { pages.temp.make_dir("World of Warcraft/_classic_era_/Interface/AddOns"); }
    std::vector<lw::Value> sent_plans() const {
        const std::unique_ptr<lw::IFileSystem> fs = lw::make_real_file_system();
        const lw::PlanFileRead read = lw::read_plan_file(*fs, classic());
        EXPECT_TRUE(read.ok) << read.message;
        return hub::plans_of_file(read.table);
    }
    std::string plans_path() const {
        return pages.temp.at("World of Warcraft/_classic_era_/Interface/AddOns/CorvaneSuite_Plans/Plans.lua");
    }

    PagesHub pages;
    lw::test::FixedClock clock{{"2026-03-04_05-06-07"}};
};

template <typename T>
T* child(const QWidget& page, const char* name) {
    T* found = page.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

inline QPushButton* button(const QWidget& page, const QString& text) {
    for (QPushButton* found : page.findChildren<QPushButton*>()) {
        if (found->text() == text) return found;
    }
    ADD_FAILURE() << "no button " << text.toStdString();
    return nullptr;
}

inline QString message_of(const TalentPage& page) { return child<QLabel>(page, "talentMessage")->text(); }
inline QString message_kind(const TalentPage& page) {
    return child<QLabel>(page, "talentMessage")->property("kind").toString();
}

inline TalentTreeView* view_of(const TalentPage& page, int talent) {
    const hub::Talent* found = page.build()->talent_class->find_talent(talent);
    EXPECT_NE(found, nullptr) << talent;
    return page.tree_view(found ? found->tree : 0);
}

// A click on the centre of the talent's cell, as the player makes it.
inline void click_talent(const TalentPage& page, int talent, Qt::MouseButton button = Qt::LeftButton) {
    TalentTreeView* view = view_of(page, talent);
    const QRect cell = talent_cell_rect(*view, talent);
    ASSERT_FALSE(cell.isEmpty()) << talent;
    QTest::mouseClick(view, button, {}, cell.center());
}

inline void move_mouse(QWidget* view, const QPoint& at) {
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(view->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(view, &move);
}

inline void leave(QWidget* view) {
    QEvent left(QEvent::Leave);
    QApplication::sendEvent(view, &left);
}

inline void choose(QComboBox* picker, const QString& text) {
    const int item = picker->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    ASSERT_GE(item, 0) << text.toStdString();
    picker->setCurrentIndex(item);
}

inline QStringList items_of(const QComboBox* picker) {
    QStringList texts;
    for (int i = 0; i < picker->count(); ++i)
        texts.append(picker->itemText(i));
    return texts;
}

}  // namespace hubui::test
