#include "platform/host/ExecHost.h"

#include "platform/ChildProcess.h"
#include "platform/Log.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <utility>

extern char** environ;

namespace platform {
namespace {

constexpr std::string_view KnownMethods[] = {
    "GetAndroidMsg",
    "CustomReward",
    "onMediaIncentived",
    "onMediaExposure",
    "onMediaClosed",
    "onMediaClicked",
    "onIsMediaPrepared",
    "onInterstitialPreparedFailed",
    "onInterstitialPrepared",
    "onInterstitialExposure",
    "onInterstitialExposureFailed",
    "onInterstitialClosed",
    "onInterstitialClicked",
    "onBannerPreparedFailed",
    "onBannerPrepared",
    "onBannerExposure",
    "onBannerClosed",
    "onBannerClicked",
};

void Close(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// Why a line cannot be taken, or empty: control characters (a line break inside a key, an escape
// sequence for the log) and bytes that are not UTF-8 never reach the game.
std::string_view Malformed(std::string_view line) {
  for (std::size_t i = 0; i < line.size();) {
    const auto c = static_cast<unsigned char>(line[i]);
    if (c < 0x20 || c == 0x7f) return "it holds a control character";
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t length = 0;
    char32_t lowest = 0;
    if ((c & 0xe0) == 0xc0) {
      length = 2;
      lowest = 0x80;
    } else if ((c & 0xf0) == 0xe0) {
      length = 3;
      lowest = 0x800;
    } else if ((c & 0xf8) == 0xf0) {
      length = 4;
      lowest = 0x10000;
    } else {
      return "it is not UTF-8";
    }
    if (i + length > line.size()) return "it is not UTF-8";
    char32_t code = c & (0x7f >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(line[i + k]);
      if ((next & 0xc0) != 0x80) return "it is not UTF-8";
      code = (code << 6) | (next & 0x3f);
    }
    if (code < lowest || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return "it is not UTF-8";
    if (code >= 0x80 && code < 0xa0) return "it holds a control character";
    i += length;
  }
  return {};
}

}  // namespace

bool ExecHost::KnownMethod(std::string_view method) {
  return std::find(std::begin(KnownMethods), std::end(KnownMethods), method) != std::end(KnownMethods);
}

ExecHost::ExecHost(std::filesystem::path program, std::vector<std::string> arguments)
    : program(std::move(program)), arguments(std::move(arguments)) {
  partial.reserve(MaxLineBytes + 1);
}

ExecHost::~ExecHost() {
  Close(toHost);
  Close(fromHost);
  Reap(true);
}

bool ExecHost::Start(std::string& error) {
  const std::string path = program.string();
  if (path.empty()) {
    error = "no program named";
    return false;
  }
  // A host that goes away must not take the game with it: a write to its closed pipe returns
  // EPIPE instead of raising the signal.
  struct sigaction current {};
  if (::sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) ::signal(SIGPIPE, SIG_IGN);

  int input[2];   // the host's standard input
  int output[2];  // its standard output
  if (::pipe2(input, O_CLOEXEC) != 0) {
    error = std::string("cannot make a pipe: ") + std::strerror(errno);
    return false;
  }
  if (::pipe2(output, O_CLOEXEC) != 0) {
    error = std::string("cannot make a pipe: ") + std::strerror(errno);
    ::close(input[0]);
    ::close(input[1]);
    return false;
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  // Nothing else of the game's (the progress file, the log) reaches the host; stderr stays shared.
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  posix_spawnattr_t attributes;
  InitChildAttributes(attributes);

  // The program is a path run as it is: no shell, no search of PATH.
  std::string name = path;
  std::vector<char*> argv{name.data()};
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int failure = ::posix_spawn(&pid, name.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(input[0]);
  ::close(output[1]);
  if (failure != 0) {
    error = "cannot start " + Log::Printable(path) + ": " + std::strerror(failure);
    ::close(input[1]);
    ::close(output[0]);
    return false;
  }
  child = pid;
  toHost = input[1];
  fromHost = output[0];
  ::fcntl(toHost, F_SETFL, ::fcntl(toHost, F_GETFL) | O_NONBLOCK);
  ::fcntl(fromHost, F_SETFL, ::fcntl(fromHost, F_GETFL) | O_NONBLOCK);
  Log::Info("host: started {} (process {})", Log::Printable(path), pid);
  return true;
}

void ExecHost::Invoke(std::string_view message) {
  if (toHost < 0) return;
  // One message is one line: a line break inside one would be a second message.
  if (message.size() > MaxLineBytes || !Malformed(message).empty()) {
    Log::Warning("host: message \"{}\" not sent: too long or holds a control character", Log::Printable(message));
    return;
  }
  // Below PIPE_BUF a write to a pipe is whole or not at all, so a line is never cut in two.
  static_assert(MaxLineBytes + 1 <= PIPE_BUF);
  char line[MaxLineBytes + 1];
  std::memcpy(line, message.data(), message.size());
  line[message.size()] = '\n';
  const ssize_t written = ::write(toHost, line, message.size() + 1);
  if (written == static_cast<ssize_t>(message.size() + 1)) return;
  if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
    // The pipe is full: the host has stopped reading. Waiting for it would stop the game.
    Gone("it stopped reading its input");
    return;
  }
  const std::string why = std::string("its input is closed (") + std::strerror(errno) + ")";
  // A host that has ended may have answered before it went: those answers were earned.
  Read(pending);
  Gone(why);
}

void ExecHost::Poll(std::vector<HostCall>& calls) {
  if (!pending.empty()) {
    for (HostCall& call : pending) calls.push_back(std::move(call));
    pending.clear();
  }
  if (fromHost < 0) {
    if (child > 0) Reap(false);
    return;
  }
  Read(calls);
}

void ExecHost::Read(std::vector<HostCall>& calls) {
  if (fromHost < 0) return;
  std::size_t total = 0;
  while (total < MaxReadPerPoll) {
    const ssize_t got = ::read(fromHost, buffer.data(), buffer.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) return;
      Gone(std::string("its output cannot be read (") + std::strerror(errno) + ")");
      return;
    }
    if (got == 0) {
      // A last line without its line break still counts, as it would for any line reader.
      if (!overlong && !partial.empty()) Line(partial, calls);
      partial.clear();
      Gone("it closed its output");
      return;
    }
    total += static_cast<std::size_t>(got);
    const std::string_view chunk(buffer.data(), static_cast<std::size_t>(got));
    std::size_t from = 0;
    while (from < chunk.size()) {
      const std::size_t end = chunk.find('\n', from);
      const std::string_view piece = chunk.substr(from, end == std::string_view::npos ? end : end - from);
      if (!overlong) {
        if (partial.size() + piece.size() > MaxLineBytes + 1) {  // +1: a CR before the line break
          Log::Warning("host: a line longer than {} bytes skipped: \"{}\"", MaxLineBytes,
                       Log::Printable(partial + std::string(piece), 60));
          overlong = true;
          partial.clear();
        } else {
          partial.append(piece);
        }
      }
      if (end == std::string_view::npos) break;
      if (!overlong) Line(partial, calls);
      partial.clear();
      overlong = false;
      from = end + 1;
    }
  }
}

void ExecHost::Line(std::string_view line, std::vector<HostCall>& calls) {
  if (line.ends_with('\r')) line.remove_suffix(1);  // a host that writes CRLF
  if (line.size() > MaxLineBytes) {
    Log::Warning("host: a line longer than {} bytes skipped: \"{}\"", MaxLineBytes, Log::Printable(line, 60));
    return;
  }
  if (const std::string_view why = Malformed(line); !why.empty()) {
    Log::Warning("host: line \"{}\" skipped: {}", Log::Printable(line, 60), why);
    return;
  }
  const std::size_t space = line.find(' ');
  const std::string_view method = line.substr(0, space);
  if (!KnownMethod(method)) {
    Log::Warning("host: line \"{}\" skipped: no method {}", Log::Printable(line, 60), Log::Printable(method, 60));
    return;
  }
  const std::string_view argument = space == std::string_view::npos ? std::string_view{} : line.substr(space + 1);
  calls.push_back({std::string(method), std::string(argument)});
}

void ExecHost::Gone(std::string_view why) {
  if (toHost < 0 && fromHost < 0) return;  // said once already
  Log::Warning("host: {} is gone, {}; the game goes on without a host", Log::Printable(program.string()), why);
  Close(toHost);
  Close(fromHost);
  partial.clear();
  overlong = false;
  Reap(false);
}

void ExecHost::Reap(bool wait) {
  if (child <= 0) return;
  int status = 0;
  pid_t result = ::waitpid(child, &status, WNOHANG);
  if (result == 0 && wait) {
    // Its pipes are closed, so a well-behaved host ends now; one that does not is stopped.
    using namespace std::chrono_literals;
    for (int i = 0; i < 50 && result == 0; ++i) {
      std::this_thread::sleep_for(10ms);
      result = ::waitpid(child, &status, WNOHANG);
    }
    if (result == 0) {
      ::kill(child, SIGTERM);
      for (int i = 0; i < 50 && result == 0; ++i) {
        std::this_thread::sleep_for(10ms);
        result = ::waitpid(child, &status, WNOHANG);
      }
    }
    if (result == 0) {
      ::kill(child, SIGKILL);
      result = ::waitpid(child, &status, 0);
    }
  }
  if (result == child || (result < 0 && errno == ECHILD)) child = -1;
}

}  // namespace platform
