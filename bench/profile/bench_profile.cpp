// Times the profile's writes of many keys, each key written alone (every
// write replaces the file) against one batch (the file replaced once):
//   bench_profile [folder]
// 1. n keys in 10 sections of a new file, n = 100, 400, 1600.
// 2. The settings a building saves (its checks' and drawings' settings),
//    then the same keys written again key by key into a new file, as they
//    were before the batch.
// The files go to folder (default: a new folder under /tmp), removed after.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "CKT_Building.h"
#include "KTUI_profile.h"

namespace fs = std::filesystem;

namespace {

using clock_type = std::chrono::steady_clock;

double seconds_since(clock_type::time_point t0) {
    return std::chrono::duration<double>(clock_type::now() - t0).count();
}

// n keys, spread over 10 sections, written to file.
void write_keys(const std::string& file, int n) {
    for (int i = 0; i < n; ++i)
        ini_write(("Section" + std::to_string(i % 10)).c_str(), ("key" + std::to_string(i)).c_str(), file.c_str(),
                  "%d, %.3f", i, i * 0.5);
}

// The (section, key, value) lines of an INI file.
std::vector<std::pair<std::string, std::pair<std::string, std::string>>> keys_of(const std::string& file) {
    std::vector<std::pair<std::string, std::pair<std::string, std::string>>> out;
    std::ifstream in(file);
    std::string line, section;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            section = line.substr(1, line.find(']') - 1);
            continue;
        }
        const size_t eq = line.find('=');
        if (eq != std::string::npos) out.push_back({section, {line.substr(0, eq), line.substr(eq + 1)}});
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path folder = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / ("bench_profile." +
                                                                                       std::to_string(::getpid()));
    fs::create_directories(folder);
    for (int n : {100, 400, 1600}) {
        const std::string single = (folder / ("single" + std::to_string(n) + ".ini")).string();
        const std::string batched = (folder / ("batched" + std::to_string(n) + ".ini")).string();
        auto t0 = clock_type::now();
        write_keys(single, n);
        const double alone = seconds_since(t0);
        t0 = clock_type::now();
        {
            vorn::ProfileBatch batch;
            write_keys(batched, n);
        }
        const double together = seconds_since(t0);
        std::printf("%5d keys: key by key %.3f s (%.0f us a key), one batch %.4f s (%.1f us a key)\n", n, alone,
                    alone / n * 1e6, together, together / n * 1e6);
    }

    // The building's settings, saved as the program saves them.
    const std::string profile = (folder / "settings.ini").string();
    setenv("VORN_TALM_PROFILE", profile.c_str(), 1);
    {
        CKT_Building building;
        auto t0 = clock_type::now();
        building.save_settings();
        building.save_drawing_settings();
        const double together = seconds_since(t0);
        const auto keys = keys_of(profile);
        const std::string again = (folder / "settings_key_by_key.ini").string();
        t0 = clock_type::now();
        for (const auto& [section, kv] : keys)
            ini_write(section.c_str(), kv.first.c_str(), again.c_str(), "%s", kv.second.c_str());
        const double alone = seconds_since(t0);
        std::printf("a building's settings, %zu keys: key by key %.3f s, batched %.4f s\n", keys.size(), alone,
                    together);
    }
    std::error_code ec;
    if (argc <= 1) fs::remove_all(folder, ec);
    return 0;
}
