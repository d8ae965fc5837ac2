#pragma once
// An inclined line member of one story. Its frame, design and labels come
// with the brace work.
#include <vector>

#include "CKT_Member_Line.h"

class CKT_Brace : public CKT_Member_Line {
    DECLARE_SERIAL(CKT_Brace)

public:
    CKT_Brace() = default;
    ~CKT_Brace() override = default;

    // ---- display-name format (CKT_Brace.cpp) ---------------------------------------------
    // The chosen format of every brace's display name, an index into the
    // formats; the first call fills the formats and their titles ("1名稱" ..
    // "7群組(斷面),名稱"), row i of the titles naming format i.
    static void set_DisplayName_Format_ID(long id);
    static long ml_DisplayName_Format_ID;
    static std::vector<CString> mo_DisplayName_Formats;
    static std::vector<CString> mo_DisplayName_Titles;
    // The display name from the chosen format: %group% (a brace without
    // group: its name, format_without_group), %name% and %section% (a
    // rectangle "40X60", a circle "∮50", as a column's).
    void update_DisplayName() override;

    // ---- display attributes (CKT_Brace_display.cpp) -------------------------------------
    // The plane-drawing table's entries of the brace colour mode: mode 0 and
    // a brace without group, line and solid entry 9, name 10; mode 1 and a
    // brace in a group, 11 and 12. Lines and solid take colour, pattern,
    // width and the entry as layer, and show only with the brace; the name
    // takes colour, layer and its text settings. The given child, or every
    // part for null; 1. Another colour mode: the message box "2008-01-23"
    // and nothing applied; without a table nothing is applied.
    int set_attribute_descendant(CRecord* child) override;
    // Every part, then the solid again; reported without a table.
    void set_member_attribute(CKT_DrawCtl_Drawing* drawing) override;
    // The member line with "mbBrace_Line", the name with "mbBrace_Name", the
    // solid with "mbBrace_3D" of the active display options; other parts
    // are hidden.
    int is_visible_MyChild(CRecord* child) override;
    // Only a column group is taken (another group changes nothing): the
    // brace leaves its old group, joins the new one (or none for null) and
    // takes its attributes again.
    void set_group(CKT_Group* group, int reversed) override;

    // ---- solid (CKT_Brace_solid.cpp) ------------------------------------------------
    // Local plane at fraction t of the axis: d = unit(end j - end i), x the
    // plan normal d x Z turned about d by the rotation + 90 degrees, y = d x
    // x, so its z axis runs along the brace. Without both joints the plane
    // is left as it is.
    void cal_xoy(double t, MKT_ReferencePlane& plane) override;
    // The section swept from end i along the brace over its c-c length.
    void prepare_model() override;

    // ---- frame line (CKT_Brace_frame.cpp) -------------------------------------------
    // The floor frame of the brace's story, in the first of the building's
    // frame lines, that lists the brace; null when none does or outside a
    // building.
    CKT_FloorFrame* get_FloorFrame() override;
    // "System_PreDestory" (any case): the brace leaves that floor frame
    // first; then, as every text, to the line member.
    long record_notify(const char* what, void* p = nullptr, void* q = nullptr,
                       CVORN_MenuItem* item = nullptr) override;
};
