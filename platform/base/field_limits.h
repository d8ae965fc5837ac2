#pragma once
// The bounds of the fields that the model files, the exchange workbooks and
// texts and the dialogs all take: one table, so that a value an editor
// refuses is refused by every reader of the same field, and the reverse.
// Units are the model's (kgf, cm).
//
//   field_limit(Field::fc)           fc' 100 to 1400 kgf/cm2
//   within(Field::beam_size, 1e308)  false
//   out_of_bounds(Field::cover, "-50")  "淨保護層 -50 不在 0 至 100 之間"
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

namespace vorn {

struct FieldLimit {
    const char* name;
    const char* unit;
    double low, high;
};

enum class Field {
    fc,            // concrete strength fc'
    fy,            // yield strength of the main bars, the stirrups and the waist bars
    cover,         // a clear cover
    aggregate,     // nominal aggregate size
    story_height,  // a story's height
    elevation,     // a story's elevation
    beam_size,     // a beam's width or depth
    outer_depth,   // the depth of a beam beyond the end of a line of beams
    length,        // a span's or a member's length
    level,         // a difference of levels
    column_size,   // the width of the column above a beam's end (0: none)
    column_section,  // a column's width or depth
    support,       // the width or depth of a support
    bar_count,     // bars of a layer
    steel_area,    // a required steel area
    steel_per_cm,  // a required steel area a length (Av/s)
    yield_factor,  // the time-history check's factors of yield and failure
    result_moment, // a moment of a result table, in the table's units
    member_force,  // a member force read from an analysis (kgf, kgf-cm)
    count_,
};

inline constexpr FieldLimit kFieldLimits[static_cast<int>(Field::count_)] = {
    {"fc'", "kgf/cm2", 100.0, 1400.0},
    {"fy", "kgf/cm2", 1000.0, 10000.0},
    {"淨保護層", "cm", 0.0, 100.0},
    {"粒料尺寸", "cm", 0.0, 100.0},
    {"樓高", "cm", 0.0, 100000.0},
    {"樓層高程", "cm", -100000.0, 1000000.0},
    {"梁寬深", "cm", 1.0, 10000.0},
    {"外跨梁深", "cm", 0.0, 10000.0},
    {"長度", "cm", 0.0, 100000.0},
    {"高差", "cm", -100000.0, 100000.0},
    {"柱寬", "cm", 0.0, 10000.0},
    {"柱寬深", "cm", 1.0, 10000.0},
    {"支承寬深", "cm", -10000.0, 10000.0},
    {"鋼筋根數", "", 0.0, 255.0},
    {"需求鋼筋量", "cm2", 0.0, 100000.0},
    {"需求 Av/s", "cm2/cm", 0.0, 1000.0},
    {"YIELD.FACTOR", "", 0.0, 1000.0},
    {"M3", "", -1e13, 1e13},
    {"桿件內力", "kgf, kgf-cm", -1e13, 1e13},
};

constexpr const FieldLimit& field_limit(Field f) { return kFieldLimits[static_cast<int>(f)]; }

// Whether v is a finite number within the field's bounds.
inline bool within(Field f, double v) {
    const FieldLimit& l = field_limit(f);
    return std::isfinite(v) && v >= l.low && v <= l.high;
}

// "<name> <text> 不在 <low> 至 <high> 之間", text as the input gives it (its
// first 40 bytes).
inline std::string out_of_bounds(Field f, std::string_view text) {
    const FieldLimit& l = field_limit(f);
    char bounds[96];
    std::snprintf(bounds, sizeof bounds, " 不在 %.10g 至 %.10g 之間", l.low, l.high);
    return std::string(l.name) + " " + std::string(text.substr(0, 40)) + bounds;
}

inline std::string out_of_bounds(Field f, double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%.15g", v);
    return out_of_bounds(f, std::string_view(text));
}

}  // namespace vorn
