/*
 * Keeps the list of RC beam design parameter sets, moves them to and from the profile, shows some
 * of them in a dialog and derives bar counts from them. get() answers the set in force, creating a
 * default one when the list is empty, and cal_rebar_count takes its threshold from there. load_all
 * goes through profile_io_all, which replaces every set and calls profile_io_set on each, so
 * pointers obtained earlier from get() are dead afterwards. The output switches have their own
 * path: edit_ui_Output_Option records its button ids and OnGridNotify compares notices with them.
 */
#include "CVORN_DesignCtl_BeamRC.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "CVORN_DLGx.h"
#include "CVORN_Diagnostics.h"
#include "CVORN_Error.h"
#include "CVORN_Material_Properties.h"
#include "CVORN_RebarTableCtl.h"
#include "KTUI_profile.h"
#include "string_helpers.h"

std::vector<CVORN_DesignCtl_BeamRC*> CVORN_DesignCtl_BeamRC::mo_DesignCtls;
long CVORN_DesignCtl_BeamRC::ml_Active_ID = 0;

const std::vector<CString> CVORN_DesignCtl_BeamRC::mo_Names_Calculate_dP = {"0.指定d'", "1.保護層+箍筋+主筋/2"};
const std::vector<CString> CVORN_DesignCtl_BeamRC::mo_Names_Calculate_Vc = {"0.Vc=0.53√fc' bd",
                                                                            "1.Vc依式(4-5)詳算"};
const std::vector<CString> CVORN_DesignCtl_BeamRC::mo_Names_Scheme = {"方案1.計算", "方案2.選表"};
const std::vector<CString> CVORN_DesignCtl_BeamRC::mo_Names_Priority = {"1.箍筋號數優先", "2.箍數優先"};

namespace {

constexpr const char* kSection = "CVORN_DesignCtl_BeamRC";
// Clear spacing of main bars, at least (ACI 318-11 7.6.1).
constexpr double kLeastClear = 2.5;

// Frees the sets still listed at process exit. g_owner is defined after mo_DesignCtls in the same
// unit, so it is destroyed first, while the vector still exists.
struct Owner {
    ~Owner() {
        for (CVORN_DesignCtl_BeamRC* c : CVORN_DesignCtl_BeamRC::mo_DesignCtls) delete c;
        CVORN_DesignCtl_BeamRC::mo_DesignCtls.clear();
    }
};
Owner g_owner;

// One setting of a set: its key and where it lives.
struct Key {
    const char* name;
    enum Kind { D, L, I, T, DS } kind;
    size_t offset;  // from the control
};

}  // namespace

// ---- output options ---------------------------------------------------------------

const std::vector<CString>& CKT_Output_Option_Beam_RC::names() {
    // A name's place here is its index in mb_Options and its character in the stored option
    // string. Reordering names changes what saved switches mean, and only a changed count is
    // noticed on reading.
    static const std::vector<CString> kNames = {
        "9.1 只輸出屬於梁群組之梁", "9.2 只輸出有標記之梁", "9.3 設計參數",         "9.4 載重組合(分析檔)",
        "9.5 配筋表(分析程式)",     "9.6 三斷面極值",       "9.7 各斷面極值",       "9.8 斷面設計細項",
        "9.9 Vc 計算細項",          "9.10 扭力計算細項",    "9.11 耐震設計步驟",    "9.12 地震剪力檢核",
        "9.13 15.4.2 調整前後主筋"};
    return kNames;
}

// Every part of the report starts on; the two that pick beams (by group,
// by mark) start off, so that a new user gets the report of every beam.
CKT_Output_Option_Beam_RC::CKT_Output_Option_Beam_RC() : mb_Options(names().size(), 1) {
    mb_Options[0] = mb_Options[1] = 0;
}

void CKT_Output_Option_Beam_RC::turn_all(int on) { std::fill(mb_Options.begin(), mb_Options.end(), on ? 1 : 0); }

void CKT_Output_Option_Beam_RC::toggle() {
    for (int& v : mb_Options) v = v ? 0 : 1;
}

