// The RC beam's texts in the views and its context menu.
#include "CKT_Beam_RC.h"
#include "CKT_Curve.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section.h"
#include "CKT_Model.h"
#include "model_of.h"
#include "CKT_Group.h"
#include "CKT_Group_Beam.h"
#include "CVORN_Attribute_by_GroupBeam.h"
#include "CKT_Parameter_RC_Beam.h"
#include "CVORN_Ctl_Material_Volume.h"
#include "CKT_Frame.h"
#include "CKT_Structure_DisplayOption.h"
#include "CVORN_MenuCtl.h"
#include "CVORN_MenuItem.h"

// Shows the beam's end moment factors, picks its design parameters, works out its concrete volume
// and builds its context menu. One static text object serves every beam, here and in the rebar
// texts of the model views, so each user sets its string, plane and placement before showing it
// and nothing may rely on what it held before. get_design_parameter is also where the steel limits
// and the bars per layer get their bar sizes.
CKT_String CKT_Beam_RC::mo_String_Rebar;

namespace {

// The constant exists for its initialiser, which sizes the shared text at start-up. It must stay
// below the definition of mo_String_Rebar: objects in one source file are initialised in order,
// and the text has to be constructed first.
const bool g_rebar_text_sized = CKT_Beam_RC::mo_String_Rebar.set_text_size(9.0, 12.0) != 0;

}  // namespace

// Writes one factor near each end, through the callback if there is one. The callback gets the
// shared text itself, which the next pass changes, so it must use or copy it before returning.
void CKT_Beam_RC::disp_reduce_End_Moment_Factor(void (*callback)(void*)) {
    CKT_Frame* frame = get_frame();
    if (!frame || !get_endi() || !get_endj()) return;
    MKT_Vector3d u, v;
    frame->get_UVW(&u, &v, nullptr);
    const CKT_Structure_DisplayOption* options = CKT_Structure_DisplayOption::get();
    const double inset = options ? options->beam.reduce_End_Moment_Factor.dx : 0.0;
    CKT_String& text = mo_String_Rebar;
    if (options) {
        const CAttribute_Obj& look = options->beam.reduce_End_Moment_Factor.m_Attr;
        text.set_color(look.get_mfRed(), look.get_mfGreen(), look.get_mfBlue());
        text.set_mmLineWidth(look.get_mmLineWidth());
    }
    text.set_father(this);
    MKT_Vector3d left, right;
    get_ends_LR(left, right);
    const int factor[2] = {get_Reduce_End_Moment_Factor(inq_FrameDirection() ? 0 : 1),
                           get_Reduce_End_Moment_Factor(inq_FrameDirection() ? 1 : 0)};
    const MKT_Vector3d at[2] = {left + u * inset, right - u * inset};
    const long placement[2] = {2, 8};
    for (int k = 0; k < 2; ++k) {
        CString value;
        value.Format("%u", static_cast<unsigned>(factor[k]));
        text.set_string(value);
        MKT_ReferencePlane plane;
        plane.set(at[k], u, v);
        text.set_plane(plane);
        text.set_placement(placement[k]);
        if (callback)
            callback(&text);
        else
            text.disp_ele();
    }
    // Unties the shared text from this beam, so that it does not go on pointing at a beam that may
    // be deleted.
    text.set_father(nullptr);
}

// Takes the story's girder or beam set as a whole, then lets the group's entry override it.
// Without a story the caller's values are left as they were.
void CKT_Beam_RC::get_design_parameter(CKT_Parameter_RC_Beam& out) {
    auto* story = static_cast<CKT_Floor*>(get_ancestor(RUNTIME_CLASS(CKT_Floor)));
    if (!story) return;
    // The beams of the drawing that shows this one would also count (a
    // beam drawn with a girder); no drawing lists its beams yet.
    bool girder = is_girder() || is_girder_by_plottype();
    if (!girder && mb_Girder_By_Label && get_mpGroup()) {
        const CString first = get_mpGroup()->get_name().Left(1);
        // Each label works as a set of characters, not as a prefix: group "G12" matches the label
        // "BG" because G is among its characters.
        for (const CString& label : mo_Girder_Labels)
            if (!first.IsEmpty() && first.FindOneOf(label) == 0) girder = true;
    }
    out = girder ? *story->get_mpParameter_RC_Girder() : *story->get_mpParameter_RC_Beam();
    // The bar sizes the user gave the beam's group win.
    auto* group = dynamic_cast<CKT_Group_Beam*>(get_mpGroup());
    auto* building = model_of(this);
    if (group && building)
        building->get_Attribute_by_GroupBeam().inq_data(CVORN_Attribute_by_GroupBeam::REBAR_SIZE, group, out);
}

