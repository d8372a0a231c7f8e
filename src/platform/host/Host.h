#pragma once

#include "platform/Engine.h"
#include "platform/Event.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class BreakHost;

// A call of the host on a scene object's method by name, with one text argument, as the engine
// delivers it on the main thread: "GetAndroidMsg" with a reward key, "CustomReward" with its
// text, "onMediaIncentived" and the other advertising callbacks with their data.
struct HostCall {
  std::string method;
  std::string argument;
};

// What stands where the game's host application would be. A back end is started once; it takes
// the game's messages and hands back the host's calls, never blocking the game thread.
class HostBackend {
 public:
  virtual ~HostBackend() = default;
  // False, with the reason, when the host cannot be had (a program that will not start).
  virtual bool Start(std::string& error) = 0;
  virtual void Invoke(std::string_view message) = 0;
  // Appends the calls that arrived since the last poll, in arrival order.
  virtual void Poll(std::vector<HostCall>& calls) = 0;
};

// The engine's host: none by default (every message is dropped and no call ever comes), else the
// back end the program chose (--host). Its calls are raised from the frame's input phase.
class Host : public EngineService {
 public:
  static Host& Of(Engine& engine);

  Host() = default;
  ~Host() override;
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  // Replaces the back end before the game first asks for its host object; null: no host.
  void SetBackend(std::unique_ptr<HostBackend> backend);
  // Starts the back end at the first call and says whether a host object exists; a back end
  // that fails to start is dropped, with its reason kept in StartError.
  bool Present();
  const std::string& StartError() const { return startError; }
  // One message to the host, if there is one.
  void Invoke(std::string_view message);
  // Raised once per host call, on the main thread.
  Event<const HostCall&> Called;

  int MessagesSent() const { return messagesSent; }
  // The desktop's rewarded break, when that is the back end (the game's break panel drives it).
  BreakHost* Break() const;

  // The engine's input phase.
  void Pump();
  void PumpInput() override { Pump(); }

 private:
  Engine* engine = nullptr;
  std::unique_ptr<HostBackend> backend;
  bool started = false;
  std::string startError;
  int messagesSent = 0;
  std::vector<HostCall> arrived;
};

}  // namespace platform
