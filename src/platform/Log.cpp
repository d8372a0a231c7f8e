/*
 * Passes each log line first to an optional observer, then to a spdlog logger that drops what lies
 * below its level. Formatted calls build their text in VFormat and meet plain ones in Write.
 * Except for Printable, the methods work on one shared LogState, whose logger Configure replaces
 * while observer and minimum stay. The sinks are spdlog's single-threaded kind and the state has
 * no lock, so calls must not overlap between threads.
 */
#include "platform/Log.h"

#include <fmt/format.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <cstdio>
#include <memory>
#include <system_error>

namespace platform {
namespace {

struct LogState {
  std::shared_ptr<spdlog::logger> logger;
  std::function<void(Log::Level, std::string_view)> observer;
  Log::Level minimum = Log::Level::Info;
};

std::shared_ptr<spdlog::logger> MakeLogger(std::vector<spdlog::sink_ptr> sinks) {
  auto logger = std::make_shared<spdlog::logger>("oreworks", sinks.begin(), sinks.end());
  logger->set_pattern("%Y-%m-%d %H:%M:%S.%e %^%l%$: %v");
  logger->set_level(spdlog::level::info);
  // Info and debug lines may sit in a buffer until a warning, an error or Flush() pushes them out.
  logger->flush_on(spdlog::level::warn);
  return logger;
}

// Built on first use, so lines logged before Configure already have a stderr logger.
LogState& State() {
  static LogState state{MakeLogger({std::make_shared<spdlog::sinks::stderr_sink_st>()}), {}, Log::Level::Info};
  return state;
}

spdlog::level::level_enum ToSpd(Log::Level level) {
  switch (level) {
    case Log::Level::Debug:
      return spdlog::level::debug;
    case Log::Level::Info:
      return spdlog::level::info;
    case Log::Level::Warning:
      return spdlog::level::warn;
    case Log::Level::Error:
      return spdlog::level::err;
  }
  return spdlog::level::err;
}

}  // namespace

bool Log::Configure(const std::filesystem::path& logDir, bool toStderr) {
  std::vector<spdlog::sink_ptr> sinks;
  if (toStderr) sinks.push_back(std::make_shared<spdlog::sinks::stderr_sink_st>());
  bool ok = true;
  if (!logDir.empty()) {
    std::error_code ec;
    // The result in ec is not looked at: if the folder is unusable, opening the file below throws
    // and reports it.
    std::filesystem::create_directories(logDir, ec);
    try {
      sinks.push_back(
          std::make_shared<spdlog::sinks::rotating_file_sink_st>((logDir / "oreworks.log").string(), 1024 * 1024, 3));
    } catch (const spdlog::spdlog_ex& e) {
      std::fprintf(stderr, "oreworks: cannot write the log file in %s: %s\n", logDir.c_str(), e.what());
      ok = false;
    }
  }
  LogState& s = State();
  s.logger = MakeLogger(std::move(sinks));
  // MakeLogger starts at info, so a level chosen before Configure has to be applied again.
  s.logger->set_level(ToSpd(s.minimum));
  return ok;
}

void Log::SetMinimumLevel(Level level) {
  State().minimum = level;
  State().logger->set_level(ToSpd(level));
}

void Log::SetObserver(std::function<void(Level, std::string_view)> observer) { State().observer = std::move(observer); }

void Log::Flush() { State().logger->flush(); }

// maxShown counts bytes of text, not of the result, where an escaped byte takes four characters:
// "a" and a newline become a\x0a.
std::string Log::Printable(std::string_view text, std::size_t maxShown) {
  std::string out;
  for (std::size_t i = 0; i < text.size() && i < maxShown; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c >= 0x7f || c == '\\')
      out += fmt::format("\\x{:02x}", c);
    else
      out += static_cast<char>(c);
  }
  if (text.size() > maxShown) out += "...";
  return out;
}

void Log::VFormat(Level level, fmt::string_view f, fmt::format_args args) {
  fmt::memory_buffer buffer;
  fmt::vformat_to(std::back_inserter(buffer), f, args);
  Write(level, std::string_view(buffer.data(), buffer.size()));
}

void Log::Write(Level level, std::string_view line) {
  LogState& s = State();
  if (s.observer) s.observer(level, line);
  // The line goes in as finished text, not as a format string, so braces in it are printed as they
  // are.
  s.logger->log(ToSpd(level), line);
}

}  // namespace platform
