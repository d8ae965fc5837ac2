/*
 * Stores, parses, prints and compares the stirrups of a section. Sizes are held as ids of the
 * active rebar table, so names and areas are looked up at the time of the call. The update methods
 * judge by inq_Av_s, steel per cm, except for the envelope and plain replacement in
 * update_critical3.
 */
#include "CVORN_Stirrup.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "CArchive.h"
#include "CVORN_RebarTableCtl.h"
#include "string_helpers.h"

void CVORN_Stirrup::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // Fixed 32-bit values keep the stored form independent of the width of long; reading must
        // follow the same order.
        ar << static_cast<int32_t>(ml_Num) << static_cast<int32_t>(ml_Size) << md_Spacing;
        return;
    }
    int32_t num = 0, size = 0;
    ar >> num >> size >> md_Spacing;
    ml_Num = num;
    ml_Size = size;
}

CString CVORN_Stirrup::inq_text() const {
    CString text;
    if (is_empty()) return text;
    if (ml_Num > 1) text.Format("%ld-", ml_Num);
    text.AppendFormat("%s@%g", REBAR_NAME(ml_Size).GetString(), md_Spacing);
    return text;
}

CString CVORN_Stirrup::inq_size(int flag) const { return flag ? REBAR_NAME_digit(ml_Size) : REBAR_NAME(ml_Size); }

// For 2-#4 this is 2 × 2 × 1.267 = 5.068 cm²; at 15 cm spacing inq_Av_s gives about 0.338.
double CVORN_Stirrup::inq_Av() const { return ml_Num > 0 ? 2.0 * ml_Num * REBAR_AREA(ml_Size) : 0.0; }

double CVORN_Stirrup::inq_Av_s() const { return md_Spacing > 0.0 ? inq_Av() / md_Spacing : 0.0; }

void CVORN_Stirrup::update(const CVORN_Stirrup& other) {
    if (other.is_empty()) return;
    // A tie keeps this one's arrangement.
    if (is_empty() || other.inq_Av_s() > inq_Av_s()) *this = other;
}

void CVORN_Stirrup::update2(CVORN_Stirrup& other) {
    update(other);
    other = *this;
}

int CVORN_Stirrup::init(const char* text) {
    if (!text) return 0;
    std::string t;
    for (const char* p = text; *p; ++p)
        if (*p != ' ' && *p != '\t') t += *p;
    const size_t hash = t.find('#');
    const size_t at = t.find('@');
    if (hash == std::string::npos || at == std::string::npos || at < hash) return 0;
    long hoops = 1;
    if (hash > 0) {
        std::string count = t.substr(0, hash);
        // "2 - #4 @ 15" has become "2-#4@15" by now, so count is "2-" and loses its dash. A lone
        // dash leaves it empty and is refused.
        if (count.back() == '-') count.pop_back();
        if (count.empty() || count.find_first_not_of("0123456789") != std::string::npos || count.size() > 3) return 0;
        if (!text_to_long(count, hoops) || hoops <= 0) return 0;
    }
    const long size = REBAR_ID(t.substr(hash, at - hash).c_str());
    if (size < 0) return 0;
    const std::string spacing = t.substr(at + 1);
    if (spacing.empty()) return 0;
    double s = 0.0;
    if (!text_to_double(spacing, s) || s <= 0.0) return 0;
    // Members are written only after all parts have passed, which keeps a refused text from
    // changing this object.
    ml_Num = hoops;
    ml_Size = size;
    md_Spacing = s;
    return 1;
}

CString CVORN_Stirrup::inq_text_scale(const char* prefix, double scale) const {
    CString text;
    if (is_empty()) return text;
    text = prefix ? prefix : "";
    if (ml_Num > 1) text.AppendFormat("%ld-", ml_Num);
    text.AppendFormat("%s@%g", REBAR_NAME(ml_Size).GetString(), md_Spacing * scale);
    return text;
}

int CVORN_Stirrup::is_equal(const CVORN_Stirrup& other, double tolerance) const {
    return ml_Num == other.ml_Num && ml_Size == other.ml_Size &&
                   std::fabs(md_Spacing - other.md_Spacing) <= std::fabs(tolerance)
               ? 1
               : 0;
}

int CVORN_Stirrup::update_critical3(const CVORN_Stirrup& other, long mode, double tolerance) {
    const CVORN_Stirrup was = *this;
    // Handled ahead of the empty test, so that an empty other can clear this one.
    if (mode == 3) {
        *this = other;
        return *this == was ? 0 : 1;
    }
    if (other.is_empty()) return 0;
    const double tol = std::fabs(tolerance);
    if (mode == 1) {
        if (is_empty()) {
            *this = other;
        } else {
            // Each part is raised on its own, so the result may match neither input: #4@15 with
            // 2-#3@10 gives 2-#4@10.
            if (other.ml_Num > ml_Num) ml_Num = other.ml_Num;
            if (REBAR_AREA(other.ml_Size) > REBAR_AREA(ml_Size)) ml_Size = other.ml_Size;
            if (other.md_Spacing < md_Spacing) md_Spacing = other.md_Spacing;
        }
    } else if (mode == 2) {
        // The tolerance is a ratio: at 0.05, 0.30 replaces 0.32 because it is below 0.304.
        if (is_empty() || other.inq_Av_s() < inq_Av_s() * (1.0 - tol)) *this = other;
    } else {
        if (is_empty() || other.inq_Av_s() > inq_Av_s() * (1.0 + tol)) *this = other;
    }
    return *this == was ? 0 : 1;
}
