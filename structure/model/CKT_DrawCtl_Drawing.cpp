/*
 * Fills the table of entity looks from constant defaults, then lets the profile replace them one
 * row at a time. profile_io serves both directions with the same keys, so a setting written is
 * found again on reading. Text sizes are held multiplied by kTableScale; text_width and
 * text_height divide that out and apply the print scale, for which fit_scale picks a value. A read
 * ends by passing two table entries on to the static rebar texts of beams and columns, so those
 * follow the table only after a read.
 */
#include "CKT_DrawCtl_Drawing.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string>

#include "CKT_Beam_RC.h"
#include "CKT_Column_RC.h"
#include "CVORN_Error.h"
#include "KTUI_profile.h"
#include "string_helpers.h"

namespace {

// Null until the first get, and again after set(nullptr); the next get then makes a controller
// with the table's defaults, not the profile's values.
CKT_DrawCtl_Drawing* g_instance = nullptr;

// One default look. A row's position is its Entity number, so rows and enum must keep the same
// order.
struct Row {
    // Also names the entry in the profile: changing it orphans the rows users have saved.
    const char* key;    // after "DRAWING_TALM_ENTITY_"
    const char* label;  // also the layer
    long colour;        // colour number
    float alpha;
    float r, g, b;
    BYTE width, pattern;  // lines
    // Zero for lines; size2 above 0 is what makes the entry a text.
    float size1, size2;   // texts: printed character width and height, cm
    long code;
};

// The table as the controller starts: lines with width and pattern, texts
// with their two printed sizes (2.5 mm high, the width three quarters of it;
// brace names 15:18, column rebar 12:15) and placement code.
const Row kRows[CKT_DrawCtl_Drawing::ENTITY_COUNT] = {
    {"Sheet_Boundary", "平面圖框", 1, 1.0f, 0, 0.75f, 0.75f, 1, 0, 0, 0, 1},  // 0 sheet boundary
    {"Column_1Line", "單柱線", 2, 1.0f, 1, 1, 0, 1, 0, 0, 0, 1},          // 1 column line
    {"Column_SectionUp", "單柱斷面線-上層", 4, 1.0f, 1, 1, 0, 1, 2, 0, 0, 1},          // 2 column section, story above
    {"Column_Section", "單柱斷面線-本層", 4, 1.0f, 1, 1, 0, 1, 0, 0, 0, 1},          // 3 column section
    {"Column_3D", "柱.3D", 2, 0.7f, 1, 1, 0, 1, 0, 0, 0, 1},          // 4 column 3D
    {"Column_Text", "單柱名", 2, 1.0f, 1, 1, 0, 1, 0, 0.1875f, 0.25f, 2},         // 5 column name
    {"ColumnGroup_1Line", "群組柱線", 2, 1.0f, 0, 1, 0, 1, 0, 0, 0, 1},          // 6 column group line
    {"ColumnGroup_Section", "群組柱斷面線", 4, 1.0f, 0, 1, 0, 1, 0, 0, 0, 1},          // 7 column group section
    {"ColumnGroup_Text", "群組柱名", 2, 1.0f, 0, 1, 0, 1, 0, 0.1875f, 0.25f, 2},         // 8 column group name
    {"Brace_1Line", "brace單線", 2, 1.0f, 1, 1, 0, 1, 0, 0, 0, 1},          // 9 brace line
    {"Brace_Text", "brace單名", 2, 1.0f, 1, 1, 0, 1, 0, 0.2083f, 0.25f, 4},        // 10 brace name
    {"BraceGroup_1Line", "brace群組線", 2, 1.0f, 0, 1, 0, 1, 0, 0, 0, 1},          // 11 brace group line
    {"BraceGroup_Text", "brace群組名", 2, 1.0f, 0, 1, 0, 1, 0, 0.2083f, 0.25f, 4},        // 12 brace group name
    {"Beam_1Line", "小梁單線", 6, 1.0f, 1, 0, 0, 1, 0, 0, 0, 1},          // 13 beam line
    {"Beam_2Line", "小梁雙線", 6, 1.0f, 1, 0, 0, 1, 0, 0, 0, 1},          // 14 beam outlines
    {"Beam_3D", "小梁3D", 6, 0.7f, 1, 0, 0, 1, 0, 0, 0, 1},          // 15 beam 3D
    {"Beam_Text", "小梁名", 3, 1.0f, 1, 1, 0, 1, 0, 0.1875f, 0.25f, 4},         // 16 beam name
    {"Beam_Rebar", "梁配筋字串", 3, 1.0f, 1, 1, 1, 1, 0, 0.1875f, 0.25f, 4},         // 17 beam rebar texts
    {"BeamGroup_1Line", "群組梁單線", 6, 1.0f, 1, 0, 1, 1, 0, 0, 0, 1},          // 18 beam group line
    {"BeamGroup_2Line", "群組梁雙線", 6, 1.0f, 1, 0, 1, 1, 0, 0, 0, 1},          // 19 beam group outlines
    {"BeamGroup_Text", "群組梁名", 3, 1.0f, 1, 1, 0, 1, 0, 0.1875f, 0.25f, 4},         // 20 beam group name
    {"Girder_1Line", "大梁單線", 6, 1.0f, 1, 0, 0, 1, 0, 0, 0, 1},          // 21 girder line
    {"Girder_2Line", "大梁雙線", 6, 1.0f, 1, 0, 0, 1, 0, 0, 0, 1},          // 22 girder outlines
    {"Girder_3D", "大梁3D", 6, 0.7f, 1, 0, 0, 1, 0, 0, 0, 1},          // 23 girder 3D
    {"Girder_Text", "大梁名", 3, 1.0f, 1, 1, 0, 1, 0, 0.1875f, 0.25f, 4},         // 24 girder name
    {"Column_Rebar", "柱配筋字串", 3, 1.0f, 1, 1, 1, 1, 0, 0.2f, 0.25f, 4},        // 25 column rebar texts
    {"TH_Beam_Elastic", "TimeHistory梁-elastic", 6, 1.0f, 0, 1, 0, 2, 0, 0, 0, 1},          // 26 time history, elastic beam
    {"TH_Beam_Yield", "TimeHistory梁-yield", 6, 1.0f, 1, 1, 0, 4, 0, 0, 0, 1},          // 27 time history, yielding beam
    {"TH_Beam_Failure", "TimeHistory梁-failure", 6, 1.0f, 1, 0, 0, 4, 0, 0, 0, 1},          // 28 time history, failing beam
    {"Wall_3D", "牆3D", 6, 0.7f, 1, 1, 0, 1, 0, 0, 0, 1},          // 29 wall 3D
    {"Wall_Text", "牆名", 3, 1.0f, 1, 1, 0, 1, 0, 0.1875f, 0.25f, 4},         // 30 wall name
    {"Wall", "Wall-牆", 6, 1.0f, 0.8f, 0.3f, 0.8f, 1, 0, 0, 0, 1}, // 31 wall
    {"Slab", "Slab-版", 6, 1.0f, 0.5f, 0.5f, 0, 1, 0, 0, 0, 1},    // 32 slab
    {"Ground", "Ground-地板", 6, 1.0f, 0.2f, 0.5f, 0.5f, 1, 0, 0, 0, 1}, // 33 ground
    {"Isolator", "隔震器-Isolator", 6, 1.0f, 0.2f, 0.5f, 0.5f, 5, 2, 0, 0, 1}, // 34 isolator
};

}  // namespace

