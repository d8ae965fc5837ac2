#pragma once
// A path the build gives a test program (vorn_test_paths, cmake/test_paths.cmake):
// the line "NAME=path" of "<program>.paths" beside the program. A name the
// file lacks stops the program with a word, as a test that cannot find its
// data must.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include <unistd.h>

inline const char* vorn_test_path(const char* name) {
    static const std::string file = [] {
        std::string exe(4096, '\0');
        const ssize_t n = ::readlink("/proc/self/exe", exe.data(), exe.size());
        exe.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        return exe + ".paths";
    }();
    static const std::map<std::string, std::string> paths = [] {
        std::map<std::string, std::string> read;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) {
            const std::size_t eq = line.find('=');
            if (eq != std::string::npos) read[line.substr(0, eq)] = line.substr(eq + 1);
        }
        return read;
    }();
    const auto it = paths.find(name);
    if (it == paths.end()) {
        std::fprintf(stderr, "test paths: no %s in %s\n", name, file.c_str());
        std::abort();
    }
    return it->second.c_str();
}
