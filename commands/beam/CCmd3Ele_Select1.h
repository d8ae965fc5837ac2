#pragma once
// The base of the select-then-apply commands: it holds the records the user
// picked (the highlight), hands them to the derived command's apply and
// keeps the undo steps of the applies.
//
// Picks: a left click in a view on a beam, column or brace adds it; records
// handed over as argument objects, or headless the text "members=<story>
// <name>, <story> <name>, ...;" naming beams, columns or braces of the
// model, start the highlight. A name the model does not hold is left out.
// Picked records are drawn with the highlight attribute until the
// highlight is dropped. The right button or Enter ends the picking: the
// derived command applies itself to the picked records.
#include <vector>

#include "CCmd3.h"
#include "CString.h"
#include "CVORN_HighlightCtl.h"
#include "record_highlight.h"
#include "std_function.h"

class CKT_Model;
class CRecord;

class CCmd3Ele_Select1 : public CCmd3 {
    DECLARE_DYNAMIC(CCmd3Ele_Select1)

public:
    CCmd3Ele_Select1();
    // Lets the picked records go and redraws the views when there were any.
    ~CCmd3Ele_Select1() override;

    // Takes the picks of args (or the messenger's objects) into the
    // highlight. 0 when something is picked; 1 (bit 0 set: the command
    // ends, having done nothing) after "NG: no data" when nothing could be
    // picked.
    long DoCmd_by_args_A(char* args);
    // The base's dialog rows: the number of picked records.
    long DLG() override;
    // Refreshes the base's rows; with 1 also the title.
    void update_dlg(int title);
    // Takes back the last apply: 1 when there was one.
    long UNDO() override;
    // Left button: the member under the mouse joins the highlight.
    long LBD(unsigned flags, double* point) override;
    // Right button, and Enter: the picking ends with the apply.
    long RBD(unsigned flags, double* point) override;
    long KeyDown(unsigned key, unsigned repeat, unsigned flags) override;
    // The derived command's apply to the picked records; the base has none.
    virtual long apply_selection() { return 0; }

    // The picked records, in the order of picking.
    const std::vector<CRecord*>& get_highlight() const { return mo_Highlight; }
    // Drops the highlight (the records stay in the model).
    void recover();

protected:
    // An apply that changed the model gives its way back.
    void push_undo(std::function<void()> undo) { mo_Undo.push_back(std::move(undo)); }
    CKT_Model* mp_Building = nullptr;

private:
    // Adds a record to the highlight.
    void hold(CRecord* record);
    std::vector<CRecord*> mo_Highlight;
    record_highlight mo_Lit;
    CVORN_Highlight_Attribute mo_Look;
    std::vector<std::function<void()>> mo_Undo;
    CString mo_Picked;
};
