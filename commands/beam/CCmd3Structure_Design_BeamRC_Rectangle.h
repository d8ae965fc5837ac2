#pragma once
// "Design_BeamRC": designs the RC beams the user picks, one beam after the
// other on the GUI thread, writes their calculation file in the model
// folder, makes the bars of neighbouring spans agree and brings the beams'
// rebar drawings up to date.
//
// Picks: a left click in a view on an RC beam or a beam drawing; the records
// a context menu hands over; or, started without them, the selection
// (KTUI_selection: the views and the tree, talm's select statement). A
// continuous beam's member stands for the continuous beam; a
// drawn span for its drawing; a drawing adds the RC beams of all its spans
// ("span=0;") or of the span under the cursor ("span=1;"; headless, where
// there is no cursor, the span that was selected). Each pick is a set of its
// own, highlighted until the middle button takes it back or the command
// ends; the newest set's first beam is the front beam, whose story and
// section give the materials and bar sizes every beam is designed with.
// Button 200 designs every highlighted beam.
#include <vector>

#include "CCmd3.h"
#include "CString.h"
#include "CVORN_HighlightCtl.h"
#include "record_highlight.h"

class CKT_Beam_RC;
class CKT_Model;
class CKT_DrawSpan;
class CRecord;

class CCmd3Structure_Design_BeamRC_Rectangle : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3Structure_Design_BeamRC_Rectangle)

public:
    CCmd3Structure_Design_BeamRC_Rectangle();
    ~CCmd3Structure_Design_BeamRC_Rectangle() override;

    void profile_io(long io) override;
    long try_KTUI_Messenger() override;
    long LBD(unsigned flags, double* point) override;
    long MBD(unsigned flags, double* point) override;
    long CBS() override;
    long UNDO() override;
    long DLG() override;
    long DoCmd_by_args(char* args) override;
    long DoCmd() override;
    long OnGridNotify(unsigned long long code, long long item) override;

    // A new set from the records picked together; 1 when it holds a beam.
    // span is the drawn span that decides a drawing's span in span mode 1
    // when no cursor does (null: the cursor alone).
    int pick(const std::vector<CRecord*>& records, CKT_DrawSpan* span = nullptr);
    // Every highlighted beam, the sets in order.
    std::vector<CKT_Beam_RC*> highlighted() const;
    CKT_Beam_RC* front_beam() const;

    // The calculation file's name for a story and a beam: "<story>_<beam>.TXT"
    // with both names made safe (safe_file_name).
    static CString result_file_name(const CString& story, const CString& beam);

    long ml_Span_Mode = 0;
    std::vector<CString> mo_Method_Names;
    std::vector<long> ml_Methods;
    long design_method = 0;
    std::vector<CString> mo_Ctl_Names;
    long ml_Id_Ctl = 0;
    long ml_Bar_Top = 5, ml_Bar_Bottom = 5, ml_Bar_Stirrup = 1, ml_Bar_Waist = 2;
    double md_fc = 280, md_fy = 4200, md_fys = 2800, md_fyl = 2800, md_Es = 2.04e6, md_ecu = 0.003;
    CString mo_Stories;
    std::vector<CString> mo_Beam_Names;
    long ml_Beam_Index = 0;
    CString mo_Path;
    CString moResultFile_Output = "result.txt";
    long mbOpen_ResultFile = 1;
    CVORN_Highlight_Attribute mo_Highlight;

private:
    // The live records of the selection, and the last drawn span among them.
    std::vector<CRecord*> selected_records() const;
    static CKT_DrawSpan* selected_span(const std::vector<CRecord*>& records);
    void rebuild_methods();
    void refresh();
    int take_back();
    CKT_Model* mp_Building = nullptr;
    struct pick_set {
        std::vector<CKT_Beam_RC*> beams;
        record_highlight lit;
    };
    std::vector<pick_set> mo_Sets;
    std::vector<CString> mo_Bar_Names;
};
