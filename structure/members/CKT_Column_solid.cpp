// The solid and the display attributes of a column.
#include "CKT_Column.h"
#include "CKT_DrawCtl_Drawing.h"
#include "CKT_Group.h"
#include "CTALM_Entity_Attribute.h"
#include "CVORN_Error.h"
#include "CVORN_SolidModel_Extrude.h"
#include "MKT_ReferencePlane.h"
#include "class_cast.h"
#include "member_attributes.h"

// Without both end joints the column's solid is left untouched. An extrude solid the column
// already holds is refilled in the same object, so pointers to it stay good; when there is none of
// that type, a new one is built and handed over.
void CKT_Column::prepare_model() {
    if (!get_endi() || !get_endj()) return;
    MKT_ReferencePlane bottom;
    cal_xoy(0.0, bottom);
    if (auto* own = class_cast<CVORN_SolidModel_Extrude>(SolidModel_get_own())) {
        // Rebuilt in place; a section without outline leaves it as it was.
        make_section_solid(bottom, inq_c2c_length(), *own);
        return;
    }
    // The new solid stays a local pointer until make_section_solid succeeds, so one that failed to
    // build is deleted here and does not reach the column.
    auto* solid = new CVORN_SolidModel_Extrude;
    if (!make_section_solid(bottom, inq_c2c_length(), *solid)) {
        delete solid;
        return;
    }
    SolidModel_set(solid);
}

// ---- display attributes ---------------------------------------------------------------

namespace {

struct ColumnEntries {
    long line, section, name, solid;
};

// Mode 1 splits the columns by group: a grouped one takes the COLUMNGROUP entries, an ungrouped
// one the COLUMN entries. The solid shares the entry of the line except in mode 1 without a group,
// where it has COLUMN_3D.
ColumnEntries column_entries(CKT_DrawCtl_Drawing& ctl, CKT_Group* group) {
    using D = CKT_DrawCtl_Drawing;
    if (ctl.ml_Mode_Column_Color == 1 && group)
        return {D::COLUMNGROUP_1LINE, D::COLUMNGROUP_SECTION, D::COLUMNGROUP_TEXT, D::COLUMNGROUP_1LINE};
    if (ctl.ml_Mode_Column_Color == 1) return {D::COLUMN_1LINE, D::COLUMN_SECTION, D::COLUMN_TEXT, D::COLUMN_3D};
    return {D::COLUMN_1LINE, D::COLUMN_SECTION, D::COLUMN_TEXT, D::COLUMN_1LINE};
}

}  // namespace

// The child is recognised by its address, not its type, and a record that matches none of the four
// parts is left as it is. The answer is 1 on every path, so it does not tell whether attributes
// were set.
int CKT_Column::set_attribute_descendant(CRecord* child) {
    if (!child) return 1;
    CKT_DrawCtl_Drawing* ctl = CKT_DrawCtl_Drawing::get();
    if (!ctl) return 1;
    const ColumnEntries e = column_entries(*ctl, get_mpGroup());
    if (child == get_curve1()) {
        member_attribute_line(child, ctl->get_entity_attribute(e.line), e.line, -1, 1);
    } else if (child == &mo_Curve_2D) {
        member_attribute_line(child, ctl->get_entity_attribute(e.section), e.section, 2, 0);
    } else if (child == get_Display_Name()) {
        member_attribute_text(get_Display_Name(), ctl->get_entity_attribute(e.name), e.name);
    } else if (child == SolidModel_get()) {
        member_attribute_line(child, ctl->get_entity_attribute(e.solid), e.section, -1, 1);
    }
    return 1;
}

void CKT_Column::set_member_attribute(CKT_DrawCtl_Drawing* drawing) {
    CKT_DrawCtl_Drawing* ctl = drawing ? drawing : CKT_DrawCtl_Drawing::get();
    if (!ctl) {
        CVORN_Error::report("CKT_Column::set_member_attribute", 463, "NGS");
        return;
    }
    // The casts give the braced list a single element type, which the range loop needs. Null parts
    // are skipped.
    for (CRecord* child : {static_cast<CRecord*>(get_curve1()), static_cast<CRecord*>(&mo_Curve_2D),
                           static_cast<CRecord*>(get_Display_Name()), static_cast<CRecord*>(SolidModel_get())})
        if (child) set_attribute_descendant(child);
    // The name stands at the top of the column.
    if (get_endi() && get_endj()) {
        MKT_Vector3d pi, pj;
        get_ends_IJ(pi, pj);
        get_Display_Name()->set_position(pj);
    }
}
