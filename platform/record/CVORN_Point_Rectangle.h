#pragma once
// A named reference point of a rectangle with an offset from it: where a
// text stands against what it names. The points are numbered as the texts'
// placement codes less one, column by column: 0-2 the left edge from bottom
// to top, 3-5 the centre line, 6-8 the right edge.
//
// In the profile: "point;dX;dY;dZ" ("%ld;%.10g;%.10g;%.10g").
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "CString.h"
#include "string_helpers.h"

class CVORN_Point_Rectangle {
public:
    CVORN_Point_Rectangle() = default;
    explicit CVORN_Point_Rectangle(long id) : ml_ID(id) {}

    long ml_ID = 0;
    double md_dX = 0;
    double md_dY = 0;
    double md_dZ = 0;

    // The names of the nine points, by number.
    static const std::vector<CString>& id_names() {
        static const std::vector<CString> names = {"左下", "左中", "左上", "中下", "中心",
                                                   "中上", "右下", "右中", "右上"};
        return names;
    }

    std::string to_text() const {
        char buf[160];
        std::snprintf(buf, sizeof buf, "%ld;%.10g;%.10g;%.10g", ml_ID, md_dX, md_dY, md_dZ);
        return buf;
    }
    // Takes a profile text; false (nothing changed) when it is not one.
    bool from_text(const std::string& text) {
        long id = 0;
        double x = 0, y = 0, z = 0;
        std::vector<std::string_view> f;
        if (view_2_views(text, f, ";") != 4 || !text_to_long(f[0], id) || !text_to_double(f[1], x) ||
            !text_to_double(f[2], y) || !text_to_double(f[3], z))
            return false;
        if (id < 0 || id > 8) return false;
        ml_ID = id;
        md_dX = x;
        md_dY = y;
        md_dZ = z;
        return true;
    }
};