// Every entry is filled before any profile is read, so a row that is absent or refused later still
// leaves a complete look.
CKT_DrawCtl_Drawing::CKT_DrawCtl_Drawing() : mo_Entities(ENTITY_COUNT) {
    for (long i = 0; i < ENTITY_COUNT; ++i) {
        const Row& row = kRows[i];
        CTALM_Entity_Attribute& a = mo_Entities[static_cast<size_t>(i)];
        a.mf_Red = row.r;
        a.mf_Green = row.g;
        a.mf_Blue = row.b;
        a.mu_LineWidth = row.width;
        a.mu_LinePattern = row.pattern;
        // Printed cm become model cm at 1:50: a height of 0.25 is held as 12.5.
        a.mf_TextSize1 = row.size1 * static_cast<float>(kTableScale);
        a.mf_TextSize2 = row.size2 * static_cast<float>(kTableScale);
        a.ml_Placement = row.code;
        a.mo_Key = row.key;
        a.mo_Label = row.label;
        a.mo_Layer = row.label;
        a.ml_Colour = row.colour;
        a.mf_Alpha = row.alpha;
        // The rows with text sizes are the texts.
        a.ml_Kind = row.size2 > 0 ? 0 : 1;
    }
    // The factor is the unit's length in cm, which paper_unit reads back as to_std(1.0).
    mo_Unit.add_unit("cm", 1.0, "%.2lf");
    mo_Unit.add_unit("mm", 0.1, "%.2lf");
    mo_Unit.set_current(0);
}

