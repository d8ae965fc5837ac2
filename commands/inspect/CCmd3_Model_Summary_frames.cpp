/*
 * Builds the frame line table by asking each frame for its members, sorted into four kinds, and
 * printing how many of each it got. A separate pass over the whole building then collects the
 * members that no frame line holds, and names them one by one below the table.
 */
#include "CCmd3_Model_Summary.h"
#include "CKT_Frame.h"
#include "CKT_Wall.h"
#include "frame_system.h"
#include "CKT_Member_Line.h"
#include "CKT_Model.h"

CString CCmd3_Model_Summary::frames_summary(CKT_Model& building) {
    CString text;
    text.AppendFormat("  frame lines: %ld\n", building.get_Frames().get_count());
    text.AppendFormat("    %-12s %9s %6s %8s %7s %6s\n", "frame", "degree", "beams", "columns", "braces", "walls");
    for (CKT_Frame* frame : building.get_Frames().get_list()) {
        std::vector<CKT_Column*> columns;
        std::vector<CKT_Beam*> beams;
        std::vector<CKT_Brace*> braces;
        std::vector<CKT_Wall*> walls;
        // The four vectors are declared inside the loop, so each frame starts from empty ones and
        // its counts do not include the frames before.
        frame->get_members(columns, beams, braces, walls);
        text.AppendFormat("    %-12s %9.2f %6zu %8zu %7zu %6zu\n", frame->get_name().GetString(),
                          frame->get_Degree_PlaneNormal(), beams.size(), columns.size(), braces.size(),
                          walls.size());
    }
    std::vector<CKT_Member_Line*> outside;
    frame_system_members_outside(building, outside);
    text.AppendFormat("  members in no frame line: %zu\n", outside.size());
    for (CKT_Member_Line* member : outside) text.AppendFormat("    %s\n", member->who_am_I().GetString());
    return text;
}
