#pragma once
// A section of area members (walls): the building keeps them in "Shell
// Sections", walls point to them. It carries the thickness in cm.
//
// Stored form (after the record part): the thickness as a double.
#include "CRecord.h"

class CKT_Shell_Section : public CRecord {
    DECLARE_SERIAL(CKT_Shell_Section)

public:
    CKT_Shell_Section() = default;
    explicit CKT_Shell_Section(double thickness) : md_Thickness(thickness) {}
    ~CKT_Shell_Section() override = default;
    // The record part and the thickness.
    CKT_Shell_Section& operator=(const CKT_Shell_Section& other);

    double get_Thickness() const { return md_Thickness; }
    void set_Thickness(double thickness) { md_Thickness = thickness; }

    void copy(CRecord* other) override;
    void Serialize(CArchive& ar) override;

private:
    double md_Thickness = 0.0;
};
