#pragma once
// A reinforced-concrete view of a concrete material of the building: it
// finds the beams and columns made of that material and tells, for every
// bar size of the active rebar table, the yield strength the bars of that
// size are used with in beams and in columns (fy for main bars, fys for
// stirrups and ties). list_2_string prints that table as the material's text
// listing.
//
// The view keeps the material it was made from (its source) and the
// building of that material. Both are checked to be alive whenever they are
// used, and the beams and columns of the material are looked up afresh on
// every call, so a view outlived by its model answers as for an unused
// material instead of reading freed records.
//
// The rebar table is kept once built (the cache); copies take it along.
//
// Stored form: that of CKT_Material; neither the source nor the cache is
// stored.
#include <map>
#include <vector>

#include "CKT_Material.h"
#include "CString.h"

class CKT_Model;
class CKT_Member_Line;

class CKT_Material_RC : public CKT_Material {
    DECLARE_SERIAL(CKT_Material_RC)

public:
    // One bar size: its name and the yield strength it is used with in
    // beams and in columns (0 when unused).
    struct CRebarTableEntry {
        CString name;
        double fy_beam = 0.0;
        double fy_column = 0.0;
        bool operator==(const CRebarTableEntry&) const = default;
    };
    // Bar id (position in the active rebar table) -> entry.
    using CRebarTable = std::map<int, CRebarTableEntry>;

    // A view without source: it lists nothing.
    CKT_Material_RC() = default;
    // The material part (name, values, output name) copied from m; m is the
    // source and its building the view's building.
    explicit CKT_Material_RC(CKT_Material* m);
    ~CKT_Material_RC() override = default;
    // The material part, the cache, the source and its building.
    CKT_Material_RC& operator=(const CKT_Material_RC& other);
    // The material part and the cache; the source and its building stay.
    void copy(CKT_Material_RC* other);

    // The source material while it lives, else null.
    CKT_Material* get_source() const;
    // The building the source belonged to when the view was made, while it
    // lives; else null.
    CKT_Model* get_spBuilding() const;

    // The beams and columns of get_spBuilding() by material: for every story
    // in order, its beams, then its columns. Empty without a building.
    std::map<CKT_Material*, std::vector<CKT_Member_Line*>> get_MaterialMap() const;

    // The cache when built; else the table of the active rebar table's bar
    // sizes with the strengths found in the drawn beams and columns of the
    // source material, which becomes the cache. A bar size met with two
    // strengths is reported ("NGS: mId, Fy_Beam", "NGS: sId, Fy_Beam",
    // "NGS: mId, Fy_Column", "NGS: sId, Fy_Column") and keeps the later one.
    CRebarTable get_RebarTable();
    // Appends the listing; nothing when no beam or column of the building is
    // made of the source material.
    void list_2_string(CString& out) override;

private:
    CKT_Material* mp_Source = nullptr;
    ULONGLONG mu_Source_Serial = 0;
    CRebarTable mo_RebarTable;
    ULONGLONG mu_Building_Serial = 0;
};
