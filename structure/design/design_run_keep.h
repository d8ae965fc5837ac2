#pragma once
// What a design run changes in the model, kept before the run and given
// back when the run fails, so that a failed run leaves the model and its
// drawings as they were: the design state of every RC beam (a beam run)
// or every RC column and brace (a column run) of the building, the column
// groups' bars, and the building's drawings of the kind (their bars, tie
// sets, marks, links and places; CKT_Drawing_Part::keep_drawings).
#include <memory>
#include <vector>

#include "CKT_Drawing_Part.h"
#include "afx_types.h"
#include "design_run_command.h"

class CKT_Group_Column;
class CKT_Member_Line;
class CKT_Model;

class Design_Run_Keep {
public:
    Design_Run_Keep(CKT_Model& building, Design_Run_Kind kind);
    ~Design_Run_Keep();
    Design_Run_Keep(const Design_Run_Keep&) = delete;
    Design_Run_Keep& operator=(const Design_Run_Keep&) = delete;

    // Everything kept back in place (records deleted since are passed
    // over) and the drawings drawn again. Once.
    void restore();

private:
    template <class T>
    struct Spare {
        T* live = nullptr;
        ULONGLONG serial = 0;
        std::unique_ptr<T> kept;
    };
    std::vector<Spare<CKT_Member_Line>> m_members;
    std::vector<Spare<CKT_Group_Column>> m_groups;
    std::unique_ptr<CKT_Drawing_Part::Kept_Drawings> m_drawings;
    bool m_restored = false;
};
