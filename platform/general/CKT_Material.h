#pragma once
// A material of the analysis model: the building keeps its materials in
// "Materials" and frame sections point to them. It carries the strengths
// the model reads (kgf/cm²): concrete strength fc', main-bar yield fy and
// stirrup yield fys; whoever creates a material (the model files, the
// analysis-model import) sets them. Its further properties come with the
// material work.
//
// Stored form (after the record part): fc', fy, fys as doubles.
#include "CRecord.h"
#include "CString.h"

class CKT_Material : public CRecord {
    DECLARE_SERIAL(CKT_Material)

public:
    CKT_Material() = default;
    ~CKT_Material() override = default;

    double get_fc() const { return md_fc; }
    double get_fy() const { return md_fy; }
    double get_fys() const { return md_fys; }
    void set_fc(double fc) { md_fc = fc; }
    void set_fy(double fy) { md_fy = fy; }
    void set_fys(double fys) { md_fys = fys; }

    // The name under which reports and descriptions list the material.
    CString get_name_output() const { return get_name(); }

    void Serialize(CArchive& ar) override;

private:
    double md_fc = 0.0;
    double md_fy = 0.0;
    double md_fys = 0.0;
};
