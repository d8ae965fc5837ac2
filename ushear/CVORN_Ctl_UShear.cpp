/*
 * Holds the settings of the story-shear computation: factors, algorithm, story range, push
 * direction and the gravity and seismic loads to combine. The constructor fills in defaults, then
 * the profile, an archive or another record overwrites different parts of them. Load numbers alone
 * do not show whether the user chose them, so DeadLive_is_set and seismic_is_set judge that by
 * comparing loads, and propose_loads fills just the gaps. ml_Direction also picks the axis whose
 * seismic load is used; it stays -1 until set_direction or an archive sets it.
 */
#include "CVORN_Ctl_UShear.h"

#include <algorithm>
#include <cstdint>

#include "CArchive.h"
#include "CKT_ForceFile.h"
#include "CVORN_Error.h"
#include "KTUI_profile.h"
#include "MessageService.h"

IMPLEMENT_DYNCREATE(CVORN_Ctl_UShear, CVORN_Ctl)

namespace {

const char* const section = "CVORN_Ctl_UShear";
// Index of "[EI/L]" in mo_Algorithms; the constructor must add at least two algorithms for this
// fallback to exist.
constexpr long algorithm_default = 1;

CUShear_Algorithm make_algorithm(const char* name, std::initializer_list<const char*> pieces) {
    CUShear_Algorithm a;
    a.mo_Name = name;
    for (const char* piece : pieces) a.mo_Description += piece;
    a.ml_Flag = 1;
    return a;
}

// 0 is +X, 1 +Y, 2 -X and 3 -Y, so an odd value means the Y axis and 2 or more a push backwards.
bool is_direction(long d) { return d >= 0 && d <= 3; }

MKT_Vector3d direction_vector(long d) {
    switch (d) {
        case 0: return {1, 0, 0};
        case 1: return {0, 1, 0};
        case 2: return {-1, 0, 0};
        case 3: return {0, -1, 0};
        default: return {0, 0, 0};
    }
}

// The P-M curve needs a sensible number of points whatever the profile or
// file says.
long limit_np_pm_curve(long n) {
    return std::clamp(n, CVORN_Ctl_UShear::np_pm_curve_min, CVORN_Ctl_UShear::np_pm_curve_max);
}

// An algorithm index the settings do not offer would pick no algorithm: the
// default takes its place and the user is told.
long checked_algorithm(long index, long count, const char* where) {
    if (index >= 0 && index < count) return index;
    CString text;
    text.Format("NG: 演算方法 %ld 不存在, 改用 %ld", index, algorithm_default);
    CVORN_Error::report(where, __LINE__, text);
    return algorithm_default;
}

}  // namespace

