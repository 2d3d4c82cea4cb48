// The helper's own code for the end-to-end tests: the periods come from
// CORVANE_TEST_HELPER_PERIODS ("first,period,tolerable delay,after a game" in milliseconds), and
// CORVANE_TEST_PROC names a folder that holds links to the test's own game processes, so that
// the helper sees those and nothing else that runs on the machine.

#include <cstdio>
#include <cstdlib>

#include "helper/run/helper_run.h"

int main(int argc, char** argv) {
    helper::HelperSetup setup = helper::helper_setup_from_environment();
    if (const char* periods = std::getenv("CORVANE_TEST_HELPER_PERIODS")) {
        helper::HelperPeriods& p = setup.periods;
        if (std::sscanf(periods, "%d,%d,%d,%d", &p.first_check_ms, &p.check_period_ms, &p.tolerable_delay_ms,
                        &p.after_game_ms) != 4)
            return 100;
    }
    if (const char* proc = std::getenv("CORVANE_TEST_PROC")) setup.roots.proc = proc;
    return helper::helper_main(argc, argv, setup);
}
