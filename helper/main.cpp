// Corvane Hub Helper: started at login, it waits for World of Warcraft and starts Corvane Hub in
// background mode for each game session.

#include "helper/run/helper_run.h"

int main(int argc, char** argv) { return helper::helper_main(argc, argv, helper::helper_setup_from_environment()); }