// The three loads start at number 0 with factors 1.0, 0.5 and 0.0. Dead and live sharing a number
// with both factors on is how DeadLive_is_set recognises that nothing has been chosen yet.
CVORN_Ctl_UShear::CVORN_Ctl_UShear()
    : md_Beam_Fai(1.0),
      md_Beam_Fy_Factor(1.25),
      md_Beam_T_Factor(1.0),
      md_Column_MP_Factor(1.0),
      mo_Dead("DEAD", 0, 1.0),
      mo_Live("LIVE", 0, 0.5),
      mo_Live2("LIVE2", 0, 0.0),
      ml_Algorithm(algorithm_default),
      ml_Floor_Start(0),
      ml_Floor_End(0),
      ml_NP_PM_Curve(np_pm_curve_default),
      md_Degree_Max(75.0),
      ml_Direction(-1),
      mb_Allowed_Member_With_Empty_RebarData(0),
      mp_File(nullptr) {
    mo_Column_MP_Method.init("1.5 基面層之柱端彎矩算法\ndef=1", "1.塑性彎矩:依柱配筋圖之M-Pcurve計算",
                             "2.設計彎矩:依分析程式值", nullptr);
    // The position in this list is the number kept in the profile and the archive, so a new
    // algorithm belongs at the end; inserting one earlier would change what stored settings
    // select.
    mo_Algorithms.push_back(make_algorithm(
        "[土木404-96]",
        {"   中國土木水利工程協會編著[土木404-96] 混凝土工程設計規範之應用 下冊(草案)\n", "   7.3 極限層剪力計算 IV-79"}));
    mo_Algorithms.push_back(make_algorithm(
        "[EI/L]", {"   依據上下柱之EI/L分配彎矩\n", "   基本假設與考慮狀況:\n",
                   "     1)柱斷面可為圓形、矩形\n",
                   "     2)側推方向可為+X,-X,+Y,-Y\n",
                   "     3)斜構架依其方向計算後，再取其投影分量\n",
                   "     4)材料為彈塑性特性，並假設桿件有足夠的塑性變形能力，使得各構材在塑性時剪力有疊加可能\n",
                   "     5)各架構可獨立分開為X、Y向之平面構架\n",
                   "     6)忽略各構架上、下層之影響，故各層可作獨立強度計算\n",
                   "     7)層剪力計算時忽略質心、剛心所引起之扭力\n",
                   "     8)除以下兩點外,地面層柱底端會發生塑性鉸外，假設上部結構之塑鉸發生於節點之梁端，而非柱端\n",
                   "     9)joint僅有下柱時，該柱J端彎矩=梁塑性彎矩與柱塑性彎矩之較小值，即塑鉸可能在梁端或柱J端\n",
                   "    10)joint僅有上柱時，該柱I端彎矩=梁塑性彎矩與柱塑性彎矩之較小值，即塑鉸可能在梁端或柱I端\n",
                   "    11)構架內之joint兩端如為懸壁梁時，該懸臂梁不會產生塑性鉸\n",
                   "    12)排除無效構架:凡計算區間內無大梁或無柱時,不計算該構架\n",
                   "    13)計算區間之底層柱若分屬多個構架時,不累加塑性彎矩,僅取其最大值\n"}));
    // Must follow both push_back calls, as get_keywords reads entries 0 and 1 without a size
    // check.
    get_keywords(mo_Keywords);
}

// mo_Column_MP_Method and md_Column_MP_Factor are not in the archive; they are kept in the
// profile, and loading leaves them as they stand.
void CVORN_Ctl_UShear::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << md_Beam_Fai << md_Beam_Fy_Factor << md_Beam_T_Factor;
        // The longs go out as int32_t so that the layout does not depend on the width of long; the
        // read branch must keep the same order and widths.
        ar << static_cast<int32_t>(ml_Algorithm) << static_cast<int32_t>(ml_Floor_Start)
           << static_cast<int32_t>(ml_Floor_End) << static_cast<int32_t>(ml_NP_PM_Curve);
        ar << md_Degree_Max;
        ar << static_cast<int32_t>(ml_Direction) << static_cast<int32_t>(mb_Allowed_Member_With_Empty_RebarData);
        mo_Dead.Serialize(ar);
        mo_Live.Serialize(ar);
        mo_Live2.Serialize(ar);
        mo_Seismic_User_Loads.Serialize(ar);
        mo_Seismic_Loads[0].Serialize(ar);
        mo_Seismic_Loads[1].Serialize(ar);
        return;
    }
    // Everything is read before anything is taken, so a bad file leaves the
    // settings as they were.
    double fai = 0, fy_factor = 0, t_factor = 0, degree_max = 0;
    int32_t algorithm = 0, floor_start = 0, floor_end = 0, np_pm_curve = 0, direction = 0, allowed = 0;
    ar >> fai >> fy_factor >> t_factor;
    ar >> algorithm >> floor_start >> floor_end >> np_pm_curve;
    ar >> degree_max;
    ar >> direction >> allowed;
    CVORN_BasicLoad dead, live, live2;
    dead.Serialize(ar);
    live.Serialize(ar);
    live2.Serialize(ar);
    CVORN_Auto_Seismic_User_Loads user_loads;
    user_loads.Serialize(ar);
    CVORN_Siesmic_Load seismic_x, seismic_y;
    seismic_x.Serialize(ar);
    seismic_y.Serialize(ar);

    md_Beam_Fai = fai;
    md_Beam_Fy_Factor = fy_factor;
    md_Beam_T_Factor = t_factor;
    ml_Algorithm = checked_algorithm(algorithm, static_cast<long>(mo_Algorithms.size()), "CVORN_Ctl_UShear::Serialize");
    ml_Floor_Start = floor_start;
    ml_Floor_End = floor_end;
    ml_NP_PM_Curve = limit_np_pm_curve(np_pm_curve);
    md_Degree_Max = degree_max;
    ml_Direction = direction;
    // The unit vector is not stored: it follows the direction.
    mo_Direction = direction_vector(direction);
    mb_Allowed_Member_With_Empty_RebarData = allowed;
    mo_Dead = dead;
    mo_Live = live;
    mo_Live2 = live2;
    mo_Seismic_User_Loads = std::move(user_loads);
    mo_Seismic_Loads[0] = seismic_x;
    mo_Seismic_Loads[1] = seismic_y;
}

