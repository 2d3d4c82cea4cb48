#pragma once

// What the installer asks of a game's folders before it changes them: may it write there, which
// folders are the suite's data, and what the "Duskmoor" folder beside the suite is.

namespace lw {

enum DuskmoorState : int {
    duskmoor_unknown = 0,
    duskmoor_real = 1,      // a real add-on, or anything else of that name that is no stand-in
    duskmoor_stand_in = 2,  // the small stand-in an earlier release left
    duskmoor_absent = 3,
};

// Creates and removes "<folder>/.lanternway-write-test-<pid>"; true when it could be created. It
// never asks for more rights than the program has.
bool can_write_folder(const char* folder);

// Lanternway_Data or CorvaneSuite_Data, ignoring ASCII case: the suite's saved data, never moved.
bool is_data_folder(const char* name);

// The state of "<flavour folder>/Interface/AddOns/Duskmoor".
int duskmoor_state(const char* flavour_folder);

}  // namespace lw
