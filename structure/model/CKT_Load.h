#pragma once
// A named record holding a list of member forces (CVORN_Force, by value).
//
// Stored form (after the record part): the forces, an int32 count followed
// by each force's own form.
#include <vector>

#include "CKT_Structure.h"
#include "CVORN_Force.h"

class CKT_Load : public CKT_Structure {
    DECLARE_SERIAL(CKT_Load)

public:
    CKT_Load() = default;
    ~CKT_Load() override = default;
    // The record part and the forces.
    CKT_Load& operator=(const CKT_Load& other);

    std::vector<CVORN_Force>& get_forces() { return mo_Forces; }
    // Drops every force (and any child record).
    void empty() override;

    void Serialize(CArchive& ar) override;

private:
    std::vector<CVORN_Force> mo_Forces;
};
