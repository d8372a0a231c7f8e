#pragma once

namespace app {

// The whole program behind main(): reads the command line, finds the folders, opens the
// progress store, runs the game and reports. Returns the exit code: 0 ok, 2 bad arguments,
// 1 anything else.
int RunProgram(int argc, char** argv);

}  // namespace app
