#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Engine;

// Opens a web address in the browser or store application. The address comes from data and is
// handed to another program, so only an absolute http or https address of printable ASCII is
// opened; anything else is refused with an error line.
//
// Each engine starts with the recording twin (headless runs, tests): it keeps the addresses it
// accepts and opens nothing. The program switches an engine that shows a window to the system
// opener, which starts xdg-open with the address as its one argument, never through a shell.
class OpenAddress {
 public:
  OpenAddress() = delete;

  // False when the address is refused, no engine runs, or the opener could not be started.
  static bool Open(std::string_view address);
  static bool Open(Engine& engine, std::string_view address);

  // Why the address would be refused; empty when it may be opened.
  static std::string_view Refusal(std::string_view address);

  // program is looked up on PATH unless it holds a slash. It runs on its own: the frame loop
  // never waits for it, and it is reaped once it has ended.
  static void UseSystemOpener(Engine& engine, std::string program = "xdg-open");
  static void UseRecorder(Engine& engine);

  // What the recording twin accepted, oldest first.
  static const std::vector<std::string>& Recorded(Engine& engine);
};

}  // namespace platform
