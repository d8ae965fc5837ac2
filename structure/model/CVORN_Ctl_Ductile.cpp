/*
 * Moves the ductility check's settings to and from the model file and the user profile, and copies
 * them between objects. The model file takes them in two calls: Serialize for factors and output
 * options, and serialize_loads for the chosen load cases, which travel by name and become indices
 * again through a force file. The rest serves a run's output: a column must be in
 * column.output.mo_Columns before its text slot or plot record is asked for, and the text list is
 * sized on the first request.
 */
#include "CVORN_Ctl_Ductile.h"

#include <algorithm>
#include <mutex>

#include "CArchive.h"
#include "CKT_ForceFile.h"
#include "CRecords.h"
#include "KTUI_profile.h"
#include "profile_field.h"

IMPLEMENT_SERIAL(CVORN_Ctl_Ductile, CVORN_Ctl, 0)

namespace {

const char* const section = "CVORN_Ctl_Ductile";

void profile_long(long mode, const char* key, const char* def, int32_t& field) {
    vorn_settings::profile_int(section, mode, key, def, field);
}

void profile_double(long mode, const char* key, const char* def, const char* write_format, double& field) {
    vorn_settings::profile_double(section, mode, key, def, write_format, field);
}

// The name list is static and shared by all settings objects, so the first constructor fills it
// and later ones find it filled. The lock keeps two constructors on different threads from filling
// it at once.
void fill_minor_moment_names() {
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    if (CDuctile_CEndMinorMoment::mo_MethodNames.empty())
        CDuctile_CEndMinorMoment::mo_MethodNames = {"1. 依各組合載重原值", "2. x Dead + y Live"};
}

}  // namespace

CVORN_Ctl_Ductile::CVORN_Ctl_Ductile() {
    mo_CEndMajorMoment.init("1.1 柱端主彎矩算法, def=1\ndef=1\n2.具X向或Y向地震力之各組合載重之梁端彎矩",
                            "1. 從梁塑性彎矩/梁地震彎矩之倍數放大柱地震彎矩",
                            "2. Mnb of beam x 1.2\n所有具X向地震力之組合載重之梁端彎矩", nullptr);
    fill_minor_moment_names();
}

// Both branches must keep the same field order, since nothing in the stream marks a field. The
// major-moment method, by_Scale_Beam_Mnp and the load choices are not part of it.
void CVORN_Ctl_Ductile::Serialize(CArchive& ar) {
    auto& out = column.output;
    if (ar.IsStoring()) {
        ar << beam.fai_Mu << beam.factor_fy << beam.md_T_Shape_Effect << md_Direction_Tolerance;
        ar << column.md_fai_inv << column.ml_NP_PM_Curve << out.mb_Text << out.mb_Plot;
        ar << out.md_Plot_Scale_Mx << out.md_Plot_Scale_My << out.md_Plot_Scale_P;
        ar << ml_Base_Floor << mo_Base_Floor_Name;
        mo_CEndMinorMoment.Serialize(ar);
        return;
    }
    // Everything is read before anything is taken, so a bad file leaves the
    // settings as they were.
    double fai_mu = 0, factor_fy = 0, t_shape = 0, tolerance = 0, fai_inv = 0, scale_mx = 0, scale_my = 0,
           scale_p = 0;
    int32_t np_pm_curve = 0, text = 0, plot = 0, base_floor = 0;
    CString base_floor_name;
    CDuctile_CEndMinorMoment minor;
    ar >> fai_mu >> factor_fy >> t_shape >> tolerance;
    ar >> fai_inv >> np_pm_curve >> text >> plot;
    ar >> scale_mx >> scale_my >> scale_p;
    ar >> base_floor >> base_floor_name;
    minor.Serialize(ar);

    beam.fai_Mu = fai_mu;
    beam.factor_fy = factor_fy;
    beam.md_T_Shape_Effect = t_shape;
    md_Direction_Tolerance = tolerance;
    column.md_fai_inv = fai_inv;
    column.ml_NP_PM_Curve = np_pm_curve;
    out.mb_Text = text;
    out.mb_Plot = plot;
    out.md_Plot_Scale_Mx = scale_mx;
    out.md_Plot_Scale_My = scale_my;
    out.md_Plot_Scale_P = scale_p;
    ml_Base_Floor = base_floor;
    mo_Base_Floor_Name = base_floor_name;
    mo_CEndMinorMoment = minor;
}

// The defaults here differ from the member initialisers: factor_fy starts at 1.25 in a new object
// but defaults to 1.0 here, and the text and plot switches start at 1 but default to 0. The
// direction tolerance, base floor and minor-moment method have no key here.
void CVORN_Ctl_Ductile::profile_io(long mode) {
    auto& out = column.output;
    // ψ 1.0 and α 1.0: a fresh profile asks the code's 1.2 ΣMnb (ACI 318-11
    // 21.6.2.2); a profile that sets other factors keeps them.
    profile_double(mode, "beam.fai_Mu", "1.0", "%lf", beam.fai_Mu);
    profile_double(mode, "beam.factor_fy", "1.0", "%lf", beam.factor_fy);
    profile_double(mode, "beam.md_T_Shape_Effect", "1.", "%.3lf", beam.md_T_Shape_Effect);
    profile_double(mode, "column.md_fai_inv", "0.65", "%.3lf", column.md_fai_inv);
    profile_long(mode, "column.ml_NP_PM_Curve", "120", column.ml_NP_PM_Curve);
    profile_long(mode, "column.output.mb_Text", "0", out.mb_Text);
    profile_long(mode, "column.output.mb_Plot", "0", out.mb_Plot);
    profile_double(mode, "column.output.md_Plot_Scale_Mx", "0.0001", "%.6lf", out.md_Plot_Scale_Mx);
    profile_double(mode, "column.output.md_Plot_Scale_My", "0.0001", "%.6lf", out.md_Plot_Scale_My);
    profile_double(mode, "column.output.md_Plot_Scale_P", "0.002", "%.6lf", out.md_Plot_Scale_P);
    mo_CEndMajorMoment.profile_io(mode, section, "mo_CEndMajorMoment");
    profile_long(mode, "by_Scale_Beam_Mnp.mb_Mnc_Max", "1", by_Scale_Beam_Mnp.mb_Mnc_Max);
}