double CKT_Beam_RC::cal_volume(CVORN_Ctl_Material_Volume& ctl, CString& text) {
    CKT_Curve* upper = get_Curve_2D(0);
    CKT_Curve* lower = get_Curve_2D(1);
    // Averages the two side edges, so a beam with skewed ends of 590 and 610 counts as 600. If
    // either edge is missing, the volume is 0.
    const double length = upper && lower ? (upper->inq_length() + lower->inq_length()) / 2.0 : 0.0;
    CKT_Frame_Section* section = get_pFrame_Section();
    double area = section ? section->cal_area() : 0.0;
    double b = 0.0, h = 0.0;
    get_bh(b, h);
    if (auto* story = static_cast<CKT_Floor*>(get_ancestor(RUNTIME_CLASS(CKT_Floor)))) {
        const CKT_Parameter_RC_Slab* slab = story->get_mpParameter_RC_Slab();
        if (ctl.beam.mb_RemoveSlabT) area -= b * slab->get_Thickness();
        if (ctl.beam.mb_RemoveSlabB) area -= b * slab->get_Thickness_Lower();
    }
    text.AppendFormat("L x A= %10.2lf x %10.5lf = %10.3lf", length / 100.0, area / 10000.0, area * length / 1000000.0);
    return area * length;
}

long CKT_Beam_RC::Menuitem_append(CRBD_Manager* manager, std::vector<CVORN_MenuItem>& items) {
    auto* story = static_cast<CKT_Floor*>(get_ancestor(RUNTIME_CLASS(CKT_Floor)));
    CRecord* father = get_father();
    const long id = get_fieldid();
    // One item record serves every entry: what an entry does not set stays
    // as the entry before left it, unless it is reset.
    CVORN_MenuItem item;
    item.mo_Label.Format("%s,%s, %ld-%ld, %s,L=%.0lf", story ? story->get_name().GetString() : "",
                         get_Display_Name()->get_string().GetString(), father ? father->get_fieldcount() : 0L, id,
                         get_dimension().GetString(), inq_c2c_length());
    if (Menuitem_append1("NAME", item)) items.push_back(item);
    for (const char* key : {"SEPARATOR", "list", "TreeNode_Expand2"}) {
        item.reset();
        if (Menuitem_append1(key, item)) items.push_back(item);
    }
    // Fills the shared item and adds a copy of it. Null arguments keep those of the entry before,
    // while an empty string clears them: "Design_BeamRC" passes null and so carries "life=short;"
    // from the entry above. Moving entries can therefore change what a command receives.
    auto own = [&](const char* command, const char* caption, const char* arguments, CRecord* target, int grey,
                   const char* reason = "") {
        item.mo_Command = command;
        item.mo_Reason = grey ? reason : "";
        item.mo_Label = caption;
        if (arguments) item.mo_Arguments = arguments;
        item.mp_Record = target;
        item.mp_Owner = nullptr;
        item.mu_State = grey ? DWORD{CVORN_MenuItem::STATE_GREY} : DWORD{0};
        item.mu_Shown = 1;
        items.push_back(item);
    };
    own("RC.Beam.Set.Cover", "設定:箍筋保護層", nullptr, nullptr, 0);
    own("DrawSpan.mark", "設定:繪圖標記", "", nullptr, 0);
    item.reset();
    // The helper does not touch the ID, so the later entries made with it carry this one too,
    // until the next reset.
    item.ml_ID = id;
    own("RC.Beam.Set.factor.reduction.end.moment", "設定:負彎矩折減係數", "", nullptr, 0);
    // Only a chain of beams can be taken apart.
    own("CKT_Beam_RC_Union.disassemble", "解除串梁", "life=short;", story, inq_source() != SOURCE_UNION,
        "此梁不是串梁");
    own("Design_BeamRC", "單梁設計", nullptr, nullptr, 0);
    own("CKT_DrawBeams.edit.rebar", "更改配筋-1", "life=long;ViewMethod=0;", nullptr, 0);
    own("RC.Beam.Edit", "更改模型(名稱、斷面)", "", nullptr, 0);
    {
        // Uses an item of its own, because resetting the shared one would drop the ID the later
        // entries carry.
        CVORN_MenuItem separator;
        if (Menuitem_append1("SEPARATOR", separator)) items.push_back(separator);
    }
    own("talm.read.forces", "檢視內力", "", nullptr, 0);
    for (const char* key : {"goTree", "visible.only", "invisible.only"}) {
        CVORN_MenuItem standard;
        if (Menuitem_append1(key, standard)) items.push_back(standard);
    }
    own("goFrame", "goFrame", "", this, get_frame() ? 0 : 1, "此梁不在任何構架線上");
    // To the drawing of the beam's drawn span, where it has one.
    own("view.adjust", "go配筋跨", "6,broker,CKT_DrawBeams", nullptr, broker_obj("CKT_DrawSpan") ? 0 : 1,
        "此梁尚無配筋圖 (沒有畫出的梁跨)");
    own("CRecords.sorting", "排序", "class=CKT_Beam", nullptr, 0);
    own("del2", "del", "dlg.LineWidth=yes;", nullptr, 0);
    // Names CKT_Member_Line directly, so a version in CKT_Beam would not run here, although
    // Menuitem_execute does pass commands on to CKT_Beam.
    CKT_Member_Line::Menuitem_append(manager, items);
    const long mode = CVORN_MenuCtl::get();
    if (mode == 1 || mode == 2) {
        item.reset();
        own("id.CKT_Beam.cal_supports", "cal supports", "", this, 0);
    }
    return id + 1;
}

// Swallows the command "xxx" and leaves all others to CKT_Beam; a command added to the menu above
// needs its handler elsewhere.
long CKT_Beam_RC::Menuitem_execute(CVORN_MenuItem& item, std::vector<CRecord*>& selected) {
    if (item.mo_Command == "xxx") return 0;
    return CKT_Beam::Menuitem_execute(item, selected);
}
