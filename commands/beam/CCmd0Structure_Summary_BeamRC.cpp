/*
 * Counts, story by story, how many beams a model holds and how many of them have a group, and
 * prints the counts as text. DoCmd takes the building from the command's database and hands it to
 * the static report, which builds the string from the model alone and so can be called without
 * running the command.
 */
#include "CCmd0Structure_Summary_BeamRC.h"

#include "CKTUI_Manager.h"
#include "CKT_Beam.h"
#include "CKT_Floor.h"
#include "CKT_Model.h"
#include "MessageService.h"

IMPLEMENT_DYNCREATE(CCmd0Structure_Summary_BeamRC, CCmd0)

CString CCmd0Structure_Summary_BeamRC::report(CKT_Model& building) {
    CString text;
    for (CKT_Floor* story : building.get_Floors().get_list()) {
        const std::vector<CKT_Beam*>& beams = story->get_Beams().get_list();
        int grouped = 0;
        for (CKT_Beam* beam : beams)
            if (beam->get_mpGroup()) ++grouped;
        text.AppendFormat("%s\r\n", story->get_name().GetString());
        text.AppendFormat("\t梁總數:%d\r\n", static_cast<int>(beams.size()));
        text.AppendFormat("\t已設數:%d\r\n", grouped);
        // Derived, not counted: with 12 beams of which 5 have a group, this prints 7.
        text.AppendFormat("\t未設數:%d\r\n", static_cast<int>(beams.size()) - grouped);
    }
    return text;
}

long CCmd0Structure_Summary_BeamRC::DoCmd() {
    auto* building = dynamic_cast<CKT_Model*>(get_database());
    if (!building || building->get_Floors().get_count() == 0) {
        AfxMessageBox("無樓層資料", MB_OK);
        return KTUI_CMD_FINISHED;
    }
    CKTUI_Manager::get()->KTUI_output_strings(report(*building));
    return KTUI_CMD_FINISHED;
}