// The factors are written with three decimals, so 1.2346 comes back as 1.235. The story range,
// direction and loads are not kept here.
void CVORN_Ctl_UShear::profile_io(long io) {
    if (io) {
        ini_write(section, "NP_PM_Curve", nullptr, "%ld", ml_NP_PM_Curve);
        ini_write(section, "algorithm", nullptr, "%ld", ml_Algorithm);
        ini_write(section, "Degree_Max", nullptr, "%.3lf", md_Degree_Max);
        ini_write(section, "beam.fai", nullptr, "%.3lf", md_Beam_Fai);
        ini_write(section, "beam.fy_factor", nullptr, "%.3lf", md_Beam_Fy_Factor);
        ini_write(section, "beam.T_factor", nullptr, "%.3lf", md_Beam_T_Factor);
        ini_write(section, "mb_Allowed_Member_With_Empty_RebarData", nullptr, "%ld",
                  static_cast<long>(mb_Allowed_Member_With_Empty_RebarData));
        mo_Column_MP_Method.profile_io(io, section, "column.mp.m_Method");
        ini_write(section, "column.mp.m_Factor", nullptr, "%.3lf", md_Column_MP_Factor);
        return;
    }
    ini_read(section, "NP_PM_Curve", "120", nullptr, "%ld", &ml_NP_PM_Curve);
    ml_NP_PM_Curve = limit_np_pm_curve(ml_NP_PM_Curve);
    ini_read(section, "algorithm", "1", nullptr, "%ld", &ml_Algorithm);
    ml_Algorithm = checked_algorithm(ml_Algorithm, static_cast<long>(mo_Algorithms.size()), "CVORN_Ctl_UShear::profile_io");
    ini_read(section, "Degree_Max", "75.", nullptr, "%lf", &md_Degree_Max);
    ini_read(section, "beam.fai", "1.0", nullptr, "%lf", &md_Beam_Fai);
    ini_read(section, "beam.fy_factor", "1.25", nullptr, "%lf", &md_Beam_Fy_Factor);
    ini_read(section, "beam.T_factor", "1.0", nullptr, "%lf", &md_Beam_T_Factor);
    long allowed = mb_Allowed_Member_With_Empty_RebarData;
    ini_read(section, "mb_Allowed_Member_With_Empty_RebarData", "0", nullptr, "%ld", &allowed);
    mb_Allowed_Member_With_Empty_RebarData = allowed != 0 ? 1 : 0;
    mo_Column_MP_Method.profile_io(io, section, "column.mp.m_Method");
    ini_read(section, "column.mp.m_Factor", "1.0", nullptr, "%lf", &md_Column_MP_Factor);
}

