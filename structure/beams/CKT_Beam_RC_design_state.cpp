// The RC beam's design state: starting a design, the by-combination records,
// the zones of the stations, the failure text, the least and largest
// longitudinal steel and the checks of the analysis program's rebar.
#include <algorithm>
#include <cmath>

#include "CKT_Beam_RC.h"
#include "CKT_Model.h"
#include "model_of.h"
#include "CKT_Floor.h"
#include "CKT_ForceFile.h"
#include "CKT_Frame_Section.h"
#include "CKT_Group_Beam.h"
#include "CKT_Material.h"
#include "CKT_Parameter_RC_Beam.h"
#include "CVORN_Attribute_by_GroupBeam.h"
#include "CVORN_DesignCtl_BeamRC.h"
#include "CKT_Drawing_Part.h"
#include "CVORN_Diagnostics.h"
#include "CVORN_MemberRebar_BeamRC.h"
#include "CVORN_RebarTableCtl.h"
#include "beam_rc_design.h"

// Holds the state an RC beam design works on and judges the result. A design starts by zeroing the
// failure counts, and validate_data_rebar later reads them together with the status text. The
// by-combination records sit in one flat array that init_rebars_byforce sizes and
// get_pRebar_byforce indexes, so both must count stations and combinations the same way. The
// methods that lay out, drop or fetch those records call unpack_kept_design first. Steel limits
// and bars per layer come from the bar sizes get_design_parameter picks.
void CKT_Beam_RC::begin_design(long method) {
    unpack_kept_design();
    CKT_Beam::begin_design(method);
    ml_Fail_Moment = ml_Fail_Shear = ml_Fail_Torsion = 0;
    ml_Ductile_Fail_Moment = ml_Ductile_Fail_Shear = ml_Ductile_Fail_Torsion = 0;
}

void CKT_Beam_RC::init_rebars() {
    for (CKT_Beam_Section_Rebar_Extreme& e : mo_Extreme_LMR) e.reset();
    for (CKT_Beam_Section_Rebar_Extreme& e : mo_Extreme_Before_Ductile) e.reset();
    // With stirrup design switched off, the four values keep what an earlier run left in them.
    if (CVORN_DesignCtl_BeamRC::get()->mb_Design_Stirrup) mb_Vc0_CCW_I = mb_Vc0_CCW_J = mb_Vc0_CW_I = mb_Vc0_CW_J = 0;
    if (CVORN_MemberRebar_BeamRC* rebar = get_MemberRebar()) rebar->reset_data();
}

// Lays out one blank record for each station under each combination of each force file, plus one
// extreme per station. With 3 stations and two files of 4 and 2 combinations that is 3 x 6 = 18
// records and 3 extremes.
void CKT_Beam_RC::init_rebars_byforce() {
    unpack_kept_design();
    size_t combinations = 0;
    // Null files add nothing here, and get_pRebar_byforce skips them likewise; if the two
    // differed, its index would point at another combination's record.
    for (CKT_ForceFile* file : inq_ForceFiles())
        if (file) combinations += static_cast<size_t>(file->get_LoadingCombination_EQ_count());
    const size_t stations = static_cast<size_t>(get_Loc_count());
    // Replaces the whole array, so a pointer got earlier from get_pRebar_byforce is no longer
    // valid.
    mo_Rebar_ByForce.assign(stations * combinations, CKT_Beam_Section_Rebar());
    for (CKT_Beam_Section_Rebar& r : mo_Rebar_ByForce) r.reset();
    mo_Extreme_Stations.assign(stations, CKT_Beam_Section_Rebar_Extreme());
    for (CKT_Beam_Section_Rebar_Extreme& e : mo_Extreme_Stations) e.reset();
}

// After this get_pRebar_byforce reports an error and returns null until init_rebars_byforce has
// run again.
void CKT_Beam_RC::clear_rebars_byforce() {
    unpack_kept_design();
    mo_Rebar_ByForce.clear();
    mo_Extreme_Stations.clear();
}

