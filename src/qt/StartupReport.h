#pragma once
// Start-up figures for the measurement script: how long the game took to
// put its window on screen and how much memory it holds afterwards.

#include <cstdint>
#include <string>

namespace nibbet {

// Call first thing in main: the clock the "from main" figure counts from.
void MarkMainStart();

// Milliseconds since the process was started by the kernel (from
// /proc/self/stat, 10 ms steps), or -1 when that cannot be read.
double MsSinceProcessStart();
// Milliseconds since MarkMainStart().
double MsSinceMainStart();

// Processor time the process has used so far (user and system), in ms.
double CpuMs();

// The resident memory in KiB (VmRSS of /proc/self/status), or -1.
int64_t ResidentKiB();

}  // namespace nibbet
