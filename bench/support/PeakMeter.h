#pragma once
// The resident memory an operation adds at its peak, read from
// /proc/self/status.

#include <malloc.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>

// Resident memory in bytes: "VmRSS" now or "VmHWM", the peak since the
// last reset.
inline long statusBytes(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(key, 0) == 0) return std::stol(line.substr(std::strlen(key) + 1)) * 1024;
  }
  return 0;
}

// The largest peak over several runs, each between Start and Stop.
class PeakMeter {
 public:
  void Start() {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";  // resets VmHWM
    before_ = statusBytes("VmRSS:");
  }
  void Stop() { peak_ = std::max(peak_, statusBytes("VmHWM:") - before_); }
  long Peak() const { return peak_; }

 private:
  long before_ = 0;
  long peak_ = 0;
};
