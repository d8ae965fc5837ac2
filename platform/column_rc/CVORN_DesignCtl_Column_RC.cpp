#include "CVORN_DesignCtl_Column_RC.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "CVORN_Capacity_Control.h"
#include "CVORN_DLGx.h"
#include "CVORN_Error.h"
#include "CVORN_RebarTableCtl.h"
#include "KTUI_profile.h"
#include "string_helpers.h"

std::vector<CVORN_DesignCtl_Column_RC*> CVORN_DesignCtl_Column_RC::mo_DesignCtls;
long CVORN_DesignCtl_Column_RC::ml_Active_ID = 0;
const std::vector<CString> CVORN_DesignCtl_Column_RC::mo_TieType_Names{"不設繫筋", "每支主筋皆設繫筋",
                                                                      "隔支主筋設繫筋"};

namespace {

// The built-in table: the most bars of each size on one face, from the
// clear distance (cover 4 cm, #4 ties).
CVORN_DesignCtl_Column_RC::Table builtin_table(double clear_min) {
    CVORN_DesignCtl_Column_RC::Table t;
    t.name = "依淨距計算";
    t.text.Format("%-8s", "b(cm)");
    const long bars = CVORN_RebarTableCtl::get()->get_active_table()->get_count();
    for (long id = 0; id < bars; ++id) t.text.AppendFormat("%6s", REBAR_NAME(id).GetString());
    t.text += "\n";
    for (int w = 30; w <= 120; w += 10) {
        t.text.AppendFormat("%-8d", w);
        for (long id = 0; id < bars; ++id) {
            const double db = REBAR_DIAMETER(id);
            const double e = w - 2.0 * (4.0 + REBAR_DIAMETER(1) + db / 2.0);
            const double pitch = std::max(clear_min, 1.5 * db) + db;
            t.text.AppendFormat("%6ld", e > 0.0 ? static_cast<long>(std::floor(e / pitch + 1e-9)) + 1 : 0L);
        }
        t.text += "\n";
    }
    return t;
}

void free_sets() {
    for (CVORN_DesignCtl_Column_RC* s : CVORN_DesignCtl_Column_RC::mo_DesignCtls) delete s;
    CVORN_DesignCtl_Column_RC::mo_DesignCtls.clear();
}

// The list lives as long as the process.
struct sets_owner {
    ~sets_owner() { free_sets(); }
} g_sets_owner;

}  // namespace

CVORN_DesignCtl_Column_RC::CVORN_DesignCtl_Column_RC() {
    mo_Count_Method_Names = {"依淨距計算", "依號數表"};
    mo_Tables.push_back(builtin_table(md_Clear_Min));
}

CVORN_DesignCtl_Column_RC* CVORN_DesignCtl_Column_RC::get() {
    if (mo_DesignCtls.empty()) profile_io_all(0);
    // Written only when out of range: the stories designed side by side all
    // read it.
    const long last = static_cast<long>(mo_DesignCtls.size()) - 1;
    if (ml_Active_ID < 0 || ml_Active_ID > last) ml_Active_ID = std::clamp<long>(ml_Active_ID, 0, last);
    return mo_DesignCtls[static_cast<size_t>(ml_Active_ID)];
}

void CVORN_DesignCtl_Column_RC::profile_io_all(long io) {
    const char* s = kProfileName;
    if (io != 0) {
        if (mo_DesignCtls.empty())
            CVORN_Error::report("CVORN_DesignCtl::profile_io_all", __LINE__, "nSet=0");
        ini_write(s, "version", nullptr, "%ld,%ld,%ld,%ld", 2016L, 12L, 24L, 1L);
        ini_write(s, "id", nullptr, "%ld", ml_Active_ID);
        ini_write(s, "nSet", nullptr, "%ld", static_cast<long>(mo_DesignCtls.size()));
        for (size_t i = 0; i < mo_DesignCtls.size(); ++i) {
            CString section;
            section.Format("%s-%ld", s, static_cast<long>(i));
            mo_DesignCtls[i]->profile_io(1, section);
        }
        return;
    }
    long v[4] = {0, 0, 0, 0};
    ini_read(s, "version", "0,0,0,0", nullptr, "%ld,%ld,%ld,%ld", &v[0], &v[1], &v[2], &v[3]);
    const bool versioned = v[0] || v[1] || v[2] || v[3];
    long id = 0, count = 1;
    if (versioned) {
        ini_read(s, "id", "0", nullptr, "%ld", &id);
        ini_read(s, "nSet", "0", nullptr, "%ld", &count);
        // A damaged count is not taken as it stands.
        count = std::clamp<long>(count, 1, 1000);
    }
    free_sets();
    for (long i = 0; i < count; ++i) {
        auto* set = new CVORN_DesignCtl_Column_RC();
        CString section;
        if (versioned) section.Format("%s-%ld", s, i);
        else section = s;
        set->profile_io(0, section);
        mo_DesignCtls.push_back(set);
    }
    ml_Active_ID = std::clamp<long>(id, 0, count - 1);
}

