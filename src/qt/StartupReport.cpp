/*
 * Reads the process's times and memory from a steady clock, from /proc and from system calls. The
 * only shared state is the start time, which MarkMainStart sets and MsSinceMainStart counts from.
 */
#include "qt/StartupReport.h"

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>

namespace nibbet {

namespace {
// Set while statics are initialised, so the figure has a starting point even before MarkMainStart
// is called.
std::chrono::steady_clock::time_point mainStart = std::chrono::steady_clock::now();
}

void MarkMainStart() { mainStart = std::chrono::steady_clock::now(); }

double MsSinceMainStart() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - mainStart).count();
}

double MsSinceProcessStart() {
  std::ifstream stat("/proc/self/stat");
  std::string line;
  if (!std::getline(stat, line)) return -1;
  // The command name may hold spaces; the fields after it are plain numbers.
  const auto close = line.rfind(')');
  if (close == std::string::npos) return -1;
  // Skips the bracket and the space after it; the loop then reads past fields 3 to 21.
  std::istringstream fields(line.substr(close + 2));
  std::string field;
  // starttime is field 22 of the line; field 3 is the first after the name.
  for (int i = 3; i < 22 && fields >> field; ++i) {
  }
  unsigned long long startTicks = 0;
  if (!(fields >> startTicks)) return -1;
  timespec now{};
  // The start is given in ticks since boot, so the clock must count from boot too. At 100 ticks a
  // second, start tick 5000 is 50 s; read at 50.3 s, that gives 300 ms.
  if (clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1;
  const double ticksPerSecond = static_cast<double>(sysconf(_SC_CLK_TCK));
  return (static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9 - startTicks / ticksPerSecond) * 1000.0;
}

double CpuMs() {
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return -1;
  auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1000.0 + t.tv_usec / 1000.0; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

int64_t ResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stoll(line.substr(6));
  return -1;
}

}  // namespace nibbet
