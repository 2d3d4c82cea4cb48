/*
 * Turns '|'-separated lines into talent classes and looks things up in them. parse_talent_data
 * walks the lines once and remembers the current game, class and build, so a line belongs to the
 * nearest parent above it. A game must come before its classes, a tree before its talents, and
 * talents before the arrows, gates, groups and build points that name them. The first bad line
 * ends the parse through talent_data_error, and checks that need the whole text run after the
 * loop.
 */
#include "planners/talents/talent_data.h"

#include <algorithm>

namespace hub {

// The pointer leads into the talents vector, so it holds only until that vector grows or the class
// is moved or destroyed.
const Talent* TalentClass::find_talent(int id) const {
    for (const Talent& talent : talents) {
        if (talent.id == id) return &talent;
    }
    return nullptr;
}

const ReadyBuild* TalentClass::find_build(const std::string& id) const {
    for (const ReadyBuild& build : builds) {
        if (build.id == id) return &build;
    }
    return nullptr;
}

// The pointers lead into classes and hold only while that vector is unchanged. The stable sort
// keeps classes with equal names in line order.
std::vector<const TalentClass*> TalentData::classes_of(int game) const {
    std::vector<const TalentClass*> found;
    for (const TalentClass& talent_class : classes) {
        if (talent_class.game == game) found.push_back(&talent_class);
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const TalentClass* a, const TalentClass* b) { return a->name < b->name; });
    return found;
}

const TalentClass* TalentData::find_class(int game, const std::string& token) const {
    for (const TalentClass& talent_class : classes) {
        if (talent_class.game == game && talent_class.token == token) return &talent_class;
    }
    return nullptr;
}

bool TalentData::has_game(int game) const {
    // The range is tested before games is indexed, so an index outside it gives false.
    if (!ok || game < 0 || game >= static_cast<int>(games.size()) || !games[game].present) return false;
    return std::any_of(classes.begin(), classes.end(), [&](const TalentClass& c) { return c.game == game; });
}

std::string no_talent_data_text(int game) {
    return std::string("No talent data for ") + (game == 1 ? "WoW Forever" : "Classic") + " in this build.";
}

// Empty fields are kept, so there is one field more than there are separators: "a||b" gives three
// and an empty text gives one. parse_talent_data relies on this when it reads f[0] of a blank
// line.
std::vector<std::string> split_talent_line(const std::string& text, char separator) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string::npos) {
            fields.push_back(text.substr(start));
            return fields;
        }
        fields.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

bool parse_talent_number(const std::string& text, int& value) {
    // Nine digits reach at most 999999999, which fits a 32-bit int, so the sum below cannot
    // overflow. value is left untouched on failure.
    if (text.empty() || text.size() > 9) return false;
    int result = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        result = result * 10 + (c - '0');
    }
    value = result;
    return true;
}

// Ids are parted by exactly one space: a doubled, leading or trailing space makes an empty field,
// which is refused. An empty text is a valid empty list. After a failure ids still holds the
// numbers read before the bad one.
bool parse_id_list(const std::string& text, std::vector<int>& ids) {
    ids.clear();
    if (text.empty()) return true;
    for (const std::string& field : split_talent_line(text, ' ')) {
        int id = 0;
        if (!parse_talent_number(field, id)) return false;
        ids.push_back(id);
    }
    return true;
}

// Changes the caller's data and returns a copy of it. The classes are dropped so that no half-read
// class is left, while games keeps what was read. The index counts from 0 and the message from 1.
TalentData talent_data_error(TalentData& data, std::size_t line_index, const std::string& message) {
    data.ok = false;
    data.classes.clear();
    data.error = "talent data line " + std::to_string(line_index + 1) + ": " + message;
    return data;
}

namespace {

// Reads the fields from..to, both included, into the same positions of values, so v[3] belongs to
// f[3]. The caller must have checked the field count first.
bool numbers(const std::vector<std::string>& fields, std::size_t from, std::size_t to, int* values) {
    for (std::size_t i = from; i <= to; ++i) {
        if (!parse_talent_number(fields[i], values[i])) return false;
    }
    return true;
}

// The result is the position in TalentData::games; -1 makes the game line fail.
int game_index_of(const std::string& key) {
    if (key == "era") return 0;
    if (key == "forever") return 1;
    return -1;
}

Talent* find_talent_in(TalentClass& talent_class, int id) {
    for (Talent& talent : talent_class.talents) {
        if (talent.id == id) return &talent;
    }
    return nullptr;
}

bool has_talent(const TalentClass& talent_class, const std::vector<int>& ids) {
    return std::all_of(ids.begin(), ids.end(), [&](int id) { return talent_class.find_talent(id) != nullptr; });
}

}  // namespace

