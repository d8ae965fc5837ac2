/*
 * Keeps the settings of the beam-column joint shear check and answers questions about the joint
 * the user picked. profile_io moves part of the settings to or from the profile, while copy also
 * passes on the seismic loads, the picked joint and md_Ratio_LowerColumn, which the profile does
 * not hold. user_specified chooses the joint that check_joint tests against, and get_x looks up
 * the beams entered for it in mo_User_Joint.
 */
#include "CVORN_Ctl_Check_BCShear.h"

#include <algorithm>

#include "CVORN_Error.h"
#include "KTUI_profile.h"
#include "MessageService.h"

IMPLEMENT_DYNCREATE(CVORN_Ctl_Check_BCShear, CVORN_Ctl)

namespace {

const char* const section = "CVORN_Ctl_Check_BCShear";

// An index into a list of two names read from the profile: one outside the
// list would name nothing in the report, so the default takes its place.
int32_t checked_choice(long value, int32_t fallback, const char* key) {
    if (value == 0 || value == 1) return static_cast<int32_t>(value);
    CString text;
    text.Format("NG: %s=%ld 不在 0~1 之間, 改用 %d", key, value, static_cast<int>(fallback));
    CVORN_Error::report("CVORN_Ctl_Check_BCShear::profile_io", __LINE__, text);
    return fallback;
}

}  // namespace

CVORN_Ctl_Check_BCShear::CVORN_Ctl_Check_BCShear() : mp_UnitCtl(new CTALM_UnitCtl(0)) {
    // The position of a name is the value of column.method or ml_Direction_ID, so the order must
    // match the meanings of 0 and 1, and checked_choice must follow if a list grows.
    column.mo_MethodNames = {"梁彎矩比值分配", "依固定比值分配"};
    mo_DirectionNames = {"構架-向", "構架+向"};
}

CVORN_Ctl_Check_BCShear::~CVORN_Ctl_Check_BCShear() { delete mp_UnitCtl; }

void CVORN_Ctl_Check_BCShear::profile_io(long save) {
    if (save) {
        ini_write(section, "beam.fai_Mu", nullptr, "%.6lf", beam.fai_Mu);
        ini_write(section, "beam.factor_fy", nullptr, "%.6lf", beam.factor_fy);
        ini_write(section, "column.fai_Vn", nullptr, "%.6lf", column.fai_Vn);
        ini_write(section, "column.method", nullptr, "%ld", static_cast<long>(column.method));
        ini_write(section, "ml_Direction_ID", nullptr, "%ld", static_cast<long>(ml_Direction_ID));
        ini_write(section, "ml_Floor_Btm", nullptr, "%ld", static_cast<long>(ml_Floor_Btm));
        ini_write(section, "ml_Floor_Top", nullptr, "%ld", static_cast<long>(ml_Floor_Top));
        mp_UnitCtl->profile_io(save, section, "mp_UnitCtl");
        return;
    }
    ini_read(section, "beam.fai_Mu", "1.0", nullptr, "%lf", &beam.fai_Mu);
    ini_read(section, "beam.factor_fy", "1.25", nullptr, "%lf", &beam.factor_fy);
    ini_read(section, "column.fai_Vn", "0.75", nullptr, "%lf", &column.fai_Vn);
    // Read through a long because %ld needs one and the field is an int32_t. The field changes
    // only when ini_read returns 1.
    long value = 1;
    if (ini_read(section, "column.method", "1", nullptr, "%ld", &value) == 1)
        column.method = checked_choice(value, 1, "column.method");
    value = 1;
    if (ini_read(section, "ml_Direction_ID", "1", nullptr, "%ld", &value) == 1)
        ml_Direction_ID = checked_choice(value, 1, "ml_Direction_ID");
    value = ml_Floor_Top;
    if (ini_read(section, "ml_Floor_Top", "0", nullptr, "%ld", &value) == 1) ml_Floor_Top = static_cast<int32_t>(value);
    value = ml_Floor_Btm;
    // Clamped before the narrowing: a stored 3000000000, where long can hold it, becomes
    // 2147483647 and not a negative story, and -5 becomes -1.
    if (ini_read(section, "ml_Floor_Btm", "2147483647", nullptr, "%ld", &value) == 1)
        ml_Floor_Btm = static_cast<int32_t>(std::clamp<long>(value, -1, kLowestStory));
    mp_UnitCtl->profile_io(save, section, "mp_UnitCtl");
}

