// The title of a floor group's column table, from the column drawing
// controller's formats: drawing work, defined here with the controller.
#include "CKT_DrawCtl_Column.h"
#include "CKT_Floor.h"
#include "CKT_Model.h"
#include "CVORN_Error.h"
#include "CVORN_FloorGroup.h"
#include "format_check.h"
#include "model_of.h"

namespace vorn::column_drawings {

CString floor_group_title(const CVORN_FloorGroup& group) {
    const std::vector<CKT_Floor*>& floors = group.get_floors();
    if (floors.empty()) return "?~?";
    CKT_Floor* first = floors.front();
    CKT_Floor* last = floors.back();
    auto* building = first ? model_of(first) : nullptr;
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
        // A story without a column label (none was ever given) is titled by
        // its name: a range of two empty labels would read "~".
        auto label_of = [](CKT_Floor* story) {
            const CString label = story->get_mpParameter_RC_Column()->get_prevfix();
            return label.IsEmpty() ? story->get_name() : label;
        };
        const CString first_label = label_of(first);
        const CString last_label = label_of(last);
        if (floors.size() == 1) return first_label;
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

}  // namespace vorn::column_drawings
