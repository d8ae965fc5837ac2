#pragma once
// Beam attributes by beam group and story range, in the building's store
// (CVORN_Attribute_by_GroupBeam): bar sizes, cantilever bars run through,
// girder or beam in the drawings, main bars anchored at an end. Each kind is
// edited as text in its working file "tmp-<caption>.txt" in the model folder:
// "Sample" shows the form, "原稿" the stored lines, "Read" takes a kind's
// section from a file, "Check" checks the stored lines, "清空" clears the
// kind. A read replaces the kind only when the file has the kind's section
// and its lines pass the check; "UNDO" takes back the last read or clear,
// abort every one of the run. Reading or clearing the anchorage refreshes
// the beam drawings.
#include <utility>
#include <vector>

#include "CCmd3.h"
#include "CString.h"

class CKT_Model;
class CVORN_Attribute_by_GroupBeam;

class CCmd3_Edit_Parameters_by_Beam : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_Edit_Parameters_by_Beam)

public:
    CCmd3_Edit_Parameters_by_Beam();
    ~CCmd3_Edit_Parameters_by_Beam() override;

    long DoCmd() override;
    long DLG() override;
    long OnGridNotify(unsigned long long code, long long item) override;
    long CBS() override;
    long UNDO() override;
    long ABORT() override;
    void profile_io(long io) override;

    // The store's kind of a choice of the list (3, 0, 1, 2).
    static long kind_of(long choice);
    // The working file of the current choice.
    CString working_path() const;
    // Checks the current kind: the notes become "OK" or the reason with the
    // way out; a kind with nothing stored leaves them empty.
    void check();
    // Writes the working file of the current kind and opens it; says why
    // when it cannot be written.
    void write_working(int sample, int raw, int verify, const CString& notes);
    // Reads the current kind's section from a file; 1 when the kind took it.
    int read(const CString& path);
    // Clears the current kind (kept for UNDO).
    void clear();

    long ml_Choice = 0;
    long ml_Previous = 0;
    CString mo_Notes;

private:
    CVORN_Attribute_by_GroupBeam* store() const;
    // The kind changed: the anchorage refreshes the drawings.
    void changed(long kind);
    // Takes back the last read or clear; 0 when there is none.
    int undo_last();

    CKT_Model* mp_Building = nullptr;
    CString mo_Folder;
    std::vector<CString> mo_Captions;
    // Per read or clear of the run: the kind, and whether the store kept its
    // former data (it keeps none of an empty kind).
    std::vector<std::pair<long, bool>> mo_Undo;
    long ml_Id_Choice = -1, ml_Id_Sample = -1, ml_Id_Raw = -1, ml_Id_Read = -1, ml_Id_Check = -1, ml_Id_Clear = -1;
};