// The direction with its vector, the user's story forces and mp_File are not taken here, so a
// caller that needs the same direction has to set it on the copy.
void CVORN_Ctl_UShear::copy(CVORN_Ctl* from) {
    CVORN_Ctl::copy(from);
    auto* other = dynamic_cast<CVORN_Ctl_UShear*>(from);
    if (!other || other == this) return;
    ml_Algorithm = other->ml_Algorithm;
    ml_Floor_Start = other->ml_Floor_Start;
    ml_Floor_End = other->ml_Floor_End;
    mo_Seismic_Loads[0] = other->mo_Seismic_Loads[0];
    mo_Seismic_Loads[1] = other->mo_Seismic_Loads[1];
    ml_NP_PM_Curve = other->ml_NP_PM_Curve;
    md_Degree_Max = other->md_Degree_Max;
    mo_Dead = other->mo_Dead;
    mo_Live = other->mo_Live;
    mo_Live2 = other->mo_Live2;
    md_Beam_Fai = other->md_Beam_Fai;
    md_Beam_Fy_Factor = other->md_Beam_Fy_Factor;
    md_Beam_T_Factor = other->md_Beam_T_Factor;
    mb_Allowed_Member_With_Empty_RebarData = other->mb_Allowed_Member_With_Empty_RebarData;
    mo_Column_MP_Method = other->mo_Column_MP_Method;
    md_Column_MP_Factor = other->md_Column_MP_Factor;
}

const CUShear_Algorithm& CVORN_Ctl_UShear::get_algorithm() const {
    const long n = static_cast<long>(mo_Algorithms.size());
    // An index out of range reads entry 1 instead. The reference is good only while mo_Algorithms
    // stays unchanged.
    return mo_Algorithms[static_cast<size_t>(ml_Algorithm >= 0 && ml_Algorithm < n ? ml_Algorithm : algorithm_default)];
}

CString CVORN_Ctl_UShear::get_direction_name() const {
    static const char* const names[] = {"+X", "+Y", "-X", "-Y"};
    return is_direction(ml_Direction) ? CString(names[ml_Direction]) : CString();
}

CString CVORN_Ctl_UShear::get_direction_FxFy() const {
    if (ml_Direction == 0 || ml_Direction == 2) return "Fx";
    if (ml_Direction == 1 || ml_Direction == 3) return "Fy";
    return CString();
}

void CVORN_Ctl_UShear::get_floor_range(long& start, long& end) const {
    start = ml_Floor_Start;
    end = ml_Floor_End;
}

void CVORN_Ctl_UShear::get_keywords(std::vector<CString>& keywords) const {
    keywords.resize(2);
    keywords[0] = mo_Algorithms[0].mo_Name;
    keywords[1] = mo_Algorithms[1].mo_Name;
}

const CVORN_Siesmic_Load& CVORN_Ctl_UShear::axis_seismic_load() const {
    return ml_Direction == 1 || ml_Direction == 3 ? mo_Seismic_Loads[1] : mo_Seismic_Loads[0];
}

// Makes the same choice as axis_seismic_load, X for an unset direction included, but lets the
// caller edit the load; the two tests have to stay alike.
CVORN_Siesmic_Load& CVORN_Ctl_UShear::get_seismic_load() {
    return ml_Direction == 1 || ml_Direction == 3 ? mo_Seismic_Loads[1] : mo_Seismic_Loads[0];
}

// Gives -1 for a gravity load that is switched off and returns how many loads are in use. With
// factors 1.0, 0.5 and 0.0, used reaches 2, live2 becomes -1 and the result is 3, as the seismic
// load is counted without a factor test.
long CVORN_Ctl_UShear::get_loads_nth(long& dead, long& live, long& live2, long& seismic) const {
    long used = 0;
    auto take = [&used](const CVORN_BasicLoad& load) {
        // Written as a negated > so that a NaN factor also counts as off.
        if (!(load.md_Factor > 0.0)) return -1L;
        ++used;
        return load.ml_ID;
    };
    dead = take(mo_Dead);
    live = take(mo_Live);
    live2 = take(mo_Live2);
    seismic = axis_seismic_load().ml_Load;
    return used + 1;
}

void CVORN_Ctl_UShear::get_loads_nth_DeadLive(long& dead, long& live) const {
    dead = mo_Dead.md_Factor > 0.0 ? mo_Dead.ml_ID : -1;
    live = mo_Live.md_Factor > 0.0 ? mo_Live.ml_ID : -1;
}

