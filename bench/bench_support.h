// Shared by the benchmark programs: each step is run three times and reported as min and median;
// peer tools run as commands (no shell) with their wall time and peak memory, and their process
// start-up alone is measured so that it can be printed apart and taken off.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace bench {

inline constexpr int kRuns = 3;

inline double now_seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Min and median of a step's runs; not ok when any run failed.
struct Stats {
  double min = 0, median = 0;
  bool ok = false;
  Stats minus(double v) const { return {min - v, median - v, ok}; }
  Stats times(double f) const { return {min * f, median * f, ok}; }
};

inline Stats stats_of(std::vector<double> runs) {
  Stats s;
  if (runs.empty()) return s;
  s.ok = std::all_of(runs.begin(), runs.end(), [](double v) { return v >= 0; });
  std::sort(runs.begin(), runs.end());
  s.min = runs.front();
  const std::size_t m = runs.size() / 2;
  s.median = runs.size() % 2 ? runs[m] : (runs[m - 1] + runs[m]) / 2;
  return s;
}

// Runs `step` (which returns its seconds, negative on failure) kRuns times.
template <class Step>
Stats repeat(Step&& step) {
  std::vector<double> runs;
  for (int i = 0; i < kRuns; ++i) runs.push_back(step());
  return stats_of(runs);
}

// "min / median" in milliseconds or seconds.
inline std::string ms(const Stats& s) {
  if (!s.ok) return "failed";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%8.1f / %8.1f", s.min * 1e3, s.median * 1e3);
  return buf;
}
inline std::string sec(const Stats& s) {
  if (!s.ok) return "failed";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%6.2f / %6.2f", s.min, s.median);
  return buf;
}
// Ours over the peer's, min over min and median over median.
inline std::string ratio(const Stats& ours, const Stats& peer) {
  if (!ours.ok || !peer.ok || peer.min <= 0 || peer.median <= 0) return "  -  ";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%5.2f / %5.2f", ours.min / peer.min, ours.median / peer.median);
  return buf;
}

struct CommandRun {
  bool ok = false;
  double seconds = -1;
  double peak_mb = 0;
};

// Runs a command without a shell; stdin and stdout from and to files (stdout to /dev/null unless
// named), optionally in another folder. Its time includes its own process start-up. Spawned
// (not forked), so its peak memory is its own and nothing of this process's is counted in it.
inline CommandRun run_command(const std::vector<std::string>& argv, const char* in_file = nullptr,
                              const char* out_file = "/dev/null", const std::filesystem::path& cwd = {}) {
  std::fflush(stdout);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  if (in_file) posix_spawn_file_actions_addopen(&actions, 0, in_file, O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out_file, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const double t0 = now_seconds();
  pid_t pid = -1;
  const int spawned = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  CommandRun run;
  if (spawned != 0) return run;
  int status = 0;
  struct rusage usage {};
  ::wait4(pid, &status, 0, &usage);
  run.seconds = now_seconds() - t0;
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (!run.ok) run.seconds = -1;
  run.peak_mb = static_cast<double>(usage.ru_maxrss) / 1024.0;
  return run;
}

// Runs the commands side by side, at most `at_once` of them running at any time (a peer on every
// core, as a batch job would run it), each reading `in_file` when given; the wall time from the
// first start to the last exit, start-ups included. Not ok when any of them failed.
inline CommandRun run_commands_together(const std::vector<std::vector<std::string>>& commands, unsigned at_once,
                                        const char* in_file = nullptr) {
  std::fflush(stdout);
  CommandRun run;
  run.ok = true;
  const double t0 = now_seconds();
  std::size_t next = 0, running = 0;
  auto spawn_next = [&] {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (in_file) posix_spawn_file_actions_addopen(&actions, 0, in_file, O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    for (const std::string& a : commands[next]) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    if (::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) == 0) ++running;
    else run.ok = false;
    posix_spawn_file_actions_destroy(&actions);
    ++next;
  };
  while (next < commands.size() && running < std::max(1u, at_once)) spawn_next();
  while (running > 0) {
    int status = 0;
    struct rusage usage {};
    if (::wait4(-1, &status, 0, &usage) <= 0) break;
    --running;
    run.ok = run.ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.peak_mb = std::max(run.peak_mb, static_cast<double>(usage.ru_maxrss) / 1024.0);
    if (next < commands.size()) spawn_next();
  }
  run.seconds = run.ok ? now_seconds() - t0 : -1;
  return run;
}

// The peak resident memory of this process so far (VmHWM), in MiB; 0 when it cannot be read.
inline double own_peak_mib() {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return 0;
  char line[256];
  double kib = 0;
  while (std::fgets(line, sizeof line, f))
    if (std::sscanf(line, "VmHWM: %lf kB", &kib) == 1) break;
  std::fclose(f);
  return kib / 1024.0;
}

// Runs `work` in a child process, so that its peak memory is its own. `work` returns the seconds
// of the part it times itself (negative on failure), so that its setup is not counted.
template <class Work>
CommandRun in_child_timed(Work&& work) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  std::fflush(stdout);  // the child must not print the parent's buffered text again
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    const double elapsed = work();
    if (::write(fds[1], &elapsed, sizeof elapsed) != sizeof elapsed) _exit(2);
    _exit(elapsed >= 0 ? 0 : 1);
  }
  ::close(fds[1]);
  double elapsed = -1;
  if (::read(fds[0], &elapsed, sizeof elapsed) != sizeof elapsed) elapsed = -1;
  ::close(fds[0]);
  int status = 0;
  struct rusage usage {};
  ::wait4(pid, &status, 0, &usage);
  CommandRun run;
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && elapsed >= 0;
  run.seconds = run.ok ? elapsed : -1;
  run.peak_mb = static_cast<double>(usage.ru_maxrss) / 1024.0;
  return run;
}

// The same for `work` returning true on success, timed whole (fork and exit are not counted).
template <class Work>
CommandRun in_child(Work&& work) {
  return in_child_timed([&] {
    const double t0 = now_seconds();
    return work() ? now_seconds() - t0 : -1.0;
  });
}

// CPU time of the whole process so far (every thread, user and system), in milliseconds.
inline double process_cpu_ms() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// The load of the machine while a benchmark runs (1-minute load average), printed with its figures.
inline double load_average() {
  double load[1] = {0};
  return ::getloadavg(load, 1) == 1 ? load[0] : -1;
}

inline bool tool_available(const char* tool) { return run_command({tool, "--version"}).ok; }

}  // namespace bench