// Finds a record by file, combination within that file, and station, all counted from 0. The
// station runs fastest, then the combination, then the file. The pointer stays the beam's and
// lasts until the records are laid out again or cleared.
CKT_Beam_Section_Rebar* CKT_Beam_RC::get_pRebar_byforce(long file, long combination, long station) {
    unpack_kept_design();
    const long n = get_Loc_count();
    std::vector<CKT_ForceFile*>& files = inq_ForceFiles();
    const bool file_ok = file >= 0 && static_cast<size_t>(file) < files.size() && files[static_cast<size_t>(file)];
    const long count = file_ok ? files[static_cast<size_t>(file)]->get_LoadingCombination_EQ_count() : 0;
    size_t index = 0;
    if (file_ok) {
        long before = 0;
        for (long f = 0; f < file; ++f)
            if (files[static_cast<size_t>(f)]) before += files[static_cast<size_t>(f)]->get_LoadingCombination_EQ_count();
        // With 3 stations and 4 combinations in file 0, file 1, combination 1, station 2 gives 3 x
        // 4 + 1 x 3 + 2 = 17. A negative argument makes this number meaningless, but the range
        // test below rejects it before the index is used.
        index = static_cast<size_t>(n) * static_cast<size_t>(before) + static_cast<size_t>(combination) * n + station;
    }
    // The combination needs its own upper bound: one too many would otherwise land in the next
    // file's records. The size test catches an index that runs past the array because stations or
    // combinations were added after it was laid out.
    if (mo_Rebar_ByForce.empty() || !file_ok || combination < 0 || combination >= count || station < 0 ||
        station >= n || index >= mo_Rebar_ByForce.size()) {
        CVORN_Diagnostics::sink().report("overflow:: get_pRebar_byforce", CVORN_Diagnostics::kError);
        return nullptr;
    }
    return &mo_Rebar_ByForce[index];
}

CKT_Beam_Section_Rebar_Core* CKT_Beam_RC::get_rebar_design_012(long i) {
    CVORN_MemberRebar_BeamRC* rebar = get_MemberRebar();
    return rebar && i >= 0 && i < 3 ? &rebar->mo_Core[i] : nullptr;
}

CKT_Beam_Section_Rebar_Core* CKT_Beam_RC::get_rebar_design_LMR(long i) {
    return get_rebar_design_012(inq_FrameDirection() ? i : 2 - i);
}

// The analysis program's rebar alone is enough to count as designed, even if the beam's own record
// is empty.
int CKT_Beam_RC::is_designed() {
    if (!mo_Extreme_Program.empty()) return 1;
    CVORN_MemberRebar_BeamRC* rebar = get_MemberRebar();
    return rebar && !rebar->is_empty() ? 1 : 0;
}

// Goes by the net length, not the centre-to-centre one; a beam exactly at the limit is not short.
int CKT_Beam_RC::is_short() { return inq_net_length() < CVORN_DesignCtl_BeamRC::get()->md_Short_Length ? 1 : 0; }

// Counts how many stations fall in the left, middle and right zone, for each of the two sets of
// zone limits. Returns 0 only when the number of stations is unusable; an empty zone sets the
// status text, but the counts are still stored and 1 is returned.
int CKT_Beam_RC::cal_middle_loc_BE() {
    const std::vector<double>& stations = *get_Loc_array();
    const long n = static_cast<long>(stations.size());
    CString message;
    // The zone counts are stored as unsigned char, so more than 255 stations could wrap round.
    if (n == 0 || n > 255) {
        message.Format("內力或配筋之斷面數異常=%ld %s", n, who_am_I().GetString());
        set_status_text(message);
        return 0;
    }
    const double L = inq_c2c_length();
    const double* fractions = CVORN_DesignCtl_BeamRC::get()->md_Mid_Zone;
    for (long set = 0; set < 2; ++set) {
        const double a = L * fractions[2 * set];
        const double c = L * fractions[2 * set + 1];
        int counts[3] = {0, 0, 0};
        // A station on a limit belongs to the middle. For L = 800 and fractions 0.25 and 0.75,
        // stations 0, 200, 400, 600 and 800 count as 1, 3 and 1.
        for (double x : stations) ++counts[x < a ? 0 : x <= c ? 1 : 2];
        // Stations in metres against a length in centimetres show up here: 0 to 8 on a beam of 800
        // would all fall in the left zone.
        if (counts[0] == 0 || counts[1] == 0 || counts[2] == 0) {
            message.Format("內力或配筋斷面分區錯誤:%s, (nLocs,L,M,R)=(%d %d %d %d),模型檔與內力檔之單位可能不一致",
                           get_name().GetString(), static_cast<int>(n), counts[0], counts[1], counts[2]);
            set_status_text(message);
        }
        set_zone_counts(set, static_cast<unsigned char>(counts[0]), static_cast<unsigned char>(counts[1]),
                        static_cast<unsigned char>(counts[2]));
    }
    return 1;
}