void CVORN_Ctl_Check_BCShear::copy(CVORN_Ctl* from) {
    CVORN_Ctl::copy(from);
    auto* other = dynamic_cast<CVORN_Ctl_Check_BCShear*>(from);
    // A null, a record of another class or this record itself gets no further than the base copy.
    if (!other || other == this) return;
    ml_Floor_Top = other->ml_Floor_Top;
    ml_Floor_Btm = other->ml_Floor_Btm;
    mo_Seismic_Loads[0] = other->mo_Seismic_Loads[0];
    mo_Seismic_Loads[1] = other->mo_Seismic_Loads[1];
    beam.fai_Mu = other->beam.fai_Mu;
    beam.factor_fy = other->beam.factor_fy;
    column.fai_Vn = other->column.fai_Vn;
    column.mo_MethodNames = other->column.mo_MethodNames;
    column.method = other->column.method;
    column.md_Ratio_LowerColumn = other->column.md_Ratio_LowerColumn;
    ml_Direction_ID = other->ml_Direction_ID;
    // The copied pointers go on naming the same columns and beams. The unit control after it is
    // assigned by value, so each record keeps its own to delete.
    mo_User_Joint = other->mo_User_Joint;
    *mp_UnitCtl = *other->mp_UnitCtl;
}

// The cast is unchecked, so joint must have been a CVORN_Frame_Joint pointer. The lists do not own
// the joints; the destructor leaves them alone.
void CVORN_Ctl_Check_BCShear::add_1_joint(int ok, void* joint) {
    (ok ? mo_Joints_OK : mo_Joints_NG).push_back(static_cast<CVORN_Frame_Joint*>(joint));
}

long CVORN_Ctl_Check_BCShear::check_joint(void* column_up, void* column_down) const {
    if (!column_up && !column_down) return -1;
    if (!mo_User_Joint.mb_Specified) return 0;
    if (column_up == mo_User_Joint.mp_Column_Up && column_down == mo_User_Joint.mp_Column_Down) return 1;
    // The null test matters when the picked joint has no column above: its null mp_Column_Up would
    // otherwise match any joint without a lower column.
    if (column_down && column_down == mo_User_Joint.mp_Column_Up) return 2;
    return -1;
}

// The first matching slot wins, so a beam entered under both frames yields the x of the first.
double CVORN_Ctl_Check_BCShear::get_x(void* beam_record) const {
    const Frame_Entry* e = mo_User_Joint.mo_Frame_Entries;
    if (beam_record == e[0].mp_Beam_Left) return mo_User_Joint.md_X[0];
    if (beam_record == e[0].mp_Beam_Right) return mo_User_Joint.md_X[1];
    if (beam_record == e[1].mp_Beam_Left) return mo_User_Joint.md_X[2];
    if (beam_record == e[1].mp_Beam_Right) return mo_User_Joint.md_X[3];
    CString text;
    text.Format("NGS: %s", "CVORN_Ctl_Check_BCShear::get_x");
    AfxMessageBox(text);
    return 0.0;
}

void CVORN_Ctl_Check_BCShear::user_specified(int on, void* column_up, void* column_down) {
    mo_User_Joint.mb_Specified = on;
    mo_User_Joint.mp_Column_Up = static_cast<CKT_Column*>(column_up);
    mo_User_Joint.mp_Column_Down = static_cast<CKT_Column*>(column_down);
    // Switching on leaves the frames and x values as they stand; they have to be filled in
    // mo_User_Joint before get_x can find a beam.
    if (on) return;
    mo_User_Joint.mo_Frame_Entries[0] = Frame_Entry();
    mo_User_Joint.mo_Frame_Entries[1] = Frame_Entry();
    for (double& x : mo_User_Joint.md_X) x = 0.0;
}

// btm can be kLowestStory, so the caller has to bring it down to a real story index.
void CVORN_Ctl_Check_BCShear::get_floor_range(long& top, long& btm) const {
    top = ml_Floor_Top;
    btm = ml_Floor_Btm;
}

CVORN_Siesmic_Load* CVORN_Ctl_Check_BCShear::get_seismic_load(long direction) {
    return direction == 0 || direction == 1 ? &mo_Seismic_Loads[direction] : nullptr;
}