// Equal numbers with both factors on mean no choice yet: 0 and 0 at 1.0 and 0.5 give false, while
// 0 and 1, or 0 and 0 with live at 0.0, give true.
bool CVORN_Ctl_UShear::DeadLive_is_set() const {
    // A load switched off (factor 0) is a choice too.
    return mo_Dead.ml_ID != mo_Live.ml_ID || !(mo_Dead.md_Factor > 0.0) || !(mo_Live.md_Factor > 0.0);
}

// Returns 1 when the stored choice decides, even if it switches both loads off, 2 when the typed
// lists do and 0 when neither serves. The typed lists must not be the output vectors, which are
// emptied first.
int CVORN_Ctl_UShear::get_loads_DeadLive(const std::vector<long>& typed_dead, const std::vector<long>& typed_live,
                                         std::vector<long>& dead, std::vector<long>& live) const {
    dead.clear();
    live.clear();
    if (DeadLive_is_set()) {
        long d = -1, l = -1;
        get_loads_nth_DeadLive(d, l);
        if (d >= 0) dead.push_back(d);
        if (l >= 0) live.push_back(l);
        return 1;
    }
    for (long k : typed_dead)
        if (k >= 0) dead.push_back(k);
    for (long k : typed_live)
        if (k >= 0) live.push_back(k);
    // One kind alone is not enough: typed dead loads 0 and 1 with no live load give 0 and two
    // empty lists.
    if (!dead.empty() && !live.empty()) return 2;
    dead.clear();
    live.clear();
    return 0;
}

// Equal arguments leave DeadLive_is_set false, since both factors are on. The load names stay as
// they were.
void CVORN_Ctl_UShear::init_data(long dead, long live) {
    mo_Dead.ml_ID = dead;
    mo_Dead.md_Factor = 1.0;
    mo_Live.ml_ID = live;
    mo_Live.md_Factor = 0.5;
    mo_Live2.ml_ID = 0;
    mo_Live2.md_Factor = 0.0;
}

// An unset direction yields 1 here although is_positive answers false for it, so neither tells
// whether a direction was set.
long CVORN_Ctl_UShear::inq_dir_sign() const { return ml_Direction == 2 || ml_Direction == 3 ? -1 : 1; }

bool CVORN_Ctl_UShear::is_positive() const { return ml_Direction == 0 || ml_Direction == 1; }

// Changes the number and its vector together so that they agree; a bad d changes neither.
int CVORN_Ctl_UShear::set_direction(long d) {
    if (!is_direction(d)) {
        CString text;
        text.Format("NG: args %s", "CVORN_Ctl_UShear::set_direction");
        AfxMessageBox(text);
        return 0;
    }
    ml_Direction = d;
    mo_Direction = direction_vector(d);
    return 1;
}

// Appends to msg, keeping earlier text. A load with factor 0 is left out of the comparison, so
// live2 at number 0 and factor 0.0 does not clash with dead at 0.
int CVORN_Ctl_UShear::verify_data(CString& msg) const {
    std::vector<long> ids;
    for (const CVORN_BasicLoad* load : {&mo_Dead, &mo_Live, &mo_Live2})
        if (load->md_Factor != 0.0) ids.push_back(load->ml_ID);
    if (ids.empty()) {
        msg += "NG: 無組合載重項目,係數不可全為0.";
        return 0;
    }
    for (size_t i = 0; i < ids.size(); ++i)
        for (size_t j = i + 1; j < ids.size(); ++j)
            if (ids[i] == ids[j]) {
                msg += "NG: 組合載重項目不可重複";
                return 0;
            }
    return 1;
}

