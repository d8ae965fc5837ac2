#pragma once
// Stands in for a command class that this build does not hold: run, it
// answers "NG: <command>: 此版本未提供 (not available in this build)" as a
// failure of the command. provide() registers it under a class name that no
// loaded library has claimed.
#include <string>

#include "CCmd3.h"

class CCmd3_Not_Available : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_Not_Available)
public:
    long DoCmd() override;
    long DoCmd_by_args(char* args) override;

    // 1 when class_name now stands for this class, 0 when a real class of
    // that name is loaded.
    static int provide(const char* class_name);
    // A command class of its own that only answers that it is not
    // available in this build is marked so that menus can tell.
    static void mark_not_built(const char* class_name);
    // Whether the command class of that name only answers that it is not
    // available in this build (a stand-in or a marked class).
    static bool stands_in(const char* class_name);
    // The command (a registered name or a class name) that does the work
    // of a class this build does not hold, for menus to point the engineer
    // to; "" when none was named.
    static void set_instead(const char* class_name, const char* command);
    static std::string instead(const char* class_name);
};