void CVORN_Ctl_Ductile::copy(CVORN_Ctl* other) {
    // The base part is copied before the type is tested, so a source of another type still passes
    // that part on.
    CVORN_Ctl::copy(other);
    auto* from = dynamic_cast<CVORN_Ctl_Ductile*>(other);
    if (!from || from == this) return;
    beam = from->beam;
    md_Direction_Tolerance = from->md_Direction_Tolerance;
    // column carries the output lists with it: afterwards both objects list the same plot record
    // pointers, while the texts are separate copies.
    column = from->column;
    ml_Base_Floor = from->ml_Base_Floor;
    mo_Base_Floor_Name = from->mo_Base_Floor_Name;
    mo_Seismic_Combos[0] = from->mo_Seismic_Combos[0];
    mo_Seismic_Combos[1] = from->mo_Seismic_Combos[1];
    mo_CEndMajorMoment = from->mo_CEndMajorMoment;
    by_Scale_Beam_Mnp = from->by_Scale_Beam_Mnp;
    mo_CEndMinorMoment = from->mo_CEndMinorMoment;
    loads = from->loads;
}

std::vector<long>& CVORN_Ctl_Ductile::get_Seismic_Combos(long dir) { return mo_Seismic_Combos[dir == 1 ? 1 : 0]; }

// A nonzero flag goes to list 0 and zero to list 1, the reverse of what the index suggests.
void CVORN_Ctl_Ductile::add_1_joint(int flag, void* joint) { mo_Joints[flag ? 0 : 1].push_back(joint); }

long CVORN_Ctl_Ductile::column_position(const void* col) const {
    const auto& columns = column.output.mo_Columns;
    auto it = std::find(columns.begin(), columns.end(), col);
    return it == columns.end() ? -1 : static_cast<long>(it - columns.begin());
}

CString* CVORN_Ctl_Ductile::inq_output_column_text(void* col) {
    auto& out = column.output;
    if (!out.mb_Text) return nullptr;
    const long i = column_position(col);
    if (i < 0) return nullptr;
    // Sized once for the columns listed so far, so the pointers returned stay valid until the list
    // is cleared or replaced.
    if (out.mo_Texts.empty()) out.mo_Texts.resize(out.mo_Columns.size());
    // A column listed after the texts were sized has no slot; growing the
    // list now would move the texts handed out before.
    if (static_cast<size_t>(i) >= out.mo_Texts.size()) return nullptr;
    return &out.mo_Texts[static_cast<size_t>(i)];
}

CRecords<CRecord*>* CVORN_Ctl_Ductile::inq_output_column_plot(void* col) {
    auto& out = column.output;
    if (!out.mb_Plot || out.mo_Columns.empty() || column_position(col) < 0) return nullptr;
    // A new record is made even for a column that already has one; the list holds a plain pointer
    // and does not delete it.
    auto* plot = new CRecords<CRecord*>;
    out.mo_Plots.push_back(plot);
    return plot;
}

void CVORN_Ctl_Ductile::serialize_loads(CArchive& ar, CKT_ForceFile* file) {
    long* indices[5] = {&loads.ml_Dead, &loads.ml_Live, &loads.ml_Live2, &loads.ml_EQ[0], &loads.ml_EQ[1]};
    if (ar.IsStoring()) {
        for (long* index : indices) {
            CString name;
            // An index outside the force file's basic loads, or any index without a file, is
            // written as an empty name and comes back as -1.
            if (file && *index >= 0 && *index < file->get_basic_load_count())
                name = file->get_moLoadNames_Basic()[static_cast<size_t>(*index)];
            ar << name;
        }
        for (const std::vector<CString>& names : loads.mo_EQ2) {
            ar << static_cast<int32_t>(names.size());
            for (const CString& n : names) ar << n;
        }
        return;
    }
    CString names[5];
    for (CString& n : names) ar >> n;
    std::vector<CString> secondary[2];
    for (std::vector<CString>& list : secondary) {
        int32_t count = 0;
        ar >> count;
        // Both count tests come before assign, which would otherwise allocate for whatever count
        // the file states.
        if (count < 0) throw CString("NG: ductility settings with a negative count of seismic loads");
        ar.check_count(static_cast<ULONGLONG>(count), 1, "seismic loads");
        list.assign(static_cast<size_t>(count), CString());
        for (CString& n : list) ar >> n;
    }
    for (int k = 0; k < 5; ++k) {
        long index = -1;
        // Without a force file every choice becomes -1 even when a name was read. The reset on
        // failure also discards whatever the lookup may have left in index.
        if (!names[k].IsEmpty() && !(file && file->inq_basic_load(names[k], index))) index = -1;
        *indices[k] = index;
    }
    loads.mo_EQ2[0] = secondary[0];
    loads.mo_EQ2[1] = secondary[1];
}
