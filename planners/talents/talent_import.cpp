/*
 * Writes a talent plan as a short import text or as a plan table, and reads such a text back. The
 * text has five parts joined by ':': game tag, class token, title, points and a check value over
 * all that precedes it. A point takes two characters, the tree's digit and the talent's character
 * from the game's alphabet. read_import_text undoes this for one given class and game, and replays
 * the points through check_point_list before it accepts them.
 */
#include "planners/talents/talent_import.h"

#include <cstdio>
#include <utility>

#include "planners/plans/plan_fields.h"
#include "planners/talents/talent_build.h"
#include "planners/talents/talent_data.h"
#include "planners/talents/talent_texts.h"

namespace hub {

// Each byte is added to 31 times the value so far, kept to 16 bits: "ab" gives 97 * 31 + 98 =
// 3105. The cast makes bytes above 127 count alike whether char is signed or not.
unsigned import_check_value(const std::string& body) {
    unsigned value = 0;
    for (const char c : body)
        value = (value * 31u + static_cast<unsigned char>(c)) % 65536u;
    return value;
}

namespace {

// Padded with zeros because the reader demands exactly four characters: 3105 becomes "0c21". The
// digits are lower case and compared as text, so upper case does not match.
std::string check_hex(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "%04x", value & 0xffffu);
    return text;
}

std::string import_title(const std::string& title) {
    std::string cleaned = title.empty() ? "Plan" : title;
    for (char& c : cleaned) {
        // A ':' left in the title would split the text into more than five parts, and the reader
        // would refuse it.
        if (c == '\n' || c == ':' || c == '|') c = ' ';
    }
    return cleaned;
}

lw::Value table_of(lw::Entries entries) { return lw::value_from_table(std::move(entries)); }

}  // namespace

// A talent that is not in the class, or has no character in the alphabet, gives an empty string
// and not a partial text. The talent rules are not checked here.
std::string import_text(const TalentClass& talent_class, const TalentGame& game, const std::string& title,
                        const std::vector<int>& points) {
    std::string points_part;
    for (const int id : points) {
        const Talent* talent = talent_class.find_talent(id);
        if (!talent || talent->index >= static_cast<int>(game.alphabet.size())) return {};
        // With an alphabet that starts "abc", the third talent of the first tree is written as
        // "1c".
        points_part += static_cast<char>('1' + talent->tree);
        points_part += game.alphabet[static_cast<std::size_t>(talent->index)];
    }
    const std::string body = game.tag + ":" + talent_class.token + ":" + import_title(title) + ":" + points_part;
    return body + ":" + check_hex(import_check_value(body));
}

// Joins character, realm and stamp, with "any" for an empty realm. The stamp loses all but ASCII
// letters, digits, '-', '.' and '_', so "a b:c" becomes "abc", and stops at 24 kept characters. If
// nothing is left it becomes "0", so the id does not end in a bare dash.
std::string spec_plan_id(const PlanHeader& header) {
    const std::string realm = header.realm.empty() ? "any" : plan_id_slug(header.realm, 14);
    std::string stamp;
    for (const char c : header.stamp) {
        if (stamp.size() >= 24) break;
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '.' || c == '_';
        if (kept) stamp += c;
    }
    if (stamp.empty()) stamp = "0";
    return "spec-" + plan_id_slug(header.character, 14) + "-" + realm + "-" + stamp;
}

lw::Value talent_plan_table(const TalentClass& talent_class, const std::vector<int>& points, const PlanHeader& header) {
    lw::Entries steps;
    for (std::size_t i = 0; i < points.size(); ++i) {
        lw::Entries target;
        target.emplace_back(lw::Value("kind"), lw::Value("talent"));
        target.emplace_back(lw::Value("id"), lw::Value(points[i]));
        lw::Entries step;
        step.emplace_back(lw::Value("target"), table_of(std::move(target)));
        // Step keys start at 1 and follow the spending order.
        steps.emplace_back(lw::Value(static_cast<int>(i + 1)), table_of(std::move(step)));
    }
    // The common fields with the talent plan's own id, which keeps the whole stamp.
    const CharacterKey key{talent_class.game == 1 ? 1 : 0, header.character, header.realm};
    lw::Value plan = plan_common_fields(key, "spec", header.title, header.stamp);
    lw::Table& fields = *plan.as_table();
    lw::table_set(fields, lw::Value("id"), lw::Value(spec_plan_id(header)));
    lw::table_set(fields, lw::Value("home"), lw::Value("classspec"));
    lw::table_set(fields, lw::Value("class"), lw::Value(talent_class.token));
    lw::table_set(fields, lw::Value("steps"), table_of(std::move(steps)));
    return plan;
}

std::string flavor_name(int game) { return game == 1 ? "WoW Forever" : "Classic"; }

// The first mismatch decides the message. ok, points and title are filled in only at the very end,
// so a refused text hands back no partial plan.
ImportRead read_import_text(const TalentClass& talent_class, const TalentGame& game, const std::string& text) {
    ImportRead read;
    auto refuse = [&](const std::string& why) {
        read.message = why + " Nothing was changed.";
        return read;
    };
    const std::vector<std::string> parts = split_talent_line(text, ':');
    if (parts.size() != 5 || parts[4].size() != 4) return refuse("That is not a talent import text.");
    if (parts[0] != game.tag)
        return refuse("That import text is for another game version than " + flavor_name(talent_class.game) + ".");
    if (parts[1] != talent_class.token)
        return refuse("That import text is for another class than " + talent_class.name + ".");
    // Only titles import_text writes: it makes an empty one "Plan" and blanks line breaks and bars.
    const std::string& title = parts[2];
    if (title.empty() || title.find_first_of("\n|") != std::string::npos)
        return refuse("That import text's title is not one Corvane Hub writes.");
    const std::string& points = parts[3];
    // Must come before the loop below, which reads two characters at a time.
    if (points.size() % 2 != 0) return refuse("That import text's points are cut short.");
    if (points.size() / 2 > static_cast<std::size_t>(game.points)) {
        return refuse("That import text has more than " + std::to_string(game.points) + " points.");
    }
    // Cuts off the last ':' and the four check characters, which leaves the same body import_text
    // made its value from. The part sizes tested above guarantee that the text is long enough.
    const std::string body = text.substr(0, text.size() - 5);
    if (check_hex(import_check_value(body)) != parts[4]) {
        return refuse("That import text's check value does not match: it was changed or cut short.");
    }
    std::vector<int> ids;
    for (std::size_t i = 0; i < points.size(); i += 2) {
        const int tree = points[i] - '1';
        const std::size_t index = game.alphabet.find(points[i + 1]);
        // A character below '1' gives a negative tree, and one outside the alphabet gives npos.
        // Both are ruled out before the tree's talents are indexed.
        const bool known = tree >= 0 && tree < static_cast<int>(talent_class.trees.size()) &&
                           index != std::string::npos && index < talent_class.trees[tree].talents.size();
        if (!known) return refuse("That import text names a talent " + talent_class.name + " does not have.");
        ids.push_back(talent_class.trees[tree].talents[index]);
    }
    // Points taken in order as a character levels: every rank, gate and arrow must hold.
    const TalentOutcome rules = check_point_list(talent_class, game, ids);
    if (rules.code != 0) {
        // This build has no points spent; it only gives talent_refusal_text the class and game to
        // word the refusal with.
        const TalentBuild build(&talent_class, game);
        return refuse("That import text's points break the talent rules: " + talent_refusal_text(build, rules));
    }
    read.ok = true;
    read.points = std::move(ids);
    read.title = title;
    return read;
}

}  // namespace hub