// ---- the base ---------------------------------------------------------------------

long CVORN_DesignCtl::cal_rebar_count(double area, double bar_area) {
    if (!std::isfinite(area) || !std::isfinite(bar_area) || area <= 0.0 || bar_area <= 0.0) return 0;
    const double bars = area / bar_area;
    // With a threshold of 0.05, 2.03 bars count as 2 and 2.07 as 3. The 1e-12 stops a remainder
    // equal to the threshold from adding a bar through rounding.
    const double whole = std::floor(bars);
    const double threshold = CVORN_DesignCtl_BeamRC::get()->md_Round_Threshold;
    return static_cast<long>(whole) + (bars - whole > threshold + 1e-12 ? 1 : 0);
}

// Reading builds each set afresh, so a key missing from the profile gives the default, not the
// value held before. The object this runs on must not be one of those in sets, because reading
// deletes them all.
void CVORN_DesignCtl::profile_io_all(long io, long& active_id, std::vector<CVORN_DesignCtl_BeamRC*>& sets) {
    const char* section = mo_Section.GetString();
    if (io) {
        // A non-zero version marks the profile as holding sets; the read branch takes 0,0,0,0 to
        // mean that none are stored.
        mo_Version.set(2016, 12, 24, 1);
        if (sets.empty()) CVORN_Error::report("CVORN_DesignCtl::profile_io_all", 170, "nSet=0");
        ini_write(section, "version", nullptr, "%ld,%ld,%ld,%ld", mo_Version.get_part(0), mo_Version.get_part(1),
                  mo_Version.get_part(2), mo_Version.get_part(3));
        ini_write(section, "id", nullptr, "%ld", active_id);
        ini_write(section, "nSet", nullptr, "%ld", static_cast<long>(sets.size()));
        for (size_t i = 0; i < sets.size(); ++i) {
            CString name;
            name.Format("%s-%ld", section, static_cast<long>(i));
            sets[i]->profile_io_set(mo_Version, name.GetString(), 1);
        }
        return;
    }
    const CString text = ini_read(section, "version", "0,0,0,0", nullptr);
    std::vector<long> parts;
    string_2_tokens(text.GetString(), parts, ",. ");
    // Pads or cuts to exactly four parts, so the indexing below holds whatever the text contained.
    parts.resize(4, 0);
    mo_Version.set(parts[0], parts[1], parts[2], parts[3]);
    const bool none = parts[0] == 0 && parts[1] == 0 && parts[2] == 0 && parts[3] == 0;
    long count = 1;
    if (none) {
        active_id = 0;
    } else {
        active_id = 0;
        ini_read(section, "id", "0", nullptr, "%ld", &active_id);
        ini_read(section, "nSet", "0", nullptr, "%ld", &count);
        // A profile is outside input: a count beyond any real list is a
        // damaged file, not a thousand sets.
        if (count <= 0 || count > 1000) count = 1;
    }
    // Shrinking the vector would drop the pointers without freeing them, so surplus sets are
    // deleted first. Slots added by the resize are null, which delete accepts.
    while (static_cast<long>(sets.size()) > count) {
        delete sets.back();
        sets.pop_back();
    }
    sets.resize(static_cast<size_t>(count), nullptr);
    if (active_id < 0) active_id = 0;
    // An id past the end falls back to the last set: 5 with three sets becomes 2.
    if (active_id >= count) active_id = count - 1;
    for (long i = 0; i < count; ++i) {
        delete sets[static_cast<size_t>(i)];
        auto* set = new CVORN_DesignCtl_BeamRC();
        sets[static_cast<size_t>(i)] = set;
        CString name;
        // Without a stored version the single set is read from the bare section, with no "-0"
        // suffix; keys found there still count.
        if (none)
            name = section;
        else
            name.Format("%s-%ld", section, i);
        set->profile_io_set(mo_Version, name.GetString(), 0);
    }
}

// ---- the beam control ---------------------------------------------------------------

CVORN_DesignCtl_BeamRC::CVORN_DesignCtl_BeamRC() {
    mo_Section = kSection;
    Table_Rebar_MaxCounts_import_tables();
}

