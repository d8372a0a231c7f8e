#include "app/Program.h"

#include "app/Autoplay.h"
#include "app/AutoplayGraph.h"
#include "app/AutoplayOverlay.h"
#include "app/CommandLine.h"
#include "app/DesignerActions.h"
#include "app/GameView.h"
#include "app/HeadlessRunner.h"
#include "app/Locale.h"
#include "app/Paths.h"
#include "app/ProgressBackups.h"
#include "app/ProgressFiles.h"
#include "app/RunCounters.h"
#include "app/RunReport.h"
#include "app/RunStats.h"
#include "app/StartFailure.h"
#include "app/StopSignal.h"
#include "app/WindowRunner.h"
#include "platform/DisplayMode.h"
#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/OpenAddress.h"
#include "platform/Preferences.h"
#include "platform/Texts.h"
#include "platform/audio/Audio.h"
#include "platform/audio/OpenAlBackend.h"
#include "platform/audio/Vibration.h"
#include "platform/data/DataError.h"
#include "platform/data/SettingsStore.h"
#include "platform/host/BreakHost.h"
#include "platform/host/ExecHost.h"
#include "platform/host/Host.h"
#include "platform/render/RenderError.h"
#include "platform/render/RenderSetup.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "scene/GameScene.h"

#include <fmt/std.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <cstdio>
#include <ctime>
#include <exception>
#include <fstream>
#include <random>
#include <system_error>

namespace app {
namespace {

namespace fs = std::filesystem;
using platform::Log;

constexpr int Failure = 1;
constexpr int BadData = 2;

std::uint64_t FreshSeed() {
  std::random_device device;
  return (std::uint64_t{device()} << 32) | device();
}

// The device's offset from UTC now; the game keeps it for the whole run.
std::chrono::minutes LocalOffsetNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (!localtime_r(&now, &local)) return std::chrono::minutes{0};
  return std::chrono::duration_cast<std::chrono::minutes>(std::chrono::seconds{local.tm_gmtoff});
}

const char* SignalName(int signal) {
  switch (signal) {
    case SIGINT:
      return "SIGINT";
    case SIGTERM:
      return "SIGTERM";
    case SIGHUP:
      return "SIGHUP";
    default:
      return "a signal";
  }
}

// Written whole under a temporary name and then renamed, so a reader never sees half a file.
bool WriteStatsJson(const fs::path& file, const RunStats& stats) {
  fs::path temporary = file;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::trunc);
    out << stats.ToJson().dump(2) << '\n';
    out.close();
    if (!out) {
      Log::Error("--stats-json: cannot write {}", file);
      std::error_code ignored;
      fs::remove(temporary, ignored);
      return false;
    }
  }
  std::error_code ec;
  fs::rename(temporary, file, ec);
  if (ec) {
    Log::Error("--stats-json: cannot write {}: {}", file, ec.message());
    fs::remove(temporary, ec);
    return false;
  }
  return true;
}

// A file asked for with --audio-out gets the game's own mix through the loopback device; a window
// plays through the default device, or silently without one; a headless run is silent.
bool ChooseAudio(platform::Engine& engine, const CommandLine& commandLine, bool window,
                 platform::OpenAlBackend*& audioOut) {
  platform::Audio& audio = platform::Audio::Of(engine);
  std::string error;
  if (commandLine.audioOut) {
    auto loopback = platform::OpenAlBackend::OpenLoopback(*commandLine.audioOut, error);
    if (!loopback) {
      Log::Error("--audio-out: {}", error);
      return false;
    }
    audioOut = loopback.get();
    audio.SetBackend(std::move(loopback));
  } else if (window) {
    if (auto device = platform::OpenAlBackend::OpenDevice(error)) {
      Log::Info("sound: {}", device->Name());
      audio.SetBackend(std::move(device));
    } else {
      Log::Info("sound: off ({}): the game runs silently", error);
    }
  }
  if (window) platform::Vibration::Of(engine).UseControllers();
  return true;
}

// The host is chosen before the scene loads, since the game asks for its host object as it starts.
// A program that cannot be started is the game's to report; the run goes on without a host.
void ChooseHost(platform::Engine& engine, const CommandLine& commandLine, bool window) {
  const HostMode mode = commandLine.host.value_or(window ? HostMode::Break : HostMode::None);
  platform::Host& host = platform::Host::Of(engine);
  switch (mode) {
    case HostMode::None:
      host.SetBackend(nullptr);
      Log::Info("host: none (rewarded items are never paid)");
      break;
    case HostMode::Break:
      host.SetBackend(std::make_unique<platform::BreakHost>());
      Log::Info("host: a short break stands in for each rewarded video");
      break;
    case HostMode::Exec:
      host.SetBackend(std::make_unique<platform::ExecHost>(commandLine.hostProgram));
      Log::Info("host: the program {}", Log::Printable(commandLine.hostProgram.string()));
      break;
  }
}

