#pragma once
// Designs the bars of RC columns and RC braces that the user picks (or that
// another command hands over), one pick step after the other, shows the
// design report in the text editor and brings the members' column drawings
// up to date. Runs on the GUI thread; the middle button takes back the last
// pick step.
//
// Picks: a left click in a view on an RC column, an RC brace or a column
// drawing; records handed over as argument objects or through
// aux_notify(1); or headless the text "members=<story> <name>, <story>
// <name>, ...;" (each entry one pick step). All of them become pick steps
// the same way (process_object). A column drawing adds its RC columns.
// Members named in the text are designed at once, each with its own story's
// bar sizes and its section's material, a report "col-<story>-<name>.txt"
// each, and stay picked; an entry that names no RC column or brace refuses
// the statement before anything is designed, and a design that fails
// refuses it with the reason (exit 1 in talm).
// Picked members are drawn with the highlight attribute ("7. Highlight")
// and their column drawings marked until the step is taken back or the
// command ends.
//
// The dialog: method (only those whose data exist), design parameter set,
// drawing update option, loads (method 4), the picked members, bar sizes,
// material, output file and the report options.
#include <vector>

#include "CCmd3.h"
#include "CKT_Material.h"
#include "CKT_Parameter_RC_Column.h"
#include "CString.h"
#include "CVORN_HighlightCtl.h"
#include "record_highlight.h"

class CKT_Model;
class CKT_Member_Line;
class CRecord;

class CCmd3Structure_Design_Column_RC_Rectangle : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3Structure_Design_Column_RC_Rectangle)

public:
    CCmd3Structure_Design_Column_RC_Rectangle();
    ~CCmd3Structure_Design_Column_RC_Rectangle() override;

    void profile_io(long io) override;
    long try_KTUI_Messenger() override;
    long LBD(unsigned flags, double* point) override;
    long MBD(unsigned flags, double* point) override;
    long CBS() override;
    long DLG() override;
    long DoCmd_by_args(char* args) override;
    long DoCmd() override;
    long aux_notify(unsigned short code, long value) override;
    long OnGridNotify(unsigned long long code, long long item) override;

    // The members named in the text designed one by one (above): the
    // command's result.
    long design_named(const std::vector<CString>& entries);
    // A new pick step from a record; 1 when one was made.
    int process_object(CRecord* record);
    // Takes back the last pick step; 1 when there was one.
    int take_back();
    std::vector<CKT_Member_Line*> picked() const;

    // Why the last design (CBS) made nothing, or its report was not
    // written; "" when all went well.
    CString mo_Failure;
    std::vector<CString> mo_Method_Names;
    std::vector<long> ml_Methods;
    long design_method = 0;
    std::vector<CString> mo_Ctl_Names;
    int mb_Load_Combination = 1;
    int mb_Load_Ductile = 1;
    int mb_Open_Report = 1;
    // The working material and bars, taken from the first picked member.
    CKT_Material mo_Material;
    CKT_Parameter_RC_Column mo_Parameter;
    long ml_Bar_Main = 0, ml_Bar_Confined = 0, ml_Bar_Middle = 0;
    double md_fc = 280, md_fy = 4200, md_fys = 4200, md_Es = 2.04e6, md_ecu = 0.003;
    // The texts of the dialog.
    CString mo_Name, mo_Section, mo_Height, mo_Stations, mo_Path, mo_Output;
    // How picked members are shown.
    CVORN_Highlight_Attribute mo_Highlight;

private:
    long method_code() const;
    void update_fields();
    CKT_Model* mp_Building = nullptr;
    // One pick step: the members picked together, their highlight and the
    // marks of their column drawings.
    struct pick_step {
        std::vector<CKT_Member_Line*> members;
        record_highlight lit;
        record_highlight drawings;
    };
    // Marks the drawings of a step's members (each drawing once).
    void mark_drawings(pick_step& step);
    std::vector<pick_step> mo_Steps;
    std::vector<CString> mo_Bar_Names;
    long ml_Id_Method = -1;
    long ml_Id_Name = -1;
};
