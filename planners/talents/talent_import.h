#pragma once

// A talent plan leaves the program as the game's import text (copied by the user) and as the
// plan table sent into the plans add-on.

#include <string>
#include <vector>

#include "core/value/value.h"
#include "planners/talents/talent_data.h"

namespace hub {

struct PlanHeader {
    std::string character;
    std::string realm;
    std::string title;
    std::string stamp;
};

// Empty when a point is not a talent of the class.
std::string import_text(const TalentClass& talent_class, const TalentGame& game, const std::string& title,
                        const std::vector<int>& points);
// The 16-bit check value that ends an import text, over the bytes before its last colon.
unsigned import_check_value(const std::string& body);
std::string spec_plan_id(const PlanHeader& header);
lw::Value talent_plan_table(const TalentClass& talent_class, const std::vector<int>& points, const PlanHeader& header);
std::string flavor_name(int game);

// A pasted import text, read back only when every part of it holds: the game and class, a title as
// import_text writes one, points that follow the talent rules in their order, and the check.
struct ImportRead {
    bool ok = false;
    std::string title;
    std::vector<int> points;
    std::string message;
};
ImportRead read_import_text(const TalentClass& talent_class, const TalentGame& game, const std::string& text);

}  // namespace hub