// Red goes in the lowest byte. Ground (0.2, 0.5, 0.5) gives bytes 51, 128, 128, so 0x00808033.
unsigned int CKT_DrawCtl_Drawing::get_color(long i) {
    const CTALM_Entity_Attribute& a = get_entity_attribute(i);
    auto byte = [](float v) {
        // Clamped first, since a component above 1 would spill into the next colour's byte.
        const float c = v < 0 ? 0 : v > 1 ? 1 : v;
        return static_cast<unsigned int>(c * 255.0f + 0.5f);
    };
    return byte(a.mf_Red) | (byte(a.mf_Green) << 8) | (byte(a.mf_Blue) << 16);
}

// The order matters on a read: the size factor must be known before the rows are taken, and the
// rows must be in before the rebar texts copy from them.
void CKT_DrawCtl_Drawing::profile_io(long flag) {
    const char* params = "CVORN_Parameters_Drawing";
    const char* section = "DrawCtl_Drawing";
    struct Mode {
        const char* key;
        long* value;
    } modes[] = {{"ml_Mode_Beam_Color", &ml_Mode_Beam_Color},
                 {"ml_Mode_Brace_Color", &ml_Mode_Brace_Color},
                 {"ml_Mode_Column_Color", &ml_Mode_Column_Color}};
    for (const Mode& m : modes) {
        // The read stores straight into the member, so text that is no number, or a mode other
        // than 0 and 1, is put back to 1 rather than to the former value.
        if (flag)
            ini_write(params, m.key, nullptr, "%ld", *m.value);
        else if (ini_read(params, m.key, "1", nullptr, "%ld", m.value) != 1 || *m.value < 0 || *m.value > 1)
            *m.value = 1;
    }
    // In Name_Anchor order, because the index also selects the anchor.
    const char* anchor_keys[NAME_ANCHOR_COUNT] = {"mo_StartPoint_ColumnName", "mo_StartPoint_BeamName",
                                                  "mo_StartPoint_BraceName"};
    for (long i = 0; i < NAME_ANCHOR_COUNT; ++i) {
        if (flag)
            ini_write(params, anchor_keys[i], nullptr, "%s", mo_Name_Anchors[i].to_text().c_str());
        else
            mo_Name_Anchors[i].from_text(ini_read(params, anchor_keys[i], "", nullptr).str());
    }
    // The lower bound is exclusive so that a sheet size of 0 fails. The height difference may
    // equal -100000, hence its bound lies 1e-9 below that.
    struct Sheet {
        const char* key;
        double* value;
        double lower;  // exclusive
        double upper;
    } sheet[] = {{"md_Sheet_Width", &md_Sheet_Width, 0.0, 1e9},
                 {"md_Sheet_Height", &md_Sheet_Height, 0.0, 1e9},
                 {"md_dH_FloorName_FrameBottom", &md_dH_FloorName_FrameBottom, -kMax_dH_FloorName - 1e-9,
                  kMax_dH_FloorName}};
    for (const Sheet& k : sheet) {
        if (flag) {
            ini_write(section, k.key, nullptr, "%.10g", *k.value);
            continue;
        }
        // Read into a local, so a missing, non-finite or out-of-range value leaves the setting
        // untouched.
        double v = 0;
        if (ini_read(section, k.key, "", nullptr, "%lf", &v) == 1 && std::isfinite(v) && v > k.lower && v <= k.upper)
            *k.value = v;
    }
    // The big font is a static member shared by all entries, so it is stored once and not per row;
    // an empty value keeps the current one.
    if (flag)
        ini_write(section, "BigFont", nullptr, "%s", CTALM_Entity_Attribute::m_BigFileName.GetString());
    else if (const CString big = ini_read(section, "BigFont", "", nullptr); !big.IsEmpty())
        CTALM_Entity_Attribute::m_BigFileName = big;
    // The rows keep printed text sizes in the drawing unit; rows written
    // before they said so keep the table's own model sizes.
    const char* printed_key = "text_sizes";
    // Model cm per printed drawing unit: 50 with cm, 5 with mm. A 2.5 mm height is thus 0.25 x 50
    // or 2.5 x 5, both 12.5.
    const float to_table = static_cast<float>(kTableScale * paper_unit());
    float from_row = to_table;
    // The mark must be written together with the rows: without it the next read would take their
    // printed sizes as model cm, 0.25 instead of 12.5.
    if (flag)
        ini_write(section, printed_key, nullptr, "%s", "printed");
    else if (ini_read(section, printed_key, "", nullptr).str() != "printed")
        from_row = 1.0f;
    for (CTALM_Entity_Attribute& a : mo_Entities) {
        const CString key = CString("DRAWING_TALM_ENTITY_") + a.mo_Key;
        const CString font_key = key + ".font";
        // The font has its own key and is taken before the row is checked, so it is kept even when
        // the row below is refused.
        if (a.ml_Kind == 0) {
            if (flag) {
                ini_write(section, font_key.GetString(), nullptr, "%d;%s", a.mu_TrueType, a.mo_FontName.GetString());
            } else {
                const std::string font = ini_read(section, font_key.GetString(), "", nullptr).str();
                // Expects "0;name" or "1;name"; other text leaves both the type and the name as
                // they were.
                if (font.size() >= 2 && (font[0] == '0' || font[0] == '1') && font[1] == ';') {
                    a.mu_TrueType = static_cast<BYTE>(font[0] - '0');
                    a.mo_FontName = font.substr(2).c_str();
                }
            }
        }
        if (flag) {
            ini_write(section, key.GetString(), nullptr, "%s;%.3f,%.3f,%.3f,%.3f;%d;%d;%g;%g;%ld",
                      a.mo_Layer.GetString(), a.mf_Red, a.mf_Green, a.mf_Blue, a.mf_Alpha, a.mu_LineWidth,
                      a.mu_LinePattern, a.mf_TextSize1 / to_table, a.mf_TextSize2 / to_table, a.ml_Placement);
            continue;
        }
        // The layer is everything before the last six fields.
        const std::string value = ini_read(section, key.GetString(), "", nullptr).str();
        // Cut from the right, because a layer name may itself hold semicolons:
        // "A;B;1,1,0,1;1;0;0;0;1" gives the layer "A;B" after six steps.
        size_t cut = value.size();
        int fields = 0;
        while (fields < 6 && cut > 0) {
            cut = value.rfind(';', cut - 1);
            if (cut == std::string::npos) break;
            ++fields;
        }
        // Also skips a missing key, whose value is empty, and a row with an empty layer name.
        if (fields < 6 || cut == 0 || cut == std::string::npos) continue;
        // "r,g,b,alpha;width;pattern;s1;s2;code", each field a whole number.
        std::vector<std::string_view> f;
        // Commas and semicolons both split here: four colour parts, width, pattern, two sizes and
        // the code make nine.
        if (view_2_views(std::string_view(value).substr(cut + 1), f, ",;") != 9) continue;
        double d[9] = {};
        long n[9] = {};
        bool numbers = true;
        // Fields 4, 5 and 8 (width, pattern, code) must be integers, the others may have decimals.
        // The magnitude limits keep the narrowing casts below in range.
        for (size_t k = 0; k < 9 && numbers; ++k)
            numbers = k == 4 || k == 5 || k == 8 ? text_to_long(f[k], n[k]) && std::labs(n[k]) <= 1000000
                                                 : text_to_double(f[k], d[k]) && std::fabs(d[k]) <= 1e9;
        if (!numbers) continue;
        const float r = static_cast<float>(d[0]), g = static_cast<float>(d[1]), b = static_cast<float>(d[2]),
                    alpha = static_cast<float>(d[3]), s1 = static_cast<float>(d[6]), s2 = static_cast<float>(d[7]);
        const int width = static_cast<int>(n[4]), pattern = static_cast<int>(n[5]);
        const long code = n[8];
        // Written as what is accepted, so a NaN fails too. Unlike get_color, a component outside 0
        // to 1 refuses the row instead of being clamped.
        auto unit = [](float v) { return v >= 0 && v <= 1; };
        // Width and pattern must fit a BYTE, and the placement code runs from 1 to 9.
        if (!unit(r) || !unit(g) || !unit(b) || !unit(alpha) || width < 0 || width > 255 || pattern < 0 ||
            pattern > 255 || !(s1 >= 0 && s1 < 1e6f) || !(s2 >= 0 && s2 < 1e6f) || code < 1 || code > 9)
            continue;
        // A text row without a size would print nothing.
        if (a.mf_TextSize2 > 0 && !(s1 > 0 && s2 > 0)) {
            CVORN_Error::report("CKT_DrawCtl_Drawing::profile_io", __LINE__,
                                (CString("NG: ") + key + ": 字高為 0, 保留原設定").GetString());
            continue;
        }
        // Nothing of the row is stored before all its checks have passed, so an entry never mixes
        // old and new values.
        a.mo_Layer = value.substr(0, cut).c_str();
        a.mf_Red = r;
        a.mf_Green = g;
        a.mf_Blue = b;
        a.mf_Alpha = alpha;
        a.mu_LineWidth = static_cast<BYTE>(width);
        a.mu_LinePattern = static_cast<BYTE>(pattern);
        // from_row is 1 for rows already in model cm, otherwise the factor of the current drawing
        // unit.
        a.mf_TextSize1 = s1 * from_row;
        a.mf_TextSize2 = s2 * from_row;
        a.ml_Placement = code;
    }
    // Writing changes no setting, so there is nothing to pass on.
    if (flag) return;
    // The rebar texts of the views take the sizes and colours of their kinds.
    const struct {
        long kind;
        CKT_String* text;
    } pushes[] = {{BEAM_REBAR, &CKT_Beam_RC::mo_String_Rebar}, {COLUMN_REBAR, &CKT_Column_RC::mo_String_Rebar}};
    for (const auto& p : pushes) {
        const CTALM_Entity_Attribute& a = get_entity_attribute(p.kind);
        p.text->set_text_size(a.mf_TextSize1, a.mf_TextSize2);
        p.text->set_color(a.mf_Red, a.mf_Green, a.mf_Blue);
    }
}

