#pragma once
// A material of the analysis model: the building keeps its materials in
// "Materials" and frame sections point to them. Whoever creates a material
// (the model files, the analysis-model import) sets its values.
//
// Its data, in kgf and cm:
//   unit weight W (kgf/cm³), concrete strength fc', main-bar yield fy,
//   stirrup yield fys (kgf/cm²), mass per unit volume (kgf·s²/cm⁴), modulus
//   of elasticity E and Poisson's ratio of the material itself, and for
//   reinforced concrete the modulus of the bars Es (2.04e6 kgf/cm²) and the
//   crushing strain of concrete εcu (0.003);
//   the output name: the name under which reports and drawing records list
//   the material; empty means the record name.
//
// Stored form (after the record part): the nine values above as doubles, in
// that order, then the output name as a string.
#include "CRecord.h"
#include "CString.h"

class CKT_Material : public CRecord {
    DECLARE_SERIAL(CKT_Material)

public:
    // The modulus of reinforcing bars and the concrete crushing strain of
    // the RC design code (土木401-100, 2.5 and 3.2.3), kgf/cm² and strain.
    static constexpr double DEFAULT_ES = 2.04e6;
    static constexpr double DEFAULT_ECU = 0.003;

    CKT_Material() = default;
    ~CKT_Material() override = default;
    // The record part and every material value; father, fields and the
    // attribute stay.
    CKT_Material& operator=(const CKT_Material& other);

    double get_Weight() const { return md_Weight; }
    double get_fc() const { return md_fc; }
    double get_fy() const { return md_fy; }
    double get_fys() const { return md_fys; }
    double get_Mass() const { return md_Mass; }
    double get_E() const { return md_E; }
    double get_Poisson() const { return md_Poisson; }
    double get_Es() const { return md_Es; }
    double get_ecu() const { return md_ecu; }
    void set_Weight(double w) { md_Weight = w; }
    void set_fc(double fc) { md_fc = fc; }
    void set_fy(double fy) { md_fy = fy; }
    void set_fys(double fys) { md_fys = fys; }
    void set_Mass(double m) { md_Mass = m; }
    void set_E(double e) { md_E = e; }
    void set_Poisson(double u) { md_Poisson = u; }
    void set_Es(double es) { md_Es = es; }
    void set_ecu(double ecu) { md_ecu = ecu; }

    // The output name when one is set, else the record name.
    CString get_name_output() const;
    void set_name_output(const char* name) { mo_Name_Output = name; }

    // Takes the record part and the values of another material; any other
    // record is copied as a record only.
    void copy(CRecord* other) override;
    void Serialize(CArchive& ar) override;

private:
    void copy_values(const CKT_Material& other);

    double md_Weight = 0.0;
    double md_fc = 0.0;
    double md_fy = 0.0;
    double md_fys = 0.0;
    double md_Mass = 0.0;
    double md_E = 0.0;
    double md_Poisson = 0.0;
    double md_Es = DEFAULT_ES;
    double md_ecu = DEFAULT_ECU;
    CString mo_Name_Output;
};
