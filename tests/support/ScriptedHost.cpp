// A host program for the tests of the external host: it follows a script given as its one
// argument, commands separated by ';':
//   answer [K]   read K lines (all, without K) and answer each "Reward..." line with
//                "GetAndroidMsg <the same line>"
//   say TEXT     write TEXT as one line
//   garbage      write lines a host must not be trusted with
//   flood N      write N lines "onMediaExposure <i>"
//   sleep MS     wait MS milliseconds (without reading)
//   exit CODE    end now with CODE
// At the end of the script it exits with 0.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

namespace {

void Say(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void Answer(long count) {
  std::string line;
  for (long i = 0; count < 0 || i < count; ++i) {
    if (!std::getline(std::cin, line)) return;
    if (line.rfind("Reward", 0) == 0) Say("GetAndroidMsg " + line);
  }
}

void Garbage() {
  Say(std::string("GetAndroidMsg Reward\x01Boost", 25));
  Say("GetAndroidMsg Reward\x1b[2JBoost");
  Say("GetAndroidMsg \xff\xfe");
  Say("DeleteAllData now");
  Say("getandroidmsg RewardBoost");
  Say("GetAndroidMsg" + std::string(600, 'x'));
  Say("");
  std::string binary(300, '\0');
  for (std::size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>(i * 7);
  std::fwrite(binary.data(), 1, binary.size(), stdout);
  Say("");
}

}  // namespace

int main(int argc, char** argv) {
  const std::string script = argc > 1 ? argv[1] : "answer";
  std::istringstream commands(script);
  std::string command;
  while (std::getline(commands, command, ';')) {
    std::istringstream words(command);
    std::string verb;
    words >> verb;
    std::string rest;
    std::getline(words >> std::ws, rest);
    if (verb == "answer") {
      Answer(rest.empty() ? -1 : std::atol(rest.c_str()));
    } else if (verb == "say") {
      Say(rest);
    } else if (verb == "garbage") {
      Garbage();
    } else if (verb == "flood") {
      const long n = std::atol(rest.c_str());
      for (long i = 0; i < n; ++i) std::printf("onMediaExposure %ld\n", i);
      std::fflush(stdout);
    } else if (verb == "sleep") {
      std::this_thread::sleep_for(std::chrono::milliseconds(std::atol(rest.c_str())));
    } else if (verb == "exit") {
      return std::atoi(rest.c_str());
    } else if (!verb.empty()) {
      std::fprintf(stderr, "scripted host: unknown command \"%s\"\n", verb.c_str());
      return 3;
    }
  }
  return 0;
}
