/*
 * Runs the fake platform as a process of its own. ServeMain parses the options, blocks the stop
 * signals, loads any saved objects, starts the platform and prints its port. It then sleeps until
 * a stop signal arrives, which the stdin watcher also sends at end of input. Objects are saved
 * only after that stop, so an earlier exit leaves the state file as it was. The exit status is 2
 * for bad arguments and 1 for a step that failed.
 */
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "tests/fakeapi/fake_platform.h"

namespace fakeapi {
namespace {

// The objects of an earlier run, stored as {"objects": {"<path>": {...}}}.
base::Status LoadObjects(const std::string& file, FakePlatform& platform) {
  std::ifstream in(file);
  if (!in) return {};  // a first run: nothing stored yet
  // With exceptions off, a syntax error gives a discarded value, so a damaged or empty file ends
  // in the Fail below and not in a throw.
  Json saved = Json::parse(in, nullptr, /*allow_exceptions=*/false);
  if (saved.is_discarded() || !saved.contains("objects") || !saved["objects"].is_object()) {
    return base::Fail("read " + file + ": not a saved object store");
  }
  for (const auto& [path, object] : saved["objects"].items()) platform.Put(path, object);
  return {};
}

base::Status SaveObjects(const std::string& file, const FakePlatform& platform) {
  Json objects = Json::object();
  for (const auto& [path, object] : platform.Objects()) objects[path] = object;
  std::ofstream out(file, std::ios::trunc);
  out << Json{{"objects", objects}}.dump(2) << "\n";
  if (!out) return base::Fail("write " + file + " failed");
  return {};
}

}  // namespace

int ServeMain(int argc, char** argv) {
  Options options;
  std::string ca_file;
  std::string state_file;
  bool watch_stdin = true;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--tls") {
      options.tls = true;
    } else if (arg == "--terse") {
      options.terse = true;
    } else if (arg == "--no-stdin") {
      watch_stdin = false;
    } else if (arg == "--port" && i + 1 < argc) {
      options.port = std::atoi(argv[++i]);
    } else if (arg == "--ca-file" && i + 1 < argc) {
      ca_file = argv[++i];
    } else if (arg == "--state-file" && i + 1 < argc) {
      state_file = argv[++i];
    } else {
      std::fprintf(
          stderr,
          "usage: fakeapi_server [--tls] [--terse] [--port N] [--ca-file PATH] [--state-file PATH] [--no-stdin]\n"
          "Serves the fake Velmora platform on 127.0.0.1, prints its port, and stops when\n"
          "standard input closes (unless --no-stdin) or on SIGTERM, SIGINT or SIGHUP.\n"
          "--state-file keeps the stored objects in PATH from one run to the next.\n"
          "--terse answers as tersely as the platform may (README.md, the terse switch).\n");
      return 2;
    }
  }

  // The signals are taken by sigwait below, in this thread only.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGTERM);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGHUP);
  // Must come before any thread is started, because new threads inherit this mask. In a thread
  // without it, SIGTERM's default action would end the process before the objects are saved.
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  FakePlatform platform;
  if (!state_file.empty()) {
    if (auto ok = LoadObjects(state_file, platform); !ok) {
      std::fprintf(stderr, "fakeapi_server: %s\n", ok.error().Text().c_str());
      return 1;
    }
  }
  if (auto ok = platform.Start(options); !ok) {
    std::fprintf(stderr, "fakeapi_server: %s\n", ok.error().Text().c_str());
    return 1;
  }
  if (!ca_file.empty()) {
    std::ofstream out(ca_file);
    out << platform.CAPEM();
    if (!out) {
      std::fprintf(stderr, "fakeapi_server: write %s failed\n", ca_file.c_str());
      return 1;
    }
  }
  // Printed after the CA file is written and closed, so a parent that waits for this line can then
  // read the file.
  std::printf("%d\n", platform.Port());
  // Output to a pipe is buffered; without the flush the port could sit there while sigwait blocks.
  std::fflush(stdout);

  if (watch_stdin) {
    std::thread([] {
      char buf[256];
      while (read(STDIN_FILENO, buf, sizeof buf) > 0) {
      }
      // Sent to the whole process and blocked, the signal stays pending until sigwait takes it,
      // even when input ends before sigwait is reached.
      kill(getpid(), SIGTERM);
    }).detach();
  }
  int sig = 0;
  sigwait(&stop_signals, &sig);
  platform.Stop();
  if (!state_file.empty()) {
    if (auto ok = SaveObjects(state_file, platform); !ok) {
      std::fprintf(stderr, "fakeapi_server: %s\n", ok.error().Text().c_str());
      return 1;
    }
  }
  return 0;
}

}  // namespace fakeapi
