#pragma once
// The design report of the RC beams of chosen stories: the materials of
// each story and, per designed beam, the governing forces, probable moments,
// required steel and drawn bars at the left, middle and right of the span,
// written next to the model as "梁設計報表-<building>.txt" and opened in the
// text editor.
//
// The dialog: one row per story "name-beams-designed" (" (無梁)" for a story
// without RC beams, " (無配筋資料)" for one without designed beams; only
// stories with designed beams can be ticked), "全選" and "反相". Started
// from a story's context menu that story starts ticked. Headless with
// "stories=<selection>" (such as "RF" or "1F, 3F~2F") the report of those
// stories is written at once.
#include <vector>

#include "CCmd3.h"
#include "CString.h"

class CKT_Beam_RC;
class CKT_Model;
class CKT_Floor;
class CRecord;

// The RC beams under the record (hidden ones too), the record itself first
// when it is one and the walk left it out: their number in count, how many
// are designed in designed, and those appended to list when one is given.
void count_designed_Beam_RC(CRecord* record, long& count, long& designed, std::vector<CKT_Beam_RC*>* list = nullptr);

// The report of the designed beams of the stories, in the order given.
CString beam_design_report_text(CKT_Model& building, const std::vector<CKT_Floor*>& stories);

class CCmd3_TALM_Floor_BeamRC_Export_Compute_Details : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_TALM_Floor_BeamRC_Export_Compute_Details)

public:
    CCmd3_TALM_Floor_BeamRC_Export_Compute_Details();

    long try_KTUI_Messenger() override;
    long CBS() override;
    long DLG() override;
    long MBD(unsigned, double*) override { return 0; }
    long DoCmd_by_args(char* args) override;
    long DoCmd() override;
    long OnGridNotify(unsigned long long code, long long item) override;

    struct Row {
        CKT_Floor* story = nullptr;
        CString caption;
        int checked = 0;
        std::vector<CKT_Beam_RC*> designed;
    };
    std::vector<Row> mo_Rows;
    // The report's path of the last CBS (empty when nothing was written).
    CString mo_Path;

private:
    // The rows, one per story; checked the stories among the argument
    // objects that have designed beams.
    void build_rows(const std::vector<CObject*>& objects);

    CKT_Model* mp_Building = nullptr;
    long ml_Id_All = -1, ml_Id_Invert = -1;
    std::vector<long> ml_Row_Ids;
};
