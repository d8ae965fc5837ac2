#pragma once
// The beam list of sheets ("ListBeams"): for the chosen beam sheets, the
// table of their continuous-beam drawings with the names of their spans
// and the rebar of every drawing (format A, counts; format B, counts, areas
// and grid lines), written to "tmp-sheets-beams.txt" in the model folder
// by the dialog's "write" button and opened in the text editor. The
// command stays open: the file can be written again with other settings.
#include <vector>

#include "CCmd3.h"
#include "CString.h"

class CKT_Model;
class CKT_DrawSheet_Beam;

class CCmd3_ListBeams_Export : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_ListBeams_Export)

public:
    CCmd3_ListBeams_Export();
    ~CCmd3_ListBeams_Export() override;

    void profile_io(long io) override;
    long DoCmd() override;
    long DLG() override;
    long OnGridNotify(unsigned long long code, long long item) override;

    // The file's text for the chosen sheets.
    CString list_text() const;

    long mb_Group_Text = 1, mb_Rebar_Text = 1, ml_ID_Group_Format = 0, ml_ID_File_Format = 0;
    std::vector<long> mo_Choice;

private:
    int write_file();
    void enable_write();

    CKT_Model* mp_Building = nullptr;
    std::vector<CKT_DrawSheet_Beam*> mo_Sheets;
    CString mo_Folder;
    long ml_Id_All = -1, ml_Id_Invert = -1, ml_Id_Write = -1;
};
