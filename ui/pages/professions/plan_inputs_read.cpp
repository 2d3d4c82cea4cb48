/*
 * Runs the one or two reads a request asks for, one after the other on the calling thread, and
 * returns their results together with the request's keys, by which the caller can tell what they
 * belong to.
 */
#include "ui/pages/professions/plan_inputs_read.h"

#include "planners/professions/inputs/planner_character.h"
#include "planners/professions/inputs/planner_price_lookup.h"

namespace hubui::prof {

PlanInputsRead read_plan_inputs(lw::IFileSystem& fs, const PlanInputsRequest& request) {
    PlanInputsRead read;
    read.price_key = request.price_key;
    read.planner_key = request.planner_key;
    // A part not asked for stays an empty optional.
    if (request.want_prices) {
        read.prices = hub::planner_prices(fs, request.data_folder, request.auction_inputs, request.game,
                                          request.faction, request.now);
    }
    if (request.want_character)
        read.character = hub::read_planner_character(fs, request.flavour, request.character, request.profession);
    return read;
}

}  // namespace hubui::prof
