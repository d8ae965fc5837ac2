// The display attributes and visibility of a brace's parts.
#include "CKT_Brace.h"
#include "CKT_Curve.h"
#include "CVORN_Diagnostics.h"
#include "CVORN_SolidModel.h"
#include "CKT_DrawCtl_Drawing.h"
#include "CKT_Group_Column.h"
#include "CKT_Structure_DisplayOption.h"
#include "CVORN_Error.h"
#include "member_attributes.h"

int CKT_Brace::set_attribute_descendant(CRecord* child) {
    CKT_DrawCtl_Drawing* ctl = CKT_DrawCtl_Drawing::get();
    if (!ctl) return 1;
    using E = CKT_DrawCtl_Drawing;
    long line = E::BRACE_1LINE, name = E::BRACE_TEXT;
    if (ctl->ml_Mode_Brace_Color == 1 && get_mpGroup()) {
        line = E::BRACEGROUP_1LINE;
        name = E::BRACEGROUP_TEXT;
    } else if (ctl->ml_Mode_Brace_Color != 0 && ctl->ml_Mode_Brace_Color != 1) {
        // The table has no entries for another mode.
        CVORN_Diagnostics::sink().report("2008-01-23", CVORN_Diagnostics::kError);
        return 1;
    }
    const auto wanted = [&](CRecord* r) { return r && (!child || child == r); };
    const CTALM_Entity_Attribute& look = ctl->get_entity_attribute(line);
    if (wanted(get_curve1())) member_attribute_line(get_curve1(), look, line, -1, 1);
    if (wanted(get_Display_Name())) member_attribute_text(get_Display_Name(), ctl->get_entity_attribute(name), name);
    if (wanted(SolidModel_get())) member_attribute_line(SolidModel_get(), look, line, -1, 1);
    return 1;
}

void CKT_Brace::set_member_attribute(CKT_DrawCtl_Drawing* drawing) {
    if (!drawing && !CKT_DrawCtl_Drawing::get()) {
        CVORN_Error::report("CKT_Brace::set_member_attribute", __LINE__, "NGS");
        return;
    }
    set_attribute_descendant(nullptr);
    if (CRecord* solid = SolidModel_get()) set_attribute_descendant(solid);
}

int CKT_Brace::is_visible_MyChild(CRecord* child) {
    const CKT_Structure_DisplayOption* options = CKT_Structure_DisplayOption::get();
    if (!options) return CKT_Member_Line::is_visible_MyChild(child);
    if (!child) return 0;
    if (child == get_curve1()) return options->mbBrace_Line;
    if (child == get_Display_Name()) return options->mbBrace_Name;
    if (child == SolidModel_get()) return options->mbBrace_3D;
    return 0;
}

void CKT_Brace::set_group(CKT_Group* group, int reversed) {
    auto* joined = dynamic_cast<CKT_Group_Column*>(group);
    if (group && !joined) return;
    if (auto* old = dynamic_cast<CKT_Group_Column*>(get_mpGroup())) old->remove_member(this);
    set_group_fields(joined, reversed);
    if (joined) joined->push_member(this);
    update_DisplayName();
    set_member_attribute(nullptr);
}