int CVORN_Ctl_UShear::verify_seismic(long axis, CString& msg) const {
    if (axis != 0 && axis != 1) return 1;
    const CVORN_Siesmic_Load& load = mo_Seismic_Loads[axis];
    // Only file 0 shares its numbering with the gravity loads; in another file an equal number is
    // no clash.
    if (load.ml_File != 0) return 1;
    auto same = [&](const CVORN_BasicLoad& gravity) {
        return gravity.md_Factor > 0.0 && gravity.ml_ID == load.ml_Load;
    };
    const char* what = same(mo_Dead) ? "靜載重" : same(mo_Live) ? "活載重" : same(mo_Live2) ? "彈性指定項目" : nullptr;
    if (!what) return 1;
    CString text;
    text.Format("NG: %s向地震力不可與%s相同", axis == 0 ? "X" : "Y", what);
    msg += text;
    return 0;
}

bool CVORN_Ctl_UShear::seismic_is_set(long axis, long basic_loads) const {
    if (axis != 0 && axis != 1) return false;
    const CVORN_Siesmic_Load& load = mo_Seismic_Loads[axis];
    const CVORN_Siesmic_Load& other = mo_Seismic_Loads[1 - axis];
    // basic_loads bounds only file 0: with 6 loads the numbers 0 to 5 pass, while a load of
    // another file just has to be non-negative.
    if (load.ml_Load < 0 || (load.ml_File == 0 && load.ml_Load >= basic_loads)) return false;
    // Two axes on the same load count as not set, seen from either axis.
    if (load.ml_File == other.ml_File && load.ml_Load == other.ml_Load) return false;
    if (load.ml_File != 0) return true;
    for (const CVORN_BasicLoad* gravity : {&mo_Dead, &mo_Live, &mo_Live2})
        if (gravity->md_Factor > 0.0 && gravity->ml_ID == load.ml_Load) return false;
    return true;
}

// Returns the number of loads taken, 4 at most: dead and live as a pair, then one for each axis.
long CVORN_Ctl_UShear::propose_loads(const CKT_ForceFile& file) {
    const CKT_ForceFile::Proposed_Loads p = file.propose_loads();
    long taken = 0;
    // Dead and live are taken together and only with different numbers, since an equal pair would
    // still read as unset afterwards.
    if (!DeadLive_is_set() && p.dead >= 0 && p.live >= 0 && p.dead != p.live) {
        mo_Dead.ml_ID = p.dead;
        mo_Dead.mo_Name = file.basic_load_name(p.dead);
        mo_Live.ml_ID = p.live;
        mo_Live.mo_Name = file.basic_load_name(p.live);
        // Live2 gives way when its number has just gone to dead or live, as verify_data would
        // refuse the duplicate.
        if (mo_Live2.ml_ID == p.dead || mo_Live2.ml_ID == p.live) mo_Live2.md_Factor = 0.0;
        taken += 2;
    }
    const long n = file.get_basic_load_count();
    // Both answers are fixed before the loop changes a load. If both axes hold load 3, both are
    // unset; giving X load 2 first could make Y look chosen merely because it now differs. The
    // gravity step has to come earlier, as seismic_is_set compares with those numbers.
    const bool x_set = seismic_is_set(0, n), y_set = seismic_is_set(1, n);
    const long proposed[2] = {p.eqx, p.eqy};
    const bool set[2] = {x_set, y_set};
    for (long axis = 0; axis < 2; ++axis) {
        if (set[axis]) continue;
        // The axis's own proposal, else the other's when the other axis
        // holds that one already.
        const CVORN_Siesmic_Load& other = mo_Seismic_Loads[1 - axis];
        for (long candidate : {proposed[axis], proposed[1 - axis]}) {
            // With eqx 2, eqy 3 and Y already on load 2, X passes over 2 and takes 3. A negative
            // proposal is skipped, and an axis with no candidate left keeps what it had.
            if (candidate < 0 || (other.ml_File == 0 && other.ml_Load == candidate)) continue;
            CVORN_Siesmic_Load& load = mo_Seismic_Loads[axis];
            load.ml_File = 0;
            load.ml_Load = candidate;
            load.mo_Name = file.basic_load_name(candidate);
            ++taken;
            break;
        }
    }
    return taken;
}
