// The process's memory as the benchmarks report it, from
// /proc/self/status. The engine reads the company file through a mapping,
// so the resident and peak figures count the file's pages that were read;
// "RssAnon:" is the process's own memory without them.
#pragma once

#include <cstring>
#include <fstream>
#include <string>

// A figure of /proc/self/status in MB ("VmRSS:", "VmHWM:" the peak,
// "RssAnon:", "RssFile:"); 0 when it cannot be read.
inline double StatusMegabytes(const char *key)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    const size_t n = std::strlen(key);
    while (std::getline(in, line))
        if (line.compare(0, n, key) == 0)
            return std::stod(line.substr(n)) / 1024.0;
    return 0;
}

// Starts a new peak ("VmHWM:") from the present resident size.
inline void ResetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}