// Overwrites the caller's text with the failing load, its station and its forces. The forces are
// worked out again from the three indices; an unknown file leaves the load name empty and a
// station out of range prints as 0.0.
void CKT_Beam_RC::set_error_message(const char* kind, CString& out, long file, long combination, long station) {
    double Mu = 0.0, Vu = 0.0, Tu = 0.0;
    cal_combination_force(file, combination, station, Mu, Vu, Tu);
    CKT_Floor* story = get_floor_ancestor();
    CKT_ForceFile* force_file = inq_ForceFile(file);
    const CString combination_name = force_file ? force_file->get_moLoadNames_Combination(combination) : CString();
    const std::vector<double>& stations = *get_Loc_array();
    const double x = station >= 0 && static_cast<size_t>(station) < stations.size()
                         ? stations[static_cast<size_t>(station)]
                         : 0.0;
    out.Format("***failure in %s design   %s  %s :\n", kind ? kind : "", story ? story->get_name().GetString() : "",
               get_name().GetString());
    out += "     Load     Location             Vu         Tu        Mu\n";
    // The columns run Vu, Tu, Mu, unlike the order of cal_combination_force, and are scaled for
    // print: an Mu of 2500000 reads 25.00.
    out.AppendFormat(" %8s     %8.1f       %8.2f   %8.2f  %8.2f\n", combination_name.GetString(), x, Vu / 1000.0,
                     Tu / 100000.0, Mu / 100000.0);
}

// Gives one pair of limits for the whole beam, whatever the station, with d measured from the top
// bars. Both stay 0 when the material is missing or the section has no usable size, so a caller
// must not take 0 as a real upper limit.
void CKT_Beam_RC::inq_longitude_AsMin_AsMax(long, double& as_min, double& as_max) {
    as_min = as_max = 0.0;
    CKT_Parameter_RC_Beam parameter;
    get_design_parameter(parameter);
    const double dP_top = cal_dP(md_Cover_TBLR[0], parameter.get_Rebar(0), parameter.get_Stirrup());
    double b = 0.0, h = 0.0;
    get_bh(b, h);
    CKT_Frame_Section* section = get_pFrame_Section();
    CKT_Material* material = section ? section->get_pMaterial() : nullptr;
    if (!material) return;
    const double fc = material->get_fc();
    const double fy = material->get_fy();
    const double d = h - dP_top;
    // fy is a divisor below, and d drops to zero or less when cover and bars use up the depth.
    if (fy <= 0.0 || b <= 0.0 || d <= 0.0) return;
    // The larger of 14 / fy and 0.8 √fc' / fy (ACI 318-11 10.5.1): the
    // smaller would let a beam of high-strength concrete go under-reinforced.
    as_min = beam_RC_cal_As_min(fc, fy, b, d);
    // The ratio is capped at 0.025. For fy = 4200, b = 40 and d = 60, fc = 280 gives 380 / 16800 =
    // 0.0226 and about 54.3, while fc = 350 would give 0.0268, so the cap holds it at 60.
    as_max = std::min((fc + 100.0) / (4.0 * fy), 0.025) * b * d;
}

// Uses the bar sizes of the story or group; a picked design does the same sum with its own sizes
// in apply_picked_design.
void CKT_Beam_RC::longitude_cal_max_num_per_Layer(long& top, long& bottom) {
    top = bottom = 0;
    CKT_Parameter_RC_Beam parameter;
    get_design_parameter(parameter);
    double b = 0.0, h = 0.0;
    get_bh(b, h);
    CKT_Floor* story = get_floor_ancestor();
    const CVORN_Material_Properties block = story ? story->get_Material_Properties() : CVORN_Material_Properties();
    const CVORN_DesignCtl_BeamRC* ctl = CVORN_DesignCtl_BeamRC::get();
    top = ctl->cal_max_count_longitude_rebar_each_Layer(b, block, parameter.get_Stirrup(), parameter.get_Rebar(0));
    bottom = ctl->cal_max_count_longitude_rebar_each_Layer(b, block, parameter.get_Stirrup(), parameter.get_Rebar(1));
}

// The mark is kept per beam group, so beams of one group share it. No group, no model or no entry
// for that side means not anchored.
int CKT_Beam_RC::is_anchored_LR(long side) {
    auto* group = dynamic_cast<CKT_Group_Beam*>(get_mpGroup());
    auto* building = model_of(this);
    if (!group || !building) return 0;
    int anchored = 0;
    if (!building->get_Attribute_by_GroupBeam().inq_data(CVORN_Attribute_by_GroupBeam::ANCHOR, group, side, anchored))
        return 0;
    return anchored;
}

