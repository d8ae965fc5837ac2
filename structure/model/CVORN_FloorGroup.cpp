#include "CVORN_FloorGroup.h"

#include "CArchive.h"
#include "CKT_Beam.h"
#include "CKT_Building.h"
#include "CKT_Column.h"
#include "CKT_DrawCtl_Column.h"
#include "CKT_Floor.h"
#include "CVORN_Error.h"
#include "CVORN_XAR.h"
#include "format_check.h"

void CVORN_FloorGroupID::Serialize(CArchive& ar) {
    if (ar.IsStoring())
        ar << mi_Group << mi_Rank;
    else
        ar >> mi_Group >> mi_Rank;
}

CString CVORN_FloorGroup::inq_name(const char* separator, int direction) const {
    CString out;
    const size_t n = mo_Floors.size();
    for (size_t i = 0; i < n; ++i) {
        const CKT_Floor* story = mo_Floors[direction ? i : n - 1 - i];
        if (i > 0) out += separator;
        if (story) out += story->get_name();
    }
    return out;
}

void CVORN_FloorGroup::update_names(const CRuntimeClass* member_class) {
    mo_Name.Empty();
    if (mo_Floors.empty()) return;
    mo_Name = inq_name("~", 0);

    const bool beams = member_class && member_class->IsDerivedFrom(RUNTIME_CLASS(CKT_Beam));
    const bool columns = !beams && member_class && member_class->IsDerivedFrom(RUNTIME_CLASS(CKT_Column));
    if (!beams && !columns) return;
    auto label_of = [beams](CKT_Floor* story) -> CString {
        if (!story) return CString();
        return beams ? story->get_mpParameter_RC_Girder()->get_prevfix()
                     : story->get_mpParameter_RC_Column()->get_prevfix();
    };
    mo_Label = label_of(mo_Floors.back());
    if (mo_Floors.size() > 1) mo_Label += "~" + label_of(mo_Floors.front());
}

CString CVORN_FloorGroup::inq_drawing_name_column() const {
    if (mo_Floors.empty()) return "?~?";
    CKT_Floor* first = mo_Floors.front();
    CKT_Floor* last = mo_Floors.back();
    auto* building = first ? dynamic_cast<CKT_Building*>(first->get_ancestor(RUNTIME_CLASS(CKT_Building))) : nullptr;
    if (!building || !last || !building->get_DrawCtl_Column()) {
        CVORN_Error::report("CVORN_FloorGroup::inq_drawing_name_column", __LINE__,
                            "NGS: the floor group is not in a building");
        return CString();
    }
    const CKT_DrawCtl_Column& control = *building->get_DrawCtl_Column();
    // Elevations are kept in cm; the title shows them in the drawing unit.
    const double scale = 1.0 / control.get_unit().to_std(1.0);
    auto bad_format = [](const CString& format) {
        CString text;
        text.Format("NGS: floor-group title format does not fit: %s", format.GetString());
        CVORN_Error::report("CVORN_FloorGroup::inq_drawing_name_column", __LINE__, text);
        return CString();
    };

    const long style = control.get_FloorGroup_Style();
    CString title;
    if (style >= 0 && style <= 2) {
        const CString first_label = first->get_mpParameter_RC_Column()->get_prevfix();
        const CString last_label = last->get_mpParameter_RC_Column()->get_prevfix();
        if (mo_Floors.size() == 1) return first_label;
        const CString range = control.get_FloorGroup_Format(CKT_DrawCtl_Column::FORMAT_RANGE);
        // A format with an n stands for a title on three lines.
        if (range.Find('n') >= 0) {
            title.Format("%s\n~\n%s", first_label.GetString(), last_label.GetString());
            return title;
        }
        if (!format_takes(range, "ss")) return bad_format(range);
        title.Format(range, last_label.GetString(), first_label.GetString());
        return title;
    }
    if (style != 3) return title;
    if (!first->get_prev()) {
        const CString format = control.get_FloorGroup_Format(CKT_DrawCtl_Column::FORMAT_TOP);
        if (!format_takes(format, "f")) return bad_format(format);
        title.Format(format, last->get_mdElevation() * scale);
    } else if (!last->get_next()) {
        const CString format = control.get_FloorGroup_Format(CKT_DrawCtl_Column::FORMAT_BOTTOM);
        if (!format_takes(format, "f")) return bad_format(format);
        title.Format(format, first->get_mdElevation() * scale);
    } else {
        const CString format = control.get_FloorGroup_Format(CKT_DrawCtl_Column::FORMAT_TO);
        if (!format_takes(format, "ff")) return bad_format(format);
        title.Format(format, last->get_mdElevation() * scale, first->get_mdElevation() * scale);
    }
    return title;
}

void CVORN_FloorGroup::Serialize(CArchive& ar) {
    CVORN_XAR& xar = CVORN_XAR::of(ar);
    if (ar.IsStoring()) {
        xar.write_ptrs(ar, mo_Floors);
        xar.write_ptr(ar, mp_Floor_Open);
        ar << mo_Name << mo_Label << ml_Setting << mb_Drawn;
        return;
    }
    std::vector<ULONGLONG> ids;
    xar.read_ptrs(ar, ids);
    // The slots must stay where they are until the waiting pointers are set.
    mo_Floors.assign(ids.size(), nullptr);
    for (size_t i = 0; i < ids.size(); ++i) xar.get_pointer(ids[i], mo_Floors[i]);
    mp_Floor_Open = nullptr;
    xar.get_pointer(xar.read_ptr(ar), mp_Floor_Open);
    ar >> mo_Name >> mo_Label >> ml_Setting >> mb_Drawn;
}
