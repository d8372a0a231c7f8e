#pragma once

// The real program, run as a separate process with its own temporary user folders.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

inline std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// One run of the program. Its stdout and stderr go to files, so nothing can block on a pipe;
// a process still running when the object dies is killed and reaped.
class ProgramProcess {
 public:
  // launcher: a program that starts the game (xvfb-run and its options), or nothing;
  // environment: NAME=value settings for the child on top of the folders below.
  ProgramProcess(const fs::path& home, const std::vector<std::string>& args, const std::string& name,
                 const std::vector<std::string>& launcher = {}, const std::vector<std::string>& environment = {})
      : out(home / (name + ".out")), err(home / (name + ".err")) {
    std::vector<std::string> argv = launcher;
    argv.push_back(OREWORKS_BINARY);
    argv.insert(argv.end(), args.begin(), args.end());
    pid = fork();
    if (pid == 0) {
      // The user's real folders are never touched: every folder the program may use is ours.
      setenv("HOME", home.c_str(), 1);
      setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
      setenv("XDG_STATE_HOME", (home / "state").c_str(), 1);
      setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
      // No window either: these runs never reach for the developer's display.
      unsetenv("DISPLAY");
      unsetenv("WAYLAND_DISPLAY");
      for (const std::string& setting : environment) {
        const auto eq = setting.find('=');
        setenv(setting.substr(0, eq).c_str(), setting.substr(eq + 1).c_str(), 1);
      }
      const int in = open("/dev/null", O_RDONLY);
      const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (in < 0 || o < 0 || e < 0) _exit(126);
      dup2(in, STDIN_FILENO);
      dup2(o, STDOUT_FILENO);
      dup2(e, STDERR_FILENO);
      std::vector<char*> raw;
      for (std::string& a : argv) raw.push_back(a.data());
      raw.push_back(nullptr);
      execvp(raw[0], raw.data());
      _exit(127);
    }
  }
  ~ProgramProcess() {
    if (pid > 0 && !exitCode) {
      kill(pid, SIGKILL);
      int status = 0;
      waitpid(pid, &status, 0);
    }
  }
  ProgramProcess(const ProgramProcess&) = delete;
  ProgramProcess& operator=(const ProgramProcess&) = delete;

  // The exit code, or nothing if the process did not end in time (it is then killed).
  std::optional<int> Wait(std::chrono::milliseconds timeout = 30s) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!exitCode) {
      int status = 0;
      const pid_t done = waitpid(pid, &status, WNOHANG);
      if (done == pid) {
        exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      } else if (std::chrono::steady_clock::now() > deadline) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        exitCode = -1;
        return std::nullopt;
      } else {
        std::this_thread::sleep_for(5ms);
      }
    }
    return exitCode;
  }
  // Waits until the process's stderr holds `text`; false if it ends or the time runs out first.
  bool WaitForStderr(const std::string& text, std::chrono::milliseconds timeout = 20s) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
      if (Stderr().find(text) != std::string::npos) return true;
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) {
        exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return false;
      }
      std::this_thread::sleep_for(5ms);
    }
    return false;
  }
  void Signal(int signal) { kill(pid, signal); }

  std::string Stdout() const { return ReadFile(out); }
  std::string Stderr() const { return ReadFile(err); }

 private:
  fs::path out, err;
  pid_t pid = -1;
  std::optional<int> exitCode;
};

}  // namespace testing_support
