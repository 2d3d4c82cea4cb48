// Corvane Hub: the program a player starts. Everything it does is in the window layer.

#include "ui/app/start_up.h"

int main(int argc, char** argv) { return hubui::run_corvane_hub(argc, argv); }