// The list keeps ownership of the object answered. An id outside the list is reset to 0
// permanently, not just for this call.
CVORN_DesignCtl_BeamRC* CVORN_DesignCtl_BeamRC::get() {
    if (mo_DesignCtls.empty()) mo_DesignCtls.push_back(new CVORN_DesignCtl_BeamRC());
    if (ml_Active_ID < 0 || ml_Active_ID >= static_cast<long>(mo_DesignCtls.size())) ml_Active_ID = 0;
    return mo_DesignCtls[static_cast<size_t>(ml_Active_ID)];
}

// Leaves the list empty; the default set appears at the next get().
void CVORN_DesignCtl_BeamRC::reset_all() {
    for (CVORN_DesignCtl_BeamRC* c : mo_DesignCtls) delete c;
    mo_DesignCtls.clear();
    ml_Active_ID = 0;
}

void CVORN_DesignCtl_BeamRC::load_all() {
    // A temporary control supplies the section name and the version, and outlives the listed sets
    // that the read deletes.
    CVORN_DesignCtl_BeamRC scratch;
    scratch.profile_io_all(0, ml_Active_ID, mo_DesignCtls);
}

// The key text is the member's spelling, so renaming a member also renames its profile key and
// values saved under the old name are no longer found.
#define KEY(member, kind) Key{#member, Key::kind, offsetof(CVORN_DesignCtl_BeamRC, member)}

// One table drives both directions, so a new setting needs a single row with the right kind. A
// member without a row is neither saved nor restored; the output switches are handled separately
// after the loop.
void CVORN_DesignCtl_BeamRC::profile_io_set(const CVORN_Version&, const char* section, long io) {
    // offsetof on this class is conditionally supported; every compiler we
    // build with supports it for these plain members.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    static const Key kKeys[] = {
        KEY(mo_Name, T),
        KEY(mb_Design_Longitude, I), KEY(mb_Design_Stirrup, I), KEY(mb_Design_Torsion, I),
        KEY(md_Flexure_c_d_Max, D), KEY(ml_Calculate_dP, L), KEY(md_dP, D), KEY(mb_Cantilever_As_Main, I),
        KEY(mb_Single_Span_Equal, I), KEY(mb_Girder_By_Name, I), KEY(mo_Girder_Names, T),
        KEY(ml_Count_Scheme, L), KEY(md_Main_Clear_Min_cm, D), KEY(md_Main_Clear_Min_db, D),
        KEY(ml_Table_Index, L), KEY(ml_Least_Outer, L), KEY(ml_Least_Inner, L), KEY(ml_Max_Layers[0], L),
        KEY(ml_Max_Layers[1], L), KEY(mb_Girder_Top_GE_Btm, I), KEY(ml_Straight_Count_Diff, L),
        KEY(md_Straight_Width_Diff, D), KEY(mb_NG_Use_Min, I), KEY(mb_Short_Straight, I), KEY(md_Short_Length, D),
        KEY(md_Round_Threshold, D), KEY(md_Mid_Bottom_Factor, D), KEY(md_End_Gap_Straight, D),
        KEY(md_Mid_Zone[0], D), KEY(md_Mid_Zone[1], D), KEY(md_Mid_Zone[2], D), KEY(md_Mid_Zone[3], D),
        KEY(ml_Calculate_Vc, L), KEY(ml_Stirrup_Priority, L), KEY(ml_Stirrup_Max_Hoops, L),
        KEY(ml_Stirrup_End_Least, L), KEY(ml_Stirrup_Size_Increase, L), KEY(md_Stirrup_Max_Spacing, D),
        KEY(md_Stirrup_Max_d, D), KEY(mb_Floor_Limit, I), KEY(md_Stirrup_Preferred, DS),
        KEY(md_Stirrup_Preferred_Tol, D), KEY(mb_Stirrup_Same_Ends, I), KEY(mb_Girder_Ductile_Spacing, I),
        KEY(md_Ductile_Increment, D), KEY(mb_Mid_Raise, I), KEY(mb_Ends_Raise, I), KEY(mb_Mid_Like_Ends, I),
        KEY(md_Mid_Like_Ends_Ratio, D), KEY(mb_Wall_Two_Zones, I), KEY(md_Wall_Zone_Reduction, D),
        KEY(md_ETABS_Torsion_Factor, D), KEY(md_ETABS_Mid_Reduction, D), KEY(md_Al_Factor, D),
        KEY(md_Side_Bar_Depth, D), KEY(md_Side_Bar_Spacing, D), KEY(md_Shear_Factor_DL, D),
        KEY(md_Shear_Factor_D, D), KEY(md_Shear_Factor_L, D), KEY(md_Vc_End, D), KEY(md_Vc_Mid, D),
        KEY(mb_Mid_Ductile, I), KEY(mb_Check_15_4_2_2, I), KEY(mb_Top_Mid_Third, I), KEY(mb_As_Min_14_fy, I),
        KEY(mb_As_Min_Check, I), KEY(mb_As_Min_Apply_A, I), KEY(mb_As_Min_Apply_B, I),
        KEY(md_Rho_b_Factor, D), KEY(mb_Torsion_Check_4_7_5, I),
    };
