// The SKETRA exchange file (".drw"): the framing of the chosen floor groups
// for an outside drawing program. Nothing reads it back; the layout is the
// reading program's, field for field.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "CKT_Beam.h"
#include "CKT_Beam_RC.h"
#include "building_drawings.h"
#include "CKT_Column.h"
#include "CKT_Floor.h"
#include "CKT_Frame.h"
#include "CKT_Model.h"
#include "CVORN_Diagnostics.h"
#include "CVORN_FloorGroup.h"
#include "CVORN_Material_Properties.h"
#include "string_helpers.h"

namespace {

// Member name -> its group's name, or its own name and "*" without group;
// ordered by name, a name met again takes the last value.
using NameTable = std::map<std::string, std::string>;

void add_member(NameTable& table, CKT_Member_Line* member) {
    const CString group = member->get_Group_Name();
    table[member->get_name().str()] = group.IsEmpty() ? member->get_name().str() + "*" : group.str();
}

void write_table(const NameTable& table, CString& text) {
    for (const auto& [name, value] : table) {
        CString line;
        line.Format("%10s %10s\n", trim_leading_nondigit(CString(name.c_str())).GetString(), value.c_str());
        text += line;
    }
    text += "\n";
}

}  // namespace

void create_sketra(CKT_Model& building, std::vector<CVORN_FloorGroup>& groups, CString& text) {
    text.Empty();
    std::vector<CKT_Floor*> floors;
    for (CVORN_FloorGroup& group : groups)
        if (group.get_drawn())
            for (CKT_Floor* floor : group.get_floors())
                if (floor) floors.push_back(floor);
    if (floors.empty()) {
        CVORN_Diagnostics::sink().report("No floor !", CVORN_Diagnostics::kError);
        return;
    }
    CKT_Floor* last = floors.back();

    CString line;
    line.Format(" 140     100    1   -1.0000   0    %.0lf  %.0lf\n", last->get_Material_Properties().get_fy(),
                last->get_Material_Properties().get_fys());
    text += line;
    line.Format(" 1   0  %s\n", last->get_name().GetString());
    text += line;

    NameTable columns, beams;
    for (CKT_Floor* floor : floors) {
        for (CKT_Column* column : floor->get_Columns().get_list()) add_member(columns, column);
        for (CKT_Beam* beam : floor->get_Beams().get_list())
            if (dynamic_cast<CKT_Beam_RC*>(beam) && beam->get_Mark_Drawing()) add_member(beams, beam);
    }
    write_table(columns, text);
    write_table(beams, text);

    // Bar sizes as bar numbers: size index 0 is #3.
    text += "*C  ";
    for (CKT_Floor* floor : floors) {
        CKT_Parameter_RC_Column* p = floor->get_mpParameter_RC_Column();
        line.Format("%ld,%ld  ", p->get_Rebar(0) + 3, p->get_Stirrup(CKT_Parameter_RC_Column::ZONE_CONFINED) + 3);
        text += line;
    }
    text += "\n";

    for (CKT_Floor* floor : floors) text += floor->get_name() + "  ";
    text += "\n";

    std::set<std::string> seen;
    for (const auto& [name, value] : columns)
        if (seen.insert(value).second) text += CString(value.c_str()) + " ";
    text += "\n";

    for (CKT_Frame* frame : building.get_Frames().get_list()) frame->create_sketra(groups, text);
    text += "END\n";
}
