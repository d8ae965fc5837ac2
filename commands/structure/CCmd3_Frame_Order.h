#pragma once
// Frame order and orientation.
//
// CCmd3_Frame_Order (by class name) lists the building's frames in the
// order of the frame collection; the chosen row's frame moves to the top,
// up, down or to the bottom; every move is recorded and undone one by one
// (undo, middle button) or all at once ("還原"). "存檔" asks, then puts the
// collection in the new order in place (no frame leaves it) and checks that
// the frames and their members are the same as before.
//
// CCmd3_Frame_Orient ("CKT_Frame.Orient") turns frames round: frames picked
// (left button; headless: "picks=<frame>, <frame>;", one pick each) are
// recorded, counted in "1.1 異動數" and can be undone; frames given as
// argument objects are neither. A frame with an RC beam that already has a
// beam drawing is refused with the list of those beams.
#include <vector>

#include "CCmd3.h"

class CKT_Frame;
class CKT_Model;

class CCmd3_Frame_Order : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_Frame_Order)

public:
    struct Entry {
        CKT_Frame* frame = nullptr;
        long row = 0;
        CString label;
        int mark = 1;
        long position = 0;
    };

    CCmd3_Frame_Order();

    long DoCmd() override;
    long DoCmd_by_args(char* args) override;
    long DLG() override;
    long OnGridNotify(unsigned long long code, long long item) override;
    long CBS() override;
    long UNDO() override;
    long MBD(unsigned flags, double* point) override;
    long ABORT() override;
    long DBM_Counter() override;

    const std::vector<Entry>& entries() const { return mo_Entries; }
    int current() const { return mn_Current; }

private:
    void move(int from, int to);
    void refresh_rows();
    void restore_all();
    // Every recorded move taken back at once.
    void undo_all();

    CKT_Model* mp_Building = nullptr;
    std::vector<Entry> mo_Entries;
    // The entries as they stood before the first move recorded (their
    // frames' order and their rows).
    std::vector<Entry> mo_Before;
    std::vector<int> mo_Moves;
    int mn_Current = -1;
    long ml_Help = 0, ml_Restore = 0, ml_Top = 0, ml_Up = 0, ml_Bottom = 0, ml_Down = 0;
};

class CCmd3_Frame_Orient : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_Frame_Orient)

public:
    CCmd3_Frame_Orient();

    long DoCmd() override;
    long DoCmd_by_args(char* args) override;
    long DLG() override;
    long LBD(unsigned flags, double* point) override;
    long OnGridNotify(unsigned long long code, long long item) override;
    long DBM() override;
    long CBS() override;
    long UNDO() override;
    long MBD(unsigned flags, double* point) override;
    long ABORT() override;
    long DBM_Counter() override;

    // Turns the frame round unless one of its RC beams has a beam drawing;
    // then shows the refusal text and answers false. refusal: that text.
    static bool reverse_frame(CKT_Model& building, CKT_Frame& frame, CString* refusal = nullptr);
    // The details text: the number of frames reversed and their names.
    CString details() const;
    const std::vector<CKT_Frame*>& reversed() const { return mo_Reversed; }

private:
    // A pick of the frame: reversed, recorded and counted when it could be.
    void picked(CKT_Frame* frame);

    CKT_Model* mp_Building = nullptr;
    std::vector<CKT_Frame*> mo_Reversed;
    long ml_Changes = 0;
    long ml_Details = 0;
};
