#pragma once
// The process's mappings as the system describes them (/proc/self/smaps): where each lies, what it
// maps and the flags the system keeps for it ("hg": huge pages asked for, "nh": refused).
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace test {

struct Mapping {
  std::uintptr_t from = 0, to = 0;
  std::string name;   // "[heap]", a file's path, or empty
  std::string flags;  // each flag followed by a blank, the first one too: " rd wr hg "
  bool holds(const void* address) const {
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    return at >= from && at < to;
  }
  bool has(const char* flag) const { return flags.find(' ' + std::string(flag) + ' ') != std::string::npos; }
};

inline std::vector<Mapping> mappings() {
  std::vector<Mapping> all;
  std::ifstream smaps("/proc/self/smaps");
  for (std::string line; std::getline(smaps, line);) {
    Mapping m;
    char dash = 0;
    std::istringstream fields(line);
    if (fields >> std::hex >> m.from >> dash >> m.to && dash == '-') {
      std::string perms, offset, device, inode;
      fields >> perms >> offset >> device >> inode >> std::ws;
      std::getline(fields, m.name);
      all.push_back(m);
    } else if (!all.empty() && line.rfind("VmFlags:", 0) == 0) {
      all.back().flags = line.substr(8) + ' ';
    }
  }
  return all;
}

}  // namespace test