// Returns 1 when the beam passes; otherwise 0, with a reason added after whatever the message
// already holds.
int CKT_Beam_RC::validate_data_rebar(double threshold, const char*, CString& message) {
    // A design from forces, or a run that could not start (its reason kept,
    // no design begun), is judged by its own outcome: designed, or failed
    // with its reason. The analysis program's rebar speaks only for the
    // method that designs from it (3) and for a beam never designed.
    const long method = get_design_method(nullptr);
    const CString& status = get_status_text();
    // A status text alone counts as a failure, even with all three counts at zero.
    const bool failed = !status.IsEmpty() || ml_Fail_Moment > 0 || ml_Fail_Shear > 0 || ml_Fail_Torsion > 0;
    // Puts the reason on one line and returns 0, so that callers can return its result directly.
    const auto failure = [&] {
        CString reason = status;
        reason.Replace("\n", " ");
        reason.Trim();
        message += "NG= ";
        message += reason.IsEmpty() ? CString("design failed") : reason;
        return 0;
    };
    if (method == 1 || method == 2) return failed || !is_designed() ? failure() : 1;
    if (method == 0 && !status.IsEmpty()) return failure();
    // The maxima start from an untouched record's values, so a beam without program stations is
    // judged on those.
    const CKT_Beam_Section_Rebar fresh;
    double ast = fresh.md_Ast, asb = fresh.md_Asb, avtt = fresh.md_Avtt_s;
    const size_t n = std::min(mo_Extreme_Program.size(), static_cast<size_t>(get_Loc_count()));
    for (size_t k = 0; k < n; ++k) {
        ast = std::max(ast, mo_Extreme_Program[k].md_Ast);
        asb = std::max(asb, mo_Extreme_Program[k].md_Asb);
        avtt = std::max(avtt, mo_Extreme_Program[k].md_Avtt_s);
    }
    int appended = 0;
    const auto append = [&](double value, const char* text) {
        // The largest value over all stations is tested, so one station with steel is enough, and
        // a value equal to the threshold passes. If top and shear steel are lacking, the message
        // reads "NG= 無上層主筋量,無剪力筋量".
        if (!(threshold > value)) return;
        message += appended++ ? "," : "NG= ";
        message += text;
    };
    append(ast, "無上層主筋量");
    append(asb, "無下層主筋量");
    append(avtt, "無剪力筋量");
    if (appended) return 0;
    // The program's rebar is there; a design from it that failed says why.
    return method == 3 && failed ? failure() : 1;
}

void CKT_Beam_RC::material_calculate(std::vector<CVORN_RebarUse*>& uses) { uses.clear(); }

// Compares the bars drawn in the beam's first span with the steel its cores require. The result
// depends on the whole report, so text already in it on entry also makes this return 0.
int CKT_Beam_RC::validate_data(double tolerance, const char* what, CString& report) {
    CKT_Beam::validate_data(tolerance, what, report);
    std::vector<CKT_DrawSpan*> spans;
    get_DrawSpans_Exclusive(spans);
    if (!spans.empty()) {
        CVORN_MemberRebar_BeamRC& drawn = CKT_Drawing_Part::get().DrawSpan_rebar(*spans.front());
        const double threshold = CVORN_DesignCtl_BeamRC::get()->md_Round_Threshold;
        double allowance[2];
        for (int g = 0; g < 2; ++g) {
            const CKT_Beam_Rebar_Group& first = drawn.mo_Core[0].mo_Group[g];
            // Lets the drawn steel fall short by a fraction of one bar, sized from the first core
            // and used for all three. With a threshold of 0.1 and bars of 5.07, four bars (20.28)
            // satisfy a need of 20.7 but not 20.8.
            allowance[g] = threshold * (first.ml_Size >= 0 ? REBAR_AREA(first.ml_Size) : 2.54);
        }
        static const char* const labels[3] = {"左", "中", "右"};
        for (int i = 0; i < 3; ++i) {
            const CKT_Beam_Section_Rebar_Core& core = drawn.mo_Core[i];
            const double required[2] = {core.md_As_Top, core.md_As_Bot};
            for (int g = 0; g < 2; ++g) {
                // The provided area from the bars, leaving the core's own
                // values as they are.
                const double provided = core.mo_Group[g].inq_area();
                if (required[g] > provided + allowance[g])
                    report.AppendFormat("%s主筋實配量(%.3lf) < 需求量(%.3lf)\n", labels[i], provided, required[g]);
            }
        }
    }
    return report.IsEmpty() ? 1 : 0;
}
