#pragma once

#include "platform/host/Host.h"

#include <sys/types.h>

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// An external program as the host, for anyone who embeds the game. It is started without a
// shell; each message goes to its standard input as one line, and each line it writes is a
// call: a method name, a space and the text argument ("GetAndroidMsg RewardBoostBtn").
// Its lines are outside input: too long, not valid UTF-8, holding control characters or naming
// an unknown method, they are logged and skipped. Nothing here ever blocks the game: a host
// that closes its pipes, dies or stops reading is logged once and then treated as absent.
class ExecHost : public HostBackend {
 public:
  static constexpr std::size_t MaxLineBytes = 512;          // without the line break
  static constexpr std::size_t MaxReadPerPoll = 64 * 1024;  // a flood is spread over frames

  // `arguments` follow the program's own name in its argv (the command line gives none).
  explicit ExecHost(std::filesystem::path program, std::vector<std::string> arguments = {});
  ~ExecHost() override;
  ExecHost(const ExecHost&) = delete;
  ExecHost& operator=(const ExecHost&) = delete;

  bool Start(std::string& error) override;
  void Invoke(std::string_view message) override;
  void Poll(std::vector<HostCall>& calls) override;

  // False once the host is gone (closed its pipes, died or stopped reading).
  bool Connected() const { return toHost >= 0; }
  // The program's process while it is not reaped yet, else -1.
  pid_t ProcessId() const { return child; }

  // The methods a host may call: the receiver's two and the advertising relay's callbacks.
  static bool KnownMethod(std::string_view method);

 private:
  void Read(std::vector<HostCall>& calls);
  void Line(std::string_view line, std::vector<HostCall>& calls);
  void Gone(std::string_view why);
  void Reap(bool wait);

  std::filesystem::path program;
  std::vector<std::string> arguments;
  pid_t child = -1;
  int toHost = -1;
  int fromHost = -1;
  std::vector<HostCall> pending;  // read while a failed write found the host gone
  std::string partial;            // the line being read
  bool overlong = false;          // the line being read is too long and is skipped to its end
  std::array<char, 4096> buffer{};
};

}  // namespace platform