void CVORN_DesignCtl_Column_RC::profile_io(long io, const char* section) {
    struct Real {
        const char* key;
        double* v;
    };
    struct Whole {
        const char* key;
        long* v;
    };
    struct Flag {
        const char* key;
        int* v;
    };
    const Real reals[] = {{"md_Clear_Max", &md_Clear_Max},
                          {"md_Clear_Min", &md_Clear_Min},
                          {"md_Clear_Max_Tol", &md_Clear_Max_Tol},
                          {"md_Count_Round_Tol", &md_Count_Round_Tol},
                          {"md_Partial_OK_Amplify", &md_Partial_OK_Amplify},
                          {"md_Preferred_Tol", &md_Preferred_Tol},
                          {"md_Tie_Spacing_Max", &md_Tie_Spacing_Max},
                          {"md_TieCtl1_Clear", &md_TieCtl1_Clear},
                          {"md_TieCtl2_Side", &md_TieCtl2_Side}};
    const Whole wholes[] = {{"ml_Count_Method", &ml_Count_Method},
                            {"ml_Table", &ml_Table},
                            {"ml_Min_Bars_Side", &ml_Min_Bars_Side},
                            {"ml_Min_Bars_Circle_Hoop", &ml_Min_Bars_Circle_Hoop},
                            {"ml_Min_Bars_Circle_Spiral", &ml_Min_Bars_Circle_Spiral},
                            {"ml_Bundle_Corner", &ml_Bundle_Corner},
                            {"ml_Bundle_Inner", &ml_Bundle_Inner},
                            {"ml_Circle_Hoop_Kind", &ml_Circle_Hoop_Kind},
                            {"ml_Hoop_Size_Increment", &ml_Hoop_Size_Increment},
                            {"ml_TieCtl2_Count", &ml_TieCtl2_Count},
                            {"ml_Tie_Principle", &ml_Tie_Principle}};
    const Flag flags[] = {{"mb_Square_Multiple_4", &mb_Square_Multiple_4},
                          {"mb_Least_When_NG", &mb_Least_When_NG},
                          {"mb_Redefinition", &mb_Redefinition},
                          {"mb_Story_Spacing_Limit", &mb_Story_Spacing_Limit},
                          {"mb_Check_15_3", &mb_Check_15_3},
                          {"mb_Check_15_4", &mb_Check_15_4},
                          {"mb_Check_Middle_15_3", &mb_Check_Middle_15_3},
                          {"mb_Check_15_5_4_2", &mb_Check_15_5_4_2},
                          {"mb_Check_15_5_4_6", &mb_Check_15_5_4_6},
                          {"mb_Confined_Round_5", &mb_Confined_Round_5},
                          {"mb_TieCtl2", &mb_TieCtl2},
                          {"mb_TieCtl_Bundles", &mb_TieCtl_Bundles},
                          {"mb_Add_Main_For_Ties", &mb_Add_Main_For_Ties},
                          {"mb_Pass_Failed_Takeover", &mb_Pass_Failed_Takeover},
                          {"mb_Output_Reduced", &mb_Output_Reduced},
                          {"mb_Output_Code", &mb_Output_Code},
                          {"mb_Output_Method", &mb_Output_Method},
                          {"mb_Output_Whole", &mb_Output_Whole},
                          {"mb_Output_Sections", &mb_Output_Sections},
                          {"mb_Output_Schematic", &mb_Output_Schematic},
                          {"mb_Output_Force_Table", &mb_Output_Force_Table}};
    if (io != 0) {
        ini_write(section, "mo_Name", nullptr, "%s", mo_Name.GetString());
        for (const Real& r : reals) ini_write(section, r.key, nullptr, "%.6g", *r.v);
        for (const Whole& w : wholes) ini_write(section, w.key, nullptr, "%ld", *w.v);
        for (const Flag& f : flags) ini_write(section, f.key, nullptr, "%ld", static_cast<long>(*f.v));
        CString spacings;
        for (double s : mo_Preferred_Spacings) spacings.AppendFormat("%s%g", spacings.IsEmpty() ? "" : " ", s);
        ini_write(section, "mo_Preferred_Spacings", nullptr, "%s", spacings.GetString());
        CString pairs;
        for (const auto& p : mo_Bundle_Ties) pairs.AppendFormat("%s%ld %ld", pairs.IsEmpty() ? "" : " ", p.first, p.second);
        ini_write(section, "mo_Bundle_Ties", nullptr, "%s", pairs.GetString());
        return;
    }
    const CString name = ini_read(section, "mo_Name", mo_Name, nullptr);
    if (!name.IsEmpty()) mo_Name = name;
    for (const Real& r : reals) {
        CString def;
        def.Format("%.6g", *r.v);
        double v = *r.v;
        if (ini_read(section, r.key, def, nullptr, "%lf", &v) && std::isfinite(v)) *r.v = v;
    }
    for (const Whole& w : wholes) {
        CString def;
        def.Format("%ld", *w.v);
        ini_read(section, w.key, def, nullptr, "%ld", w.v);
    }
    for (const Flag& f : flags) {
        CString def;
        def.Format("%d", *f.v);
        ini_read(section, f.key, def, nullptr, "%d", f.v);
    }
    std::vector<double> spacings;
    string_2_tokens(ini_read(section, "mo_Preferred_Spacings", "", nullptr), spacings, " ");
    if (!spacings.empty()) {
        const std::vector<double> kept = mo_Preferred_Spacings;
        mo_Preferred_Spacings = spacings;
        CString why;
        if (!validate_stirrup_distance(why)) mo_Preferred_Spacings = kept;
    }
    std::vector<long> pairs;
    string_2_tokens(ini_read(section, "mo_Bundle_Ties", "", nullptr), pairs, " ");
    if (!pairs.empty() && pairs.size() % 2 == 0) {
        mo_Bundle_Ties.clear();
        for (size_t i = 0; i + 1 < pairs.size(); i += 2) mo_Bundle_Ties.emplace_back(pairs[i], pairs[i + 1]);
    }
    ml_Table = std::clamp<long>(ml_Table, 0, static_cast<long>(mo_Tables.size()) - 1);
}

