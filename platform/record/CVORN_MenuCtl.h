#pragma once
// The level of the context menus the user chose (0 plain ... 3): items for
// maintenance work ("RENAME", relinking) are offered at levels 1 and 2 only.
// Process-wide; set by the program from its settings.
class CVORN_MenuCtl {
public:
    static long get();
    static void set(long level);
};