int Run(const CommandLine& commandLine, const char* argv0, StartFailure& startFailure) {
  // A closed pipe on stdout (oreworks | head) must not kill the game before it commits.
  std::signal(SIGPIPE, SIG_IGN);
  // From the start, so a stop asked for while the game loads ends it cleanly at its first frame.
  StopSignal stopSignal;
  const auto stateFolder = Paths::StateFolder();
  Log::Configure(stateFolder.value_or(fs::path{}));
  if (!stateFolder) Log::Warning("no home folder known (HOME unset): the log goes to stderr only");

  const auto dataFolder = commandLine.dataDir ? commandLine.dataDir : Paths::DataFolder();
  if (!dataFolder) {
    Log::Error("no home folder known for the progress file: set HOME or XDG_DATA_HOME, or pass --data-dir");
    return Failure;
  }
  const fs::path assets =
      commandLine.assetsDir ? *commandLine.assetsDir : Paths::FindAssets(Paths::Executable(argv0), fs::current_path());
  Log::Info("assets: {}", assets);

  const ProgressFiles progressFiles(*dataFolder);
  if (commandLine.restoreBackup && !progressFiles.RestoreBackup(*commandLine.restoreBackup)) return Failure;
  // A store that cannot be opened stops the run before anything else happens; the file is left
  // as it was.
  std::unique_ptr<platform::KeyValueStore> store;
  try {
    store = platform::KeyValueStore::OpenFile(progressFiles.StoreFile());
  } catch (const platform::StoreError& e) {
    Log::Error("{}", e.what());
    if (e.GetReason() == platform::StoreError::Reason::Refused) progressFiles.SuggestBackup();
    return Failure;
  }
  Log::Info("progress: {}", store->Describe());
  // An import replaces everything, whatever the store holds now.
  if (commandLine.importProgress) return progressFiles.Import(*store, *commandLine.importProgress) ? 0 : Failure;
  if (commandLine.resetProgress) {
    store->DeleteAll();
    if (!store->Save()) {
      Log::Error("{}: progress could not be erased: {}", store->Describe(), store->LastError());
      return Failure;
    }
    Log::Info("progress erased, as asked by --reset-progress");
  }
  if (!progressFiles.CheckValues(*store, commandLine.repairProgress)) return Failure;
  if (commandLine.exportProgress) return ProgressFiles::Export(*store, *commandLine.exportProgress) ? 0 : Failure;

  const std::uint64_t seed = commandLine.seed ? *commandLine.seed : FreshSeed();
  platform::EngineConfig config;
  config.store = std::move(store);
  config.seed = seed;
  config.startTime = commandLine.startTime.value_or(std::chrono::system_clock::now());
  config.localOffset = LocalOffsetNow();
  platform::Engine engine(std::move(config));

  std::string viewNote;
  const bool playing = !commandLine.designer;
  const bool wantWindow = playing && !commandLine.headless;
  // Preferences belong to the window: a headless run neither reads nor writes them.
  const auto configFolder = wantWindow ? Paths::ConfigFolder() : std::nullopt;
  const fs::path preferencesFile = configFolder ? *configFolder / Paths::PreferencesFileName : fs::path{};
  platform::Preferences::Loaded preferences;
  if (configFolder) preferences = platform::Preferences::Load(preferencesFile);
  GameView view(engine, wantWindow, playing && commandLine.screenshot.has_value(), preferences.preferences.window,
                Paths::FindIcon(Paths::Executable(argv0)).value_or(fs::path{}), viewNote);
  if (!viewNote.empty()) std::printf("oreworks: %s\n", viewNote.c_str());
  if (view.GetWindow()) {
    if (!configFolder)
      Log::Warning("no home folder known (HOME unset): the window's place is not remembered");
    else if (!preferences.warning.empty())
      Log::Warning("{}", preferences.warning);
  }

  // The sound's back end is chosen before anything can play.
  platform::OpenAlBackend* audioOut = nullptr;
  if (playing && !ChooseAudio(engine, commandLine, view.GetWindow() != nullptr, audioOut)) return Failure;
  if (playing) ChooseHost(engine, commandLine, view.GetWindow() != nullptr);

  // Designer data is checked whole before anything runs; every problem gets its own line.
  try {
    view.LoadSprites(assets);
    scene::GameScene::Load(engine, assets);
  } catch (const platform::DataError& e) {
    for (const std::string& line : e.Lines()) {
      std::fprintf(stderr, "%s\n", line.c_str());
      startFailure.Add(line);
    }
    std::fprintf(stderr, "oreworks: the designer data in %s cannot be used\n", assets.c_str());
    startFailure.Add(fmt::format("the designer data in {} cannot be used", assets));
    return BadData;
  } catch (const platform::RenderError& e) {
    std::fprintf(stderr, "oreworks: %s\n", e.what());
    startFailure.Add(e.what());
    return BadData;
  }
  if (commandLine.designer) return RunDesignerAction(engine, *commandLine.designer, commandLine.yes);

  platform::Texts& texts = platform::Texts::Of(engine);
  texts.SetLanguage(RunLanguage(commandLine.lang, preferences.preferences.language, LocaleLanguage()));
  Log::Info("language: {}", platform::EnumName(texts.Current()));
  if (view.GetWindow()) platform::DisplayMode::Of(engine).ReportFullscreen(view.GetWindow()->Fullscreen());

  const auto* renderSetup = platform::SettingsStore::Of(engine).Find<platform::RenderSetup>();
  const std::string designerFont = renderSetup ? renderSetup->font : std::string();
  try {
    view.OpenFont(assets, designerFont);
  } catch (const platform::RenderError& e) {
    std::fprintf(stderr, "oreworks: %s\n", e.what());
    startFailure.Add(e.what());
    return designerFont.empty() ? Failure : BadData;
  }

  RunStats stats;
  const std::optional<std::int64_t> frames =
      commandLine.seconds ? std::optional(HeadlessRunner::FramesFor(*commandLine.seconds)) : std::nullopt;
  // The runners measure their own wall time; the counters read whichever one ran.
  std::function<double()> wallSeconds = [] { return 0.0; };
  RunCounters::Register(stats, engine, seed, [&wallSeconds] { return wallSeconds(); });
  FrameTimes frameTimes;
  RunCounters::RegisterFrameTimes(stats, frameTimes);
  WindowFrames windowFrames;
  ProgressBackups backups(engine, *dataFolder);
  std::optional<Autoplay> autoplay;
  std::optional<AutoplayOverlay> autoplayOverlay;
  if (commandLine.autoplay) {
    autoplay.emplace(engine);
    Log::Info("autoplay: on");
  }
  Log::Info("game started (seed {})", seed);
  startFailure.Started();
  bool stoppedBySignal = false;
  std::unique_ptr<WindowEvents> windowEvents;
  std::optional<WindowRunner> windowRunner;
  std::optional<HeadlessRunner> headlessRunner;
  if (platform::Window* window = view.GetWindow()) {
    // A player at the window may be sent to a web page; headless runs only record the request.
    platform::OpenAddress::UseSystemOpener(engine);
    windowEvents = WindowEvents::Of(*window);
    WindowRunner::Settings windowSettings;
    windowSettings.frames = frames;
    windowSettings.frameTimes = &frameTimes;
    windowSettings.renderStats = &view.GetRenderer().Stats();
    windowSettings.windowFrames = &windowFrames;
    RunCounters::RegisterWindowFrames(stats, windowFrames);
    windowRunner.emplace(engine, *windowEvents, windowSettings);
    if (configFolder) {
      // A language chosen in the options is kept at once (a choice by --lang is not: it is no change).
      texts.Changed.Subscribe([&preferences, &preferencesFile](platform::Language language) {
        preferences.preferences.language = language;
        if (const std::string error = preferences.preferences.Save(preferencesFile); !error.empty())
          Log::Warning("preferences not saved: {}", error);
      });
      windowRunner->SetPlaceSaver([&preferences, &preferencesFile, window] {
        preferences.preferences.window = {window->Place().rect, window->Place().fullscreen};
        // The window's place is a convenience: not keeping it is worth a warning, not a failure.
        if (const std::string error = preferences.preferences.Save(preferencesFile); !error.empty())
          Log::Warning("preferences not saved: {}", error);
      });
    }
    if (autoplay) {
      autoplayOverlay.emplace(*autoplay, platform::RenderWorld::Of(engine).TextFont());
      view.GetRenderer().AddOverlay(*autoplayOverlay);
      windowRunner->SetGraphToggle([&autoplayOverlay] { autoplayOverlay->Toggle(); });
    }
    wallSeconds = [&windowRunner] { return windowRunner->WallSeconds(); };
    const platform::WindowPlace place = window->Place();
    Log::Info("window: {} renderer on {}, {}x{} at {},{}{}", window->RendererName(), window->VideoDriver(),
              place.rect.width, place.rect.height, place.rect.x, place.rect.y, place.fullscreen ? ", fullscreen" : "");
    stoppedBySignal = windowRunner->Run(StopSignal::Requested) == WindowRunner::End::Stopped;
  } else {
    HeadlessRunner::Settings settings;
    settings.frames = frames;
    // A run without an end is a player's game: its time should keep pace with the clock.
    settings.realTime = !commandLine.seconds;
    settings.status = stdout;
    settings.statusInPlace = isatty(STDOUT_FILENO) == 1;
    settings.frameTimes = &frameTimes;
    headlessRunner.emplace(engine, stats, settings);
    wallSeconds = [&headlessRunner] { return headlessRunner->WallSeconds(); };
    if (settings.realTime) std::puts("oreworks: running until interrupted (Ctrl+C)");
    std::fflush(stdout);
    stoppedBySignal = headlessRunner->Run(StopSignal::Requested);
  }
  if (stoppedBySignal) Log::Info("stopping on {}", SignalName(StopSignal::Signal()));

  // Quitting sends the game to the background, where it keeps what it needs for next time.
  engine.SetPaused(true);
  int exitCode = 0;
  if (!engine.Store().Save()) {
    Log::Error("{}: progress could not be saved: {}", engine.Store().Describe(), engine.Store().LastError());
    exitCode = Failure;
  }
  if (commandLine.screenshot) {
    // The final state, drawn once more into the file (content area only, no bars).
    platform::Renderer& renderer = view.GetRenderer();
    renderer.RequestScreenshot(*commandLine.screenshot);
    renderer.Render();
    if (!renderer.ScreenshotError().empty()) {
      Log::Error("--screenshot: {}", renderer.ScreenshotError());
      exitCode = Failure;
    } else {
      Log::Info("screenshot: {}", commandLine.screenshot->string());
    }
  }
  if (autoplayOverlay) view.GetRenderer().RemoveOverlay(*autoplayOverlay);
  if (autoplay && commandLine.autoplayLog) {
    const std::string error = Autoplay::WriteFileAtomically(*commandLine.autoplayLog, autoplay->Csv());
    if (!error.empty()) {
      Log::Error("--autoplay-log: {}", error);
      exitCode = Failure;
    }
  }
  if (autoplay && commandLine.plot) {
    platform::FontOptions fontOptions;
    if (!designerFont.empty()) fontOptions.path = assets / designerFont;
    const std::string error = AutoplayGraph::WritePng(*commandLine.plot, AutoplayGraph::Of(*autoplay), fontOptions);
    if (!error.empty()) {
      Log::Error("--plot: {}", error);
      exitCode = Failure;
    } else {
      Log::Info("plot: {}", commandLine.plot->string());
    }
  }
  if (audioOut) {
    if (const std::string error = audioOut->Finish(); !error.empty()) {
      Log::Error("--audio-out: {}", error);
      exitCode = Failure;
    } else {
      Log::Info("sound written: {}", commandLine.audioOut->string());
    }
  }
  std::printf("%s\n", RunReport::SummaryLine(stats).c_str());
  std::fflush(stdout);
  if (commandLine.statsJson && !WriteStatsJson(*commandLine.statsJson, stats)) exitCode = Failure;
  return exitCode;
}

}  // namespace

int RunProgram(int argc, char** argv) {
  const CommandLine::Parsed parsed = CommandLine::Parse(argc, argv);
  if (!parsed.commandLine) {
    std::fputs(parsed.output.c_str(), stdout);
    std::fputs(parsed.error.c_str(), stderr);
    return parsed.exitCode;
  }
  const CommandLine& commandLine = *parsed.commandLine;
  // A start meant to open the window says why it failed in a box as well: from the desktop's menu
  // there is no terminal to read.
  const bool windowStart =
      !commandLine.headless && !commandLine.designer && !commandLine.exportProgress && !commandLine.importProgress;
  const auto stateFolder = Paths::StateFolder();
  StartFailure startFailure(windowStart, stateFolder ? *stateFolder / "oreworks.log" : fs::path{});
  int exitCode = Failure;
  try {
    exitCode = Run(commandLine, argc > 0 ? argv[0] : nullptr, startFailure);
  } catch (const std::exception& e) {
    Log::Error("oreworks stopped: {}", e.what());
  }
  Log::Flush();
  if (exitCode != 0) startFailure.Report();
  return exitCode;
}

}  // namespace app