// The result is a factor of the divisor used when sizes are written, so a zero, negative or
// non-finite unit falls back to 1, that is cm.
double CKT_DrawCtl_Drawing::paper_unit() {
    const double unit = mo_Unit.to_std(1.0);
    return unit > 0 && std::isfinite(unit) ? unit : 1.0;
}

// The default name width 0.1875 is held as 9.375; at 1:100 it gives 9.375 / 50 x 100 = 18.75 model
// cm.
double CKT_DrawCtl_Drawing::text_width(long i, double scale) {
    return get_entity_attribute(i).mf_TextSize1 / kTableScale * scale;
}

double CKT_DrawCtl_Drawing::text_height(long i, double scale) {
    return get_entity_attribute(i).mf_TextSize2 / kTableScale * scale;
}

double CKT_DrawCtl_Drawing::fit_scale(double width, double height) {
    // One extent may be zero, as for members all in one line; only when neither is positive, or
    // one is not finite, is there nothing to fit.
    if (!(width > 0 || height > 0) || !std::isfinite(width) || !std::isfinite(height)) return kTableScale;
    // The members within the paper less a border and a band for the labels
    // outside them, each 15 mm a side.
    const double margin = 2.0 * (15.0 + 15.0);
    // Extents turn from cm to mm, and the tighter direction decides. 3000 x 2000 cm needs 30000 /
    // 781 = 38.4 and 20000 / 534 = 37.5, so 1:40 is chosen.
    const double exact = std::max(width * 10.0 / (kPaperWidth - margin), height * 10.0 / (kPaperHeight - margin));
    static const double preferred[] = {1,   2,   5,   10,  20,  25,  30,  40,  50,  60,  75,
                                       100, 125, 150, 200, 250, 300, 400, 500, 600, 750, 1000};
    // Relies on the list being ascending: the first scale that fits is the largest drawing.
    for (double n : preferred)
        if (n >= exact) return n;
    // Beyond 1000 the scale rounds up to a multiple of 500: 1100 gives 1500.
    return std::ceil(exact / 500.0) * 500.0;
}

// The position in the list is the mode number, so the order must match modes 0 and 1.
const std::vector<CString>& CKT_DrawCtl_Drawing::color_mode_names() {
    static const std::vector<CString> names = {"by-member", "by-group"};
    return names;
}

CKT_DrawCtl_Drawing* CKT_DrawCtl_Drawing::get() {
    if (!g_instance) g_instance = new CKT_DrawCtl_Drawing;
    return g_instance;
}

// Takes the pointer as it is; entry references obtained from the former controller still refer to
// that one.
void CKT_DrawCtl_Drawing::set(CKT_DrawCtl_Drawing* p) { g_instance = p; }

CTALM_Entity_Attribute& CKT_DrawCtl_Drawing::get_entity_attribute(long i) {
    // A change made through the reference for a bad index lands on the sheet boundary's entry.
    if (i < 0 || i >= static_cast<long>(mo_Entities.size())) return mo_Entities.front();
    return mo_Entities[static_cast<size_t>(i)];
}