#pragma GCC diagnostic pop
    char* base = reinterpret_cast<char*>(this);
    for (const Key& k : kKeys) {
        void* at = base + k.offset;
        // Array members are written with their index: "ml_Max_Layers[0]".
        const char* key = k.name;
        if (io) {
            switch (k.kind) {
            // Seventeen significant digits bring a finite double back unchanged, so repeated
            // saving and loading does not shift a setting.
            case Key::D: ini_write(section, key, nullptr, "%.17g", *static_cast<double*>(at)); break;
            case Key::L: ini_write(section, key, nullptr, "%ld", *static_cast<long*>(at)); break;
            case Key::I: ini_write(section, key, nullptr, "%d", *static_cast<int*>(at)); break;
            case Key::T: {
                const CString& s = *static_cast<CString*>(at);
                // An empty text is kept as a single blank-free marker.
                ini_write(section, key, nullptr, "%s", s.IsEmpty() ? "\"\"" : s.GetString());
                break;
            }
            case Key::DS: {
                CString s;
                // The comma goes before each value but the first: 10 and 12.5 give "10,12.5". %g
                // keeps six significant digits.
                for (double v : *static_cast<std::vector<double>*>(at)) s.AppendFormat(s.IsEmpty() ? "%g" : ",%g", v);
                ini_write(section, key, nullptr, "%s", s.IsEmpty() ? "\"\"" : s.GetString());
                break;
            }
            }
            continue;
        }
        const CString text = ini_read(section, key, "", nullptr);
        // A missing key leaves the member alone. A text or list that was saved empty arrives as
        // the two-quote marker instead, so the two cases stay distinct.
        if (text.IsEmpty()) continue;
        switch (k.kind) {
        // A number is read whole (a value that is none is said and the
        // setting keeps what it held).
        case Key::D: ini_read(section, key, "", nullptr, "%lf", static_cast<double*>(at)); break;
        case Key::L: ini_read(section, key, "", nullptr, "%ld", static_cast<long*>(at)); break;
        case Key::I: ini_read(section, key, "", nullptr, "%d", static_cast<int*>(at)); break;
        case Key::T: *static_cast<CString*>(at) = text == "\"\"" ? CString() : text; break;
        case Key::DS: {
            std::vector<double> values;
            // Values are parsed into a local vector, so a bad field cannot leave the setting half
            // replaced. The marker skips parsing and yields an empty list.
            if (text != "\"\"" && string_2_tokens(text.GetString(), values, ", ") < 0) {
                // A list with a field that is no number is not taken.
                CVORN_Diagnostics::sink().report(
                    (CString("設定 [") + section + "] " + key + "=" + text + ": 不是完整的數值, 未採用, 沿用預設")
                        .GetString(),
                    CVORN_Diagnostics::kWarning);
                break;
            }
            *static_cast<std::vector<double>*>(at) = values;
            break;
        }
        }
    }
    if (io) {
        CString options;
        for (int v : mo_Output_Option.mb_Options) options += v ? '1' : '0';
        ini_write(section, "mo_Output_Option", nullptr, "%s", options.GetString());
    } else {
        // Switches stored by another version of the list (another count)
        // meant other things: the defaults stay.
        CString options = ini_read(section, "mo_Output_Option", "", nullptr);
        // Clearing the text makes the loop below run zero times. The thirteen default switches are
        // stored as "0011111111111".
        if (options.GetLength() != static_cast<int>(mo_Output_Option.mb_Options.size())) options = "";
        for (int i = 0; i < options.GetLength() && i < static_cast<int>(mo_Output_Option.mb_Options.size()); ++i)
            mo_Output_Option.mb_Options[static_cast<size_t>(i)] = options[i] == '1' ? 1 : 0;
    }
}