TalentData parse_talent_data(const std::vector<std::string>& lines) {
    TalentData data;
    int game = -1;
    // current and build point into vectors that may move their elements when they grow. They are
    // therefore set again after each push_back, and a new game or class clears build.
    TalentClass* current = nullptr;
    ReadyBuild* build = nullptr;
    // True only right after a "b" line, which forces the next line to be its "bp" line.
    bool after_build_line = false;

    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::vector<std::string> f = split_talent_line(lines[i], '|');
        const std::string& kind = f[0];
        const std::size_t n = f.size();
        int v[10] = {};
        auto fail = [&](const std::string& message) { return talent_data_error(data, i, message); };

        if (after_build_line && kind != "bp") return fail("a build has no points");
        if (kind == "game") {
            // The field count is tested first, because f[1] does not exist on a shorter line.
            const int index = n == 7 ? game_index_of(f[1]) : -1;
            if (index < 0) return fail("not a game line");
            TalentGame& record = data.games[index];
            if (record.present) return fail("the game is there twice");
            record.present = true;
            record.tag = f[2];
            record.alphabet = f[6];
            // One point a level is the limit, both ends included: levels 10 to 60 allow at most 51
            // points. numbers must run before the v comparisons, as it fills v.
            if (record.tag.empty() || record.alphabet.empty() || !numbers(f, 3, 5, v) || v[3] < 1 || v[4] < v[3] ||
                v[5] < 1 || v[5] > v[4] - v[3] + 1) {
                return fail("the game's levels and points do not add up");
            }
            record.first_level = v[3];
            record.max_level = v[4];
            record.points = v[5];
            game = index;
            current = nullptr;
            build = nullptr;
            after_build_line = false;
            continue;
        }
        if (game < 0) return fail("a line before the first game");
        if (kind == "class") {
            if (n != 4 || f[1].empty() || f[2].empty() || !numbers(f, 3, 3, v) || v[3] < 1 || v[3] > 12) {
                return fail("not a class line");
            }
            // Only the current game is searched, so both games may have a class with the same
            // token.
            if (data.find_class(game, f[1])) return fail("the class is there twice");
            TalentClass added;
            added.game = game;
            added.token = f[1];
            added.name = f[2];
            added.rows = v[3];
            data.classes.push_back(std::move(added));
            current = &data.classes.back();
            build = nullptr;
            after_build_line = false;
            continue;
        }
        if (!current) return fail("a line before the first class");
        TalentClass& c = *current;
        const int tree_count = static_cast<int>(c.trees.size());

        if (kind == "tree") {
            // Trees are numbered from 1 without gaps: after one tree only number 2 is accepted,
            // and nothing above 3.
            if (n != 3 || !numbers(f, 1, 1, v) || v[1] != tree_count + 1 || v[1] > 3 || f[2].empty()) {
                return fail("not a tree line");
            }
            c.trees.push_back(TalentTree{f[2], {}});
        } else if (kind == "t") {
            if (n != 10 || !numbers(f, 1, 7, v) || f[8].empty()) return fail("not a talent line");
            const int id = v[1], tree = v[2], row = v[3], column = v[4], max_rank = v[5];
            // A talent may only join the tree opened last. Tree numbers start at 1 in the text,
            // while rows and columns start at 0, so columns run from 0 to 3.
            if (id < 1 || tree < 1 || tree != tree_count || row >= c.rows || column > 3 || max_rank < 1 ||
                max_rank > 9) {
                return fail("a talent outside its tree's grid");
            }
            if (c.find_talent(id)) return fail("the talent is there twice");
            TalentTree& home = c.trees[tree - 1];
            const std::size_t index = home.talents.size();
            // The position in the tree picks the talent's letter in the import text, so a tree may
            // not hold more talents than the alphabet has characters.
            if (index >= data.games[game].alphabet.size()) {
                return fail("more talents in a tree than the import text has letters");
            }
            for (const int other : home.talents) {
                // Each id in home.talents was added together with its talent, so this lookup finds
                // one.
                const Talent* placed = c.find_talent(other);
                if (placed->row == row && placed->column == column) return fail("two talents on one square");
            }
            home.talents.push_back(id);
            Talent talent;
            talent.id = id;
            // Stored from 0, so it indexes trees directly; the text counts from 1.
            talent.tree = tree - 1;
            talent.row = row;
            talent.column = column;
            talent.max_rank = max_rank;
            talent.icon = v[6];
            talent.spell = v[7];
            talent.index = static_cast<int>(index);
            talent.name = f[8];
            talent.text = f[9];
            c.talents.push_back(std::move(talent));
        } else if (kind == "p") {
            if (n != 4 || !numbers(f, 1, 3, v)) return fail("not an arrow line");
            Talent* target = find_talent_in(c, v[1]);
            const Talent* required = c.find_talent(v[2]);
            // The arrow is stored on the first talent and asks for v[3] ranks in the second.
            // Asking for more than that talent's full rank is refused, since it could never be
            // met.
            if (!target || !required || target->tree != required->tree || v[3] < 1 || v[3] > required->max_rank) {
                return fail("an arrow between talents that are not in one tree");
            }
            target->arrows.push_back(TalentArrow{v[2], v[3]});
        } else if (kind == "g") {
            if (n != 4 || !numbers(f, 1, 3, v) || v[3] < 1) return fail("not a gate line");
            Talent* target = find_talent_in(c, v[1]);
            if (!target) return fail("a gate on a talent that is not in the class");
            // The group is not checked yet, because its "m" line may come later; the checks after
            // the loop do that.
            target->gates.push_back(TalentGate{v[2], v[3]});
        } else if (kind == "m") {
            std::vector<int> ids;
            if (n != 3 || !numbers(f, 1, 1, v) || !parse_id_list(f[2], ids) || c.groups.count(v[1])) {
                return fail("not a group line");
            }
            if (!has_talent(c, ids)) return fail("a group names a talent that is not in the class");
            c.groups.emplace(v[1], std::move(ids));
        } else if (kind == "b") {
            if (n != 8 || f[1].empty() || !numbers(f, 2, 4, v) || v[2] < 1 || v[2] > 3 || f[5].empty() ||
                f[7].empty()) {
                return fail("not a build line");
            }
            if (c.find_build(f[1])) return fail("the build is there twice");
            ReadyBuild added;
            added.id = f[1];
            // Trees 1 to 3 of the text become 0 to 2, and any number but 0 turns the two flags
            // below on.
            added.main_tree = v[2] - 1;
            added.ordered = v[3] != 0;
            added.level60 = v[4] != 0;
            added.title = f[5];
            added.description = f[6];
            added.import_text = f[7];
            c.builds.push_back(std::move(added));
            build = &c.builds.back();
            after_build_line = true;
            // Skips the reset at the end of the loop, so the flag is still set for the next line.
            continue;
        } else if (kind == "bp") {
            std::vector<int> ids;
            // The flag is cleared after this line, so a second "bp" line for the same build is
            // refused.
            if (n != 2 || !build || !after_build_line || !parse_id_list(f[1], ids) || ids.empty()) {
                return fail("not a build's points");
            }
            // Only the ids are checked here. Ranks, gates, arrows and the number of points are
            // tested when TalentBuild::load_build replays the list.
            if (!has_talent(c, ids)) return fail("a build names a talent that is not in the class");
            build->points = std::move(ids);
        } else if (kind == "x") {
            // The class token is repeated on the line, so one that stands under the wrong class is
            // caught.
            if (n != 4 || f[1] != c.token) return fail("not a left-out build line");
            c.left_out.push_back(LeftOutBuild{f[2], f[3]});
        } else {
            return fail("a line of a kind this Hub does not know: " + kind);
        }
        after_build_line = false;
    }

    const std::size_t end = lines.size();
    // The loop notices a missing "bp" line only when another line follows, so a build on the last
    // line is caught here. These closing errors name the line after the last one.
    if (after_build_line) return talent_data_error(data, end, "a build has no points");
    // This build ships Classic Era talents only; a text without them is refused, and a game
    // version without a game line is simply absent (the planner says so where it is asked for).
    if (!data.games[0].present) return talent_data_error(data, end, "Classic or WoW Forever is missing");
    for (const TalentClass& c : data.classes) {
        // TalentBuild::tree_points_text prints exactly three trees.
        if (c.trees.size() != 3) return talent_data_error(data, end, c.name + " does not have three trees");
        for (const Talent& talent : c.talents) {
            for (const TalentGate& gate : talent.gates) {
                // A missing group would count as 0 points in check_point, and its gate could never
                // open.
                if (!c.groups.count(gate.group)) {
                    return talent_data_error(data, end, talent.name + " counts points in a group that is not there");
                }
            }
        }
    }
    // ok is set only here, once every check has passed; until then has_game answers false.
    data.ok = true;
    data.error.clear();
    return data;
}

}  // namespace hub