double CVORN_DesignCtl_Column_RC::modify_confined_length(double length) const {
    if (!mb_Confined_Round_5 || md_Confined_Length_Step <= 0.0) return length;
    // A length already on a step stays (a tolerance keeps 50.0000001 at 50).
    const double steps = length / md_Confined_Length_Step;
    return std::ceil(steps - 1e-9) * md_Confined_Length_Step;
}

int CVORN_DesignCtl_Column_RC::has_too_small_stirrup_disnance(double s_bc, double s_confined, double s_middle,
                                                              CString& text) const {
    text.Empty();
    for (double s : {s_bc, s_confined, s_middle}) {
        if (s > 0.0 && s < md_Stirrup_Spacing_Min) {
            text.Format("箍筋間距小於%.0lfcm", md_Stirrup_Spacing_Min);
            return 1;
        }
    }
    return 0;
}

void CVORN_DesignCtl_Column_RC::design_details_stirrup_RECT_info(CString& out, double fc, double fyh, double b,
                                                                 double h, double a, long bars_b, long bars_h,
                                                                 const CString stirrups[3]) const {
    const double bc_b = b - 2.0 * a;
    const double bc_h = h - 2.0 * a;
    if (fyh <= 0.0 || bc_b <= 0.0 || bc_h <= 0.0) {
        out += "圍束箍筋需求: 無法計算 (fyh 或核心尺寸不為正)\n";
        return;
    }
    const double ag = b * h;
    const double ach = bc_b * bc_h;
    const double k = std::max(0.3 * (ag / ach - 1.0), 0.09) * fc / fyh;
    out.AppendFormat("圍束箍筋需求: Ag/Ach=%.3lf  Ash/s(b向)=%.4lf  Ash/s(h向)=%.4lf cm2/cm\n", ag / ach, k * bc_b,
                     k * bc_h);
    out.AppendFormat("主筋支數(b邊, h邊)=(%ld, %ld)  箍筋: %s / %s / %s\n", bars_b, bars_h, stirrups[0].GetString(),
                     stirrups[1].GetString(), stirrups[2].GetString());
}

