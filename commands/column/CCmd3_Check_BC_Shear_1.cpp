// The beam-column joint shear check of one joint: the joint at the top of a
// column. Headless (talm and scripts):
//   joint=2F C6;            the story and the column under the joint
//   x=10,10,10,10;          x (cm, 0 to 200) of the first frame's left and
//                           right beam, then the second frame's; a value not
//                           typed is 0; without the key each x is
//                           (column size across the frame - beam width) / 2
// with the settings' keys of CCmd3_Check_BC_Shear (direction, method, the
// factors, eqx, eqy). The report is tmp-Check_BC_Shear.txt in the model
// folder; the picked joint does not stay in the building's settings.
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "CCmd3.h"
#include "CKTUI_Manager.h"
#include "CKT_Beam.h"
#include "CKT_Beam_RC_Union.h"
#include "CKT_Building.h"
#include "CKT_Column.h"
#include "CKT_Floor.h"
#include "CKT_Frame.h"
#include "CKT_Joint.h"
#include "CVORN_Ctl_Check_BCShear.h"
#include "check_bc_shear_common.h"
#include "string_helpers.h"
#include "typed_args.h"

namespace {

long refuse(const CString& why) {
    CKTUI_Manager::get()->report_error("NG: CCmd3_Check_BC_Shear_1: " + why);
    return KTUI_CMD_FAILED;
}

CKT_Beam* as_framed(CKT_Beam* beam) {
    if (!beam || beam->get_FloorFrame()) return beam;
    CKT_Beam_RC_Union* chain = beam->inq_my_union();
    return chain ? chain : beam;
}

}  // namespace

class CCmd3_Check_BC_Shear_1 : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_Check_BC_Shear_1)
public:
    long DoCmd() override { return DoCmd_by_args(nullptr); }
    long DoCmd_by_args(char* args) override;
};

IMPLEMENT_DYNCREATE(CCmd3_Check_BC_Shear_1, CCmd3)

long CCmd3_Check_BC_Shear_1::DoCmd_by_args(char* args) {
    auto* building = dynamic_cast<CKT_Building*>(get_database());
    if (!building || !building->Check_BCShear_get_ctl()) return refuse("no building");
    std::map<CString, CString> table;
    string_2_table(args ? args : "", table, "=", ";");
    bool found = false;
    const CString pick = vorn::typed_arg(table, "joint", &found);
    if (!found || pick.IsEmpty()) return refuse("未選取joint (joint=<story> <column>)");
    std::vector<CString> words;
    string_2_tokens(pick, words, " \t");
    if (words.size() != 2) return refuse("joint=" + pick + ": <story> <column>");
    CKT_Floor* story = nullptr;
    for (CKT_Floor* s : building->get_Floors().get_list())
        if (s->get_name() == words[0]) story = s;
    if (!story) return refuse("joint=" + pick + ": no such story");
    CKT_Column* column = nullptr;
    for (CKT_Column* c : story->get_Columns().get_list())
        if (c->get_name() == words[1]) column = c;
    if (!column) return refuse("joint=" + pick + ": no such column");
    CKT_Joint* point = column->get_endj();
    if (!point) return refuse("joint=" + pick + ": the column has no top joint");

    CVORN_Ctl_Check_BCShear& ctl = *building->Check_BCShear_get_ctl();
    CVORN_Ctl_Check_BCShear work;
    work.copy(&ctl);
    CString why;
    if (!bcshear_read_settings(*building, table, work, why)) return refuse(why);

    // The x values typed.
    const CString xs = vorn::typed_arg(table, "x", &found);
    const bool typed_x = found;
    double x[4] = {0.0, 0.0, 0.0, 0.0};
    if (typed_x) {
        std::vector<CString> items;
        string_2_tokens(xs, items, ", \t");
        if (items.size() > 4) return refuse("x=" + xs + ": four values at most");
        for (size_t k = 0; k < items.size(); ++k) {
            char* end = nullptr;
            const double v = std::strtod(items[k].GetString(), &end);
            if (*end != '\0' || !(v >= 0.0 && v <= 200.0)) return refuse("x=" + items[k] + ": 0 to 200");
            x[k] = v;
        }
    }

    CKT_Column* up = point->get_column_up();
    CKT_Column* down = column;
    std::vector<CKT_Frame*> frames;
    point->get_frames(frames);
    if (frames.size() > 2) frames.resize(2);
    if (frames.empty()) return refuse("未選取構架");
    work.user_specified(1, up, down);
    for (size_t k = 0; k < frames.size(); ++k) {
        CKT_Frame* frame = frames[k];
        CKT_Beam *r = nullptr, *u = nullptr, *l = nullptr, *d = nullptr;
        point->get_beams_RULD(*frame, r, u, l, d);
        l = as_framed(l);
        r = as_framed(r);
        CVORN_Ctl_Check_BCShear::Frame_Entry& e = work.mo_User_Joint.mo_Frame_Entries[k];
        e.mp_Frame = frame;
        e.mp_Beam_Left = l;
        e.mp_Beam_Right = r;
        MKT_Vector3d axis_u(1.0, 0.0, 0.0), axis_w(0.0, -1.0, 0.0);
        frame->get_UVW(&axis_u, nullptr, &axis_w);
        double b = 0.0, h = 0.0;
        column->get_bh(axis_u, axis_w, b, h);
        if (!typed_x) {
            x[2 * k] = l ? (h - l->get_b()) * 0.5 : 0.0;
            x[2 * k + 1] = r ? (h - r->get_b()) * 0.5 : 0.0;
        }
    }
    for (int k = 0; k < 4; ++k) work.mo_User_Joint.md_X[k] = x[k];
    work.ml_Floor_Top = work.ml_Floor_Btm = static_cast<int32_t>(story->get_fieldid());
    ctl.copy(&work);
    CString path;
    const int written = bcshear_run_and_report(*building, frames, path, why);
    ctl.user_specified(0, nullptr, nullptr);
    if (!written) return refuse(why);
    return KTUI_CMD_FINISHED;
}
