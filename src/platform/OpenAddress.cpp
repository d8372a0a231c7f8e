/*
 * Checks a web address and then either records it or starts another program with it, depending on
 * the engine's OpenerState. Both forms of Open end in the one that takes an engine, where Refusal
 * runs before the state is touched, so a refused address is neither recorded nor passed on.
 * Started programs are remembered by pid, and Reap collects the ended ones before the next start
 * and when the state is destroyed.
 */
#include "platform/OpenAddress.h"

#include "platform/ChildProcess.h"
#include "platform/Engine.h"
#include "platform/Log.h"

#include <fmt/format.h>
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <utility>

// Has to be declared at global scope: inside the namespace it would name a different variable.
extern char** environ;

namespace platform {
namespace {

// Per engine, so a test world never sees the requests or the opener of another.
struct OpenerState {
  bool useSystem = false;
  std::string program = "xdg-open";
  std::vector<std::string> recorded;
  std::vector<pid_t> running;  // started openers not yet reaped

  OpenerState() = default;
  // A copy would hold the same pids, and both would wait for the same children.
  OpenerState(const OpenerState&) = delete;
  OpenerState& operator=(const OpenerState&) = delete;
  ~OpenerState() { Reap(); }

  // Never blocks: an opener still running is looked at again next time.
  void Reap() {
    std::erase_if(running, [](pid_t pid) {
      int status = 0;
      const pid_t result = ::waitpid(pid, &status, WNOHANG);
      // waitpid returns 0 while the child runs, which keeps the pid. ECHILD means there is no such
      // child to wait for, so the pid is dropped instead of being asked about forever.
      return result == pid || (result < 0 && errno == ECHILD);
    });
  }
};

// Only text is lowered, so prefix must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

// True means only that the child was started; its exit status is discarded in Reap.
bool Spawn(OpenerState& state, const std::string& address) {
  // argv needs writable characters, hence the local copy of the name.
  std::string program = state.program;
  char* argv[] = {program.data(), const_cast<char*>(address.c_str()), nullptr};

  posix_spawnattr_t attributes;
  InitChildAttributes(attributes);

  pid_t pid = 0;
  const int error = ::posix_spawnp(&pid, program.c_str(), nullptr, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  // posix_spawnp returns the error number itself, so errno is not consulted.
  if (error != 0) {
    Log::Error("OpenAddress: could not start {}: {}", Log::Printable(program), std::strerror(error));
    return false;
  }
  state.running.push_back(pid);
  return true;
}

}  // namespace

// The reasons are string literals, so the returned view stays valid after the call.
std::string_view OpenAddress::Refusal(std::string_view address) {
  if (address.empty()) return "the address is empty";
  for (const char ch : address) {
    const auto c = static_cast<unsigned char>(ch);
    if (c <= 0x20 || c == 0x7f) return "the address holds whitespace or a control character";
    if (c >= 0x80) return "the address holds a character outside ASCII (percent-encode it)";
  }
  std::size_t afterScheme = 0;
  if (StartsWithNoCase(address, "https://"))
    afterScheme = 8;
  else if (StartsWithNoCase(address, "http://"))
    afterScheme = 7;
  else
    return "only absolute http and https addresses are opened";
  // Without a path, query or fragment hostEnd is npos, and substr then takes everything up to the
  // end.
  const std::size_t hostEnd = address.find_first_of("/?#", afterScheme);
  const std::string_view authority = address.substr(afterScheme, hostEnd - afterScheme);
  if (authority.empty() || authority.back() == '@') return "the address names no host";
  return {};
}

bool OpenAddress::Open(std::string_view address) {
  Engine* engine = Engine::Current();
  if (!engine) {
    Log::Error("OpenAddress: no engine runs; \"{}\" not opened", Log::Printable(address));
    return false;
  }
  return Open(*engine, address);
}

bool OpenAddress::Open(Engine& engine, std::string_view address) {
  if (const std::string_view why = Refusal(address); !why.empty()) {
    Log::Error("OpenAddress: refused \"{}\": {}", Log::Printable(address), why);
    return false;
  }
  OpenerState& state = engine.State<OpenerState>();
  if (!state.useSystem) {
    state.recorded.emplace_back(address);
    // Can be logged without Printable, since Refusal has already ruled out control and non-ASCII
    // bytes.
    Log::Info("OpenAddress: would open {}", address);
    return true;
  }
  state.Reap();
  return Spawn(state, std::string(address));
}

void OpenAddress::UseSystemOpener(Engine& engine, std::string program) {
  OpenerState& state = engine.State<OpenerState>();
  state.useSystem = true;
  state.program = std::move(program);
}

// Leaves the recorded addresses, the program name and the pids of started openers as they are.
void OpenAddress::UseRecorder(Engine& engine) { engine.State<OpenerState>().useSystem = false; }

const std::vector<std::string>& OpenAddress::Recorded(Engine& engine) { return engine.State<OpenerState>().recorded; }

}  // namespace platform