#undef KEY

long CVORN_DesignCtl_BeamRC::OnGridNotify(CVORN_DLGx* dlg, unsigned long long code, long long item) {
    if (!dlg || code != 21) return 0;
    const long id = dlg->dlg_getItemID(item);
    // Both button ids are -1 until edit_ui_Output_Option has run; the id >= 0 test keeps an item
    // id of -1 from matching them.
    if (id == ml_Id_Output_All && id >= 0) {
        mo_Output_Option.turn_all(1);
    } else if (id == ml_Id_Output_Toggle && id >= 0) {
        mo_Output_Option.toggle();
    } else {
        return 0;
    }
    dlg->dlg_flushControl_Item(nullptr);
    return 1;
}

long CVORN_DesignCtl_BeamRC::edit_ui_Output_Option(CVORN_DLGx* dlg, const char* caption) {
    dlg->dlg_item_group(caption);
    // The button ids go into this object's members, so OnGridNotify must be called on the same
    // object that built the rows.
    dlg->dlg_item_buttons("全開 1/t反向 1", 0, 2, &ml_Id_Output_All, &ml_Id_Output_Toggle, nullptr);
    const auto& names = CKT_Output_Option_Beam_RC::names();
    for (size_t i = 0; i < names.size() && i < mo_Output_Option.mb_Options.size(); ++i)
        dlg->dlg_item_checkbox(names[i].GetString(), mo_Output_Option.mb_Options[i], 1);
    // The 2 stands for the group and the button row: thirteen switches give 15.
    return static_cast<long>(names.size()) + 2;
}

long CVORN_DesignCtl_BeamRC::edit_ui_design(CVORN_DLGx* dlg) {
    dlg->dlg_item_checkbox("1.3 設計主筋,y", mb_Design_Longitude, 1);
    dlg->dlg_item_checkbox("1.4 設計箍筋,y", mb_Design_Stirrup, 1);
    dlg->dlg_item_checkbox("1.5 設計扭力筋,y", mb_Design_Torsion, 1);
    return 3;
}

// Stops at the first bad value and numbers it from 1: for 10, 12, 12 the message names the third,
// since equal neighbours are refused too. An empty list passes.
int CVORN_DesignCtl_BeamRC::validate_stirrup_distance(CString& message) const {
    message.Empty();
    double last = 0.0;
    for (size_t i = 0; i < md_Stirrup_Preferred.size(); ++i) {
        const double v = md_Stirrup_Preferred[i];
        if (!std::isfinite(v) || v <= 0.0) {
            message.Format("4.2.4 間距偏好值第%ld個 (%g) 須大於 0", static_cast<long>(i + 1), v);
            return 0;
        }
        if (i > 0 && v <= last) {
            message.Format("4.2.4 間距偏好值須遞增: 第%ld個 %g <= %g", static_cast<long>(i + 1), v, last);
            return 0;
        }
        last = v;
    }
    return 1;
}

