#include "CVORN_MenuItem.h"

#include <mutex>
#include <string>
#include <vector>

namespace {

// Host applications get bits in the order they are first named.
int app_bit(const char* app) {
    static std::mutex mutex;
    static std::vector<std::string> apps;
    std::lock_guard<std::mutex> lock(mutex);
    const std::string name = app ? app : "";
    for (size_t i = 0; i < apps.size(); ++i)
        if (apps[i] == name) return static_cast<int>(i);
    if (apps.size() >= 32) return -1;
    apps.push_back(name);
    return static_cast<int>(apps.size() - 1);
}

}  // namespace

void CVORN_MenuItem::reset_bit_muRuningApp(CVORN_MenuItem& item, const char* app, int on) {
    const int bit = app_bit(app);
    if (bit < 0) return;
    const DWORD mask = DWORD{1} << bit;
    item.mu_RuningApp = on ? (item.mu_RuningApp | mask) : (item.mu_RuningApp & ~mask);
}

int CVORN_MenuItem::is_offered_in(const char* app) const {
    const int bit = app_bit(app);
    return bit < 0 || (mu_RuningApp & (DWORD{1} << bit)) != 0;
}