int CVORN_DesignCtl_Column_RC::validate_stirrup_distance(CString& message) const {
    for (size_t i = 0; i < mo_Preferred_Spacings.size(); ++i) {
        const double s = mo_Preferred_Spacings[i];
        if (!(s >= 0.1 && s <= 100.0)) {
            message.Format("間距偏好值 %g 須在 0.1 至 100 之間", s);
            return 0;
        }
        if (i > 0 && !(s > mo_Preferred_Spacings[i - 1])) {
            message.Format("間距偏好值須遞增: %g 不大於 %g", s, mo_Preferred_Spacings[i - 1]);
            return 0;
        }
    }
    return 1;
}

void CVORN_DesignCtl_Column_RC::Table_Rebar_MaxCounts_import_tables() {
    mo_Tables.assign(1, builtin_table(md_Clear_Min));
    const std::filesystem::path folder = CVORN_Capacity_Control::data_folder().parent_path() / "column_bar_tables";
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file(ec) && entry.path().extension() == ".txt") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        mo_Tables.push_back({CString(f.stem().string().c_str()), CString(text.str().c_str())});
    }
    ml_Table = std::clamp<long>(ml_Table, 0, static_cast<long>(mo_Tables.size()) - 1);
}

void CVORN_DesignCtl_Column_RC::get_Names_Longitude(CStringArray& names, const void*) const {
    names.RemoveAll();
    const CVORN_RebarTable* table = CVORN_RebarTableCtl::get()->get_active_table();
    for (long id = 0; id < table->get_count(); ++id) names.Add(REBAR_NAME(id));
}

void CVORN_DesignCtl_Column_RC::get_Names_Stirrup(CStringArray& names, const void* unused) const {
    get_Names_Longitude(names, unused);
}

CString CVORN_DesignCtl_Column_RC::Table_Rebar_MaxCounts_write() const {
    if (ml_Table < 0 || ml_Table >= static_cast<long>(mo_Tables.size())) return CString();
    const Table& t = mo_Tables[static_cast<size_t>(ml_Table)];
    return t.name + "\n" + t.text;
}

void CVORN_DesignCtl_Column_RC::edit_ui_Output_Option(CVORN_DLGx* dialog) {
    if (!dialog) return;
    dialog->dlg_item_checkbox("6.1 斷面重新定義者,簡化輸出", mb_Output_Reduced, 1);
    dialog->dlg_item_checkbox("6.2 設計規範", mb_Output_Code, 1);
    dialog->dlg_item_checkbox("6.3 配筋方法", mb_Output_Method, 1);
    dialog->dlg_item_checkbox("6.4 全柱配筋極值", mb_Output_Whole, 1);
    dialog->dlg_item_checkbox("6.5 各斷面配筋極值", mb_Output_Sections, 1);
    dialog->dlg_item_checkbox("6.6 局部座標示意", mb_Output_Schematic, 1);
    dialog->dlg_item_checkbox("6.7 各載重組合之配筋", mb_Output_Force_Table, 1);
}

void CVORN_DesignCtl_Column_RC::cal_min_rebar_count_CIRC(double bar_circle, double db, long& least,
                                                         long& most) const {
    least = ml_Circle_Hoop_Kind == 1 ? ml_Min_Bars_Circle_Spiral : ml_Min_Bars_Circle_Hoop;
    most = bar_circle > 0.0 && db > 0.0 ? CVORN_Capacity_Control::max_bars_CIRC(bar_circle, db) : 0;
}
