#pragma once
// One main-bar bundle of a circular drawn column: its bars in order, each a
// bar size id of the active rebar table and a position (cm, from the
// section centre). Bundles of one, two or three bars have laid-out
// positions (CKT_DrawColumns_CIRC::cal_bundle_position).
//
// Text form, one line: the bar count, then per bar its name and x, y
// ("2 #10 32.7605 -1.6094 #10 32.7605 1.6094"). With titles the line is
// preceded by the column titles (the caller has started that line with the
// comment marker). Stored form: int32 bar count, then per bar int32 size id
// and x, y as float32.
#include <vector>

#include "CString.h"

class CArchive;
class CVORN_Ctl_CStdioFile;

class CBundleX_Rebar {
public:
    struct Bar {
        long size = -1;
        float x = 0.0f, y = 0.0f;
        bool operator==(const Bar& o) const = default;
    };

    bool operator==(const CBundleX_Rebar& o) const = default;

    int is_empty() const { return mo_Bars.empty() ? 1 : 0; }
    // Same bar sizes in the same order (positions are not compared).
    int is_equal(const CBundleX_Rebar& other) const;
    long inq_count() const { return static_cast<long>(mo_Bars.size()); }
    // Area of the bars, cm².
    double inq_area() const;
    // count bars; the sizes of the list are given in order.
    void set_sizes(const std::vector<long>& sizes);
    // One bar of size at (x, y).
    void add_one(long size, double x = 0.0, double y = 0.0);
    // Indices of the bars, the larger bars first (ties keep their order).
    void inq_sorted_rebar(int mode, std::vector<long>& order) const;

    void Serialize(CArchive& ar);
    void write_data(CVORN_Ctl_CStdioFile& file, int titles) const;
    // Reads the next data line; throws a CString for a line that is not a
    // bundle (count, then name, x, y per bar; names of the active table).
    void read_talm(CVORN_Ctl_CStdioFile& file);

    std::vector<Bar> mo_Bars;
};
