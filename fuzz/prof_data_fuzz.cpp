// Reads any bytes as a profession data text. A refusal must be one of the reader's sentences; a
// text that reads must give numbers the planner can work with and every offered profession, and
// its value printed and read again must give the same records (or the same refusal).

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/luatext/lua_printer.h"
#include "core/luatext/lua_reader.h"
#include "planners/professions/data/prof_data_reader.h"

namespace {

// The abort is what makes a broken rule count as a crash, so that the fuzzer keeps the input that
// caused it.
[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "profession data check failed: %s\n", what);
    std::abort();
}

// substr cuts the count to what the text holds, so a text shorter than the head compares unequal
// instead of reading past its end.
bool starts_with(std::string_view text, std::string_view head) { return text.substr(0, head.size()) == head; }

bool known_refusal(const std::string& error) {
    static const char* const sentences[] = {
        "The profession data has no table of professions.",
        "The profession data is of a format this Corvane Hub does not read.",
        "The profession data does not say which game it is for.",
        "The profession data has no planner numbers.",
        "The profession data has no professions.",
        "The profession data names no professions.",
    };
    for (const char* sentence : sentences)
        if (error == sentence) return true;
    constexpr std::string_view nothing_for = "The profession data has nothing for ";
    // The first head is 39 characters long, so a size above 40 asks for at least two characters of
    // detail after it. The second form needs at least one character after its head and must end in
    // a full stop.
    return (starts_with(error, "The profession data is not plain data: ") && error.size() > 40) ||
           (starts_with(error, nothing_for) && error.size() > nothing_for.size() && error.back() == '.');
}

void check_usable(const hub::ProfData& data) {
    if (data.game != "era" && data.game != "forever") fail("game");
    const hub::PlannerNumbers& n = data.engine;
    // Written as !(x > 0) rather than x <= 0 so that NaN fails too, because every ordered
    // comparison with NaN is false.
    if (n.maxSegment < 1 || !(n.reliability > 0) || !(n.secondsPerCraft > 0) || n.catchesPerPoint.empty())
        fail("planner numbers not usable");
    for (const double x : {n.secondsPerNode, n.secondsPerCraft, n.secondsPerCatch, n.copperPerSecond, n.ownGatherWeight,
                           n.reliability, n.scoreCheapest, n.scoreFastest}) {
        // An infinite reliability or secondsPerCraft passes the test for being above zero and is
        // caught only here.
        if (!std::isfinite(x)) fail("a planner number is not finite");
    }
    // Negative, zero and large skills are asked for as well, since the lookup has to give a finite
    // number whatever skill it is handed.
    for (const int skill : {-1000, 0, 1, 150, 300, 1000})
        if (!std::isfinite(n.catches_per_point(skill))) fail("catches per point");
    if (data.order.empty()) fail("nothing offered");
    for (const std::string& name : data.order) {
        // Each name in the order must resolve to a profession with at least one rank; the null
        // test comes first, so the ranks are read only through a valid pointer.
        const hub::Profession* profession = data.find_profession(name);
        if (profession == nullptr || profession->ranks.empty()) fail("an offered profession is missing");
        if (profession->kind != "crafting" && profession->kind != "gathering" && profession->kind != "fishing")
            fail("an offered profession of no known kind");
    }
    for (const auto& [id, item] : data.items) {
        for (const hub::FarmZone& zone : item.farm)
            if (!std::isfinite(zone.perKill)) fail("perKill");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const hub::ProfDataResult first = hub::read_profession_data(text);
    // The two sides are equal when both data and an error are present or when both are absent, and
    // either case fails. Data with an empty error gives true == false and passes.
    if (first.data.has_value() == !first.error.empty()) fail("exactly one of data and error");
    if (first.data) {
        check_usable(*first.data);
    } else if (!known_refusal(first.error)) {
        fail("a refusal that is not one of the reader's sentences");
    }

    // The text is parsed a second time, under the profession text limits, to get assignments that
    // can be printed and to cross-check the outcome above: where this parse fails, the reader must
    // have refused with its plain data sentence.
    const lw::LuaParseResult parsed = lw::parse_lua_text(text, hub::profession_text_limits);
    if (!parsed.ok()) {
        if (first.data || !starts_with(first.error, "The profession data is not plain data: "))
            fail("parse failure not reported as such");
        return 0;
    }
    std::string printed;
    for (const lw::LuaAssignment& assignment : parsed.assignments) {
        printed += lw::print_assignment(assignment.name, assignment.value);
        printed += '\n';
    }
    const hub::ProfDataResult second = hub::read_profession_data(printed);
    // Errors are compared first: when the first reading gave data its error is empty, so past this
    // line the second error is empty too, and the comparison below rests on the reader giving data
    // in that case.
    if (second.error != first.error) fail("the printed text reads to another outcome");
    if (first.data && !(*second.data == *first.data)) fail("the printed text reads to other records");
    return 0;
}
