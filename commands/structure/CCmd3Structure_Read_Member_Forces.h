#pragma once
// "talm.read.forces": the analysis forces of one line member (a beam, a
// column or a brace). The dialog shows the member's story, name, section,
// material and the bar choices of its story; the member is lit in the views.
// "3.1匯出內力" writes the member's force listing ("BM_<story>_<name>.TXT"
// for a beam, "COL_<story>_<name>.TXT" for a column or brace) beside the
// model and opens it; "3.2匯出公式" writes the switched-on combinations'
// equations ("COMBO-EQ.txt"). Started without a member of its own it shows
// the first selected beam, column or brace. A left click picks another
// member, the middle button lets it go; typing a story and beam name chooses
// that beam. The command changes nothing in the model.
#include <vector>

#include "CCmd3.h"
#include "CString.h"
#include "record_highlight.h"

class CKT_Model;
class CKT_Member_Line;
class CRecord;

class CCmd3Structure_Read_Member_Forces : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3Structure_Read_Member_Forces)
public:
    CCmd3Structure_Read_Member_Forces();
    ~CCmd3Structure_Read_Member_Forces() override;

    long DoCmd() override;
    long DoCmd_by_args(char* args) override;
    long try_KTUI_Messenger() override;
    long LBD(unsigned flags, double* point) override;
    long MBD(unsigned flags, double* point) override;
    long DLG() override;
    long CBS() override { return 1; }
    long OnGridNotify(unsigned long long code, long long item) override;

    CKT_Member_Line* chosen() const { return mp_Member; }
    const CString& temporary_file() const { return mo_File; }
    // The two button actions; answer 1 when a file was written.
    int write_listing();
    int write_equations();

private:
    void profile_io(long io);
    // The checks of DoCmd and the dialog, before any member is chosen.
    long start();
    // Writes text to the file of that name in the model folder and opens it.
    int write_file(const CString& name, const CString& text);
    // Lights member (the earlier one let go first) and reads its forces.
    void choose(CKT_Member_Line* member);
    void let_go();
    void update_dlg();
    void choose_by_name();
    bool is_beam() const;

    CKT_Model* mp_Building = nullptr;
    CKT_Member_Line* mp_Member = nullptr;
    record_highlight mo_Lit;

    CString mo_Story, mo_Name, mo_File, mo_Section, mo_Shape, mo_Material;
    long ml_Format = 1;
    int mb_Basic = 1, mb_Combo = 1, mb_Girder_Vp = 1, mb_Combo_EQ = 0;
    double md_fc = 0, md_fy = 0, md_fys = 0, md_fyl = 0, md_Es = 0, md_ecu = 0.003;
    CString mo_Size;
    double md_C2C = 0;
    CString mo_Left, mo_Right;
    std::vector<CString> mo_Files;
    long ml_File = 0;
    long ml_Locs = 0;
    int mi_Read = 0;
    long ml_Read_Count = 0;
    CString mo_Read_Message;
    std::vector<CString> mo_Formats, mo_Bar_Names;
    long ml_Bar[4] = {0, 0, 0, 0};

    long ml_Id_Story = -1, ml_Id_Name = -1, ml_Id_Size = -1;
    long ml_Id_Listing = -1, ml_Id_Equations = -1;
};