long CVORN_DesignCtl_BeamRC::cal_max_count_longitude_rebar_each_Layer(double b, const CVORN_Material_Properties& m,
                                                                      long stirrup, long size) const {
    const double db = REBAR_DIAMETER(size);
    if (!(db > 0.0) || !std::isfinite(b)) return 0;
    // The strictest of the four minimums governs; the fixed 2.5 cm and one db hold even when the
    // settings ask for less.
    const double clear = std::max({kLeastClear, db, md_Main_Clear_Min_cm, md_Main_Clear_Min_db * db});
    const double room = b - m.get(CVORN_Material_Properties::COVER_LEFT) -
                        m.get(CVORN_Material_Properties::COVER_RIGHT) - 2.0 * REBAR_DIAMETER(stirrup);
    if (room < db) return 0;
    // n bars need n·db + (n − 1)·clear, which solved for n gives this quotient. With room 30, db
    // 2.5 and clear 2.5 it is 32.5 / 5 = 6.5, so 6 bars. The 1e-9 keeps an exact fit from losing a
    // bar to rounding.
    return static_cast<long>(std::floor((room + clear) / (db + clear) + 1e-9));
}

long CVORN_DesignCtl_BeamRC::Table_Rebar_MaxCounts_import_tables() {
    mo_Tables.clear();
    // Covers come from a default-constructed material, not from a particular story, so the table
    // is a general guide for #4 stirrups.
    CVORN_Material_Properties m;
    const CVORN_RebarTable* table = CVORN_RebarTableCtl::get()->get_active_table();
    CVORN_Table_Rebar_MaxCounts t;
    t.mo_Name.Format("%s, 箍筋#4", table->get_name().GetString());
    const long stirrup = REBAR_ID("#4");
    // Gives 16 rows, 25 to 100 cm in steps of 5. Row i of ml_Counts belongs to md_Widths[i], and
    // the column is the bar id, so both vectors must grow together.
    for (double w = 25.0; w <= 100.0 + 1e-9; w += 5.0) {
        t.md_Widths.push_back(w);
        std::vector<long> row;
        for (long id = 0; id < table->get_count(); ++id)
            row.push_back(cal_max_count_longitude_rebar_each_Layer(w, m, stirrup, id));
        t.ml_Counts.push_back(row);
    }
    mo_Tables.push_back(t);
    // The chosen index may come from elsewhere; one past the rebuilt list returns to the first
    // table.
    if (ml_Table_Index >= static_cast<long>(mo_Tables.size())) ml_Table_Index = 0;
    return static_cast<long>(mo_Tables.size());
}

// Appends to text without clearing it. Headings come from the rebar table active now, counts from
// the one active at import, so import again after changing the table or the columns will not
// correspond.
void CVORN_DesignCtl_BeamRC::Table_Rebar_MaxCounts_write(CString& text) const {
    const CVORN_RebarTable* table = CVORN_RebarTableCtl::get()->get_active_table();
    for (const CVORN_Table_Rebar_MaxCounts& t : mo_Tables) {
        text.AppendFormat("// %s\n//   b", t.mo_Name.GetString());
        for (long id = 0; id < table->get_count(); ++id) text.AppendFormat("%5s", REBAR_NAME(id).GetString());
        text += "\n";
        for (size_t i = 0; i < t.md_Widths.size(); ++i) {
            text.AppendFormat("%5.0f", t.md_Widths[i]);
            for (long n : t.ml_Counts[i]) text.AppendFormat("%5ld", n);
            text += "\n";
        }
    }
}

namespace {

// Every size of the active rebar table by name, in bar-id order.
void active_table_names(CStringArray& names) {
    // Emptied first so that each name's place equals its bar id, whatever the caller's array held.
    names.RemoveAll();
    const CVORN_RebarTable* table = CVORN_RebarTableCtl::get()->get_active_table();
    for (long id = 0; id < table->get_count(); ++id) names.Add(REBAR_NAME(id));
}

}  // namespace

void CVORN_DesignCtl_BeamRC::get_Names_Stirrup(CStringArray& names, const void*) const { active_table_names(names); }

void CVORN_DesignCtl_BeamRC::get_Names_Longitude(CStringArray& names, const void*) const {
    active_table_names(names);
}

void CVORN_DesignCtl_BeamRC::get_Names_Torsion(CStringArray& names, const void*) const { active_table_names(names); }
