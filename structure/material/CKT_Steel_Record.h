#pragma once
// One steel section of the take-off tables: its look-up name, the designation
// written in its table row, the unit weight and the paint areas per metre of
// member. The seven shapes add their dimensions and their formulas.
//
// Units: dimensions mm, unit weight kg/m, paint areas m²/m.
//
// A section is filled either from a table row (set_data(prefix, line): the
// cells between "│" or "," are the designation, the dimensions, the unit
// weight and the optional 3-side and 4-side paint areas; a paint cell left
// out is computed) or from a name cut into its prefix and dimensions
// (set_data(array): everything computed). The unit weight takes the steel
// density of profile section "Material_Parameter", key "mdSteelWeight"
// (kg/m³, 7850 when absent), read at every call.
//
// A row is refused (set_data answers 0, the reason in row_error) when its
// designation cell is blank, when it has fewer cells than designation,
// dimensions and unit weight, when a number cell holds no number, or when
// the unit weight is not above 0 and at most kSteelUnitWeightMax or a paint
// area (given or computed) not 0 to kSteelPaintMax.
#include <vector>

#include "CRecord.h"
#include "CString.h"
#include "CStringArray.h"

// The steel density of the profile, kg/m³.
double steel_unit_weight();
// The densities a steel can have (kg/m³), and the largest unit weight
// (kg/m) and paint area (m²/m) a section row may give.
constexpr double kSteelDensityMin = 7000.0;
constexpr double kSteelDensityMax = 9000.0;
constexpr double kSteelUnitWeightMax = 100000.0;
constexpr double kSteelPaintMax = 100.0;
// Why the profile's "mdSteelWeight" is no steel density (no number, or
// outside kSteelDensityMin to kSteelDensityMax), naming the key; "" when it
// is one or absent (7850).
CString steel_unit_weight_problem();

class CKT_Steel_Record : public CRecord {
    DECLARE_DYNCREATE(CKT_Steel_Record)

public:
    CKT_Steel_Record() = default;
    ~CKT_Steel_Record() override = default;

    // Fills the section from a name's pieces: the prefix, then the dimension
    // texts (missing ones count as "0"). The base changes nothing. 1.
    virtual int set_data(CStringArray& pieces);
    // Fills the section from a table row under the table's first prefix; 0
    // when the row is refused (see row_error). The base changes nothing.
    virtual int set_data(const char* prefix, CString& line);
    virtual void cal_md3Paint() { md3Paint = 0; }
    virtual void cal_md4Paint() { md4Paint = 0; }
    virtual void cal_mdUnitQuanity() { mdUnitQuanity = 0; }

    const char* get_moName() const { return moName; }
    void set_moName(const char* name) { moName = name; }
    const char* get_moStandSize() const { return moStandSize; }
    void set_moStandSize(const char* size) { moStandSize = size; }
    double get_mdUnitQuanity() const { return mdUnitQuanity; }
    void set_mdUnitQuanity(double value) { mdUnitQuanity = value; }
    double get_md3Paint() const { return md3Paint; }
    void set_md3Paint(double value) { md3Paint = value; }
    double get_md4Paint() const { return md4Paint; }
    void set_md4Paint(double value) { md4Paint = value; }

    // Why the last set_data(prefix, line) refused its row; empty after a
    // row it took.
    const CString& row_error() const { return mo_RowError; }

protected:
    // What a shape is: how many dimensions it reads, how many pieces a name
    // is padded to, and its name pattern (prefix, then the dimensions joined
    // by "X").
    virtual int dimension_count() const { return 0; }
    virtual int name_pieces() const { return 1; }
    // Takes the dimensions in the shape's order.
    virtual void set_dimensions(const std::vector<double>&) {}

    // The shared steps of the two fillers.
    int fill_from_row(const char* prefix, CString& line);
    int fill_from_pieces(CStringArray& pieces);

    CString moName;
    CString moStandSize;
    double mdUnitQuanity = 0;
    double md3Paint = 0;
    double md4Paint = 0;
    CString mo_RowError;
};

// Angles: legs A and B, thickness T. AB_L and L behave alike.
class CKT_Steel_Record_AB_L : public CKT_Steel_Record {
    DECLARE_DYNCREATE(CKT_Steel_Record_AB_L)

public:
    int set_data(CStringArray& pieces) override { return fill_from_pieces(pieces); }
    int set_data(const char* prefix, CString& line) override { return fill_from_row(prefix, line); }
    void cal_md3Paint() override;
    void cal_md4Paint() override;
    void cal_mdUnitQuanity() override;

    double get_mdA() const { return mdA; }
    void set_mdA(double v) { mdA = v; }
    double get_mdB() const { return mdB; }
    void set_mdB(double v) { mdB = v; }
    double get_mdT() const { return mdT; }
    void set_mdT(double v) { mdT = v; }

protected:
    int dimension_count() const override { return 3; }
    int name_pieces() const override { return 4; }
    void set_dimensions(const std::vector<double>& d) override { mdA = d[0]; mdB = d[1]; mdT = d[2]; }

    double mdA = 0;
    double mdB = 0;
    double mdT = 0;
};

class CKT_Steel_Record_L : public CKT_Steel_Record_AB_L {
    DECLARE_DYNCREATE(CKT_Steel_Record_L)
};

// Box: height H, width B and one wall thickness, kept in both Tx and Ty.
class CKT_Steel_Record_B : public CKT_Steel_Record {
    DECLARE_DYNCREATE(CKT_Steel_Record_B)

public:
    int set_data(CStringArray& pieces) override { return fill_from_pieces(pieces); }
    int set_data(const char* prefix, CString& line) override { return fill_from_row(prefix, line); }
    void cal_md3Paint() override;
    void cal_md4Paint() override;
    void cal_mdUnitQuanity() override;

    double get_mdH() const { return mdH; }
    void set_mdH(double v) { mdH = v; }
    double get_mdB() const { return mdB; }
    void set_mdB(double v) { mdB = v; }
    double get_mdTx() const { return mdTx; }
    void set_mdTx(double v) { mdTx = v; }
    double get_mdTy() const { return mdTy; }
    void set_mdTy(double v) { mdTy = v; }

protected:
    int dimension_count() const override { return 3; }
    int name_pieces() const override { return 4; }
    void set_dimensions(const std::vector<double>& d) override {
        mdH = d[0];
        mdB = d[1];
        mdTx = mdTy = d[2];
    }

    double mdH = 0;
    double mdB = 0;
    double mdTx = 0;
    double mdTy = 0;
};

// Channels and H shapes: height H, flange width B, web thickness T1 and
// flange thickness T2. They share the area; C and H differ in paint.
class CKT_Steel_Record_C : public CKT_Steel_Record {
    DECLARE_DYNCREATE(CKT_Steel_Record_C)

public:
    int set_data(CStringArray& pieces) override { return fill_from_pieces(pieces); }
    int set_data(const char* prefix, CString& line) override { return fill_from_row(prefix, line); }
    void cal_md3Paint() override;
    void cal_md4Paint() override;
    void cal_mdUnitQuanity() override;

    double get_mdH() const { return mdH; }
    void set_mdH(double v) { mdH = v; }
    double get_mdB() const { return mdB; }
    void set_mdB(double v) { mdB = v; }
    double get_mdT1() const { return mdT1; }
    void set_mdT1(double v) { mdT1 = v; }
    double get_mdT2() const { return mdT2; }
    void set_mdT2(double v) { mdT2 = v; }

protected:
    int dimension_count() const override { return 4; }
    int name_pieces() const override { return 5; }
    void set_dimensions(const std::vector<double>& d) override {
        mdH = d[0];
        mdB = d[1];
        mdT1 = d[2];
        mdT2 = d[3];
    }

    double mdH = 0;
    double mdB = 0;
    double mdT1 = 0;
    double mdT2 = 0;
};

class CKT_Steel_Record_H : public CKT_Steel_Record_C {
    DECLARE_DYNCREATE(CKT_Steel_Record_H)

public:
    void cal_md3Paint() override;
    void cal_md4Paint() override;
};

class CKT_Steel_Record_RH : public CKT_Steel_Record_H {
    DECLARE_DYNCREATE(CKT_Steel_Record_RH)
};

// Lipped channels and ribs: A, B, C and the thickness T.
class CKT_Steel_Record_Rib : public CKT_Steel_Record {
    DECLARE_DYNCREATE(CKT_Steel_Record_Rib)

public:
    int set_data(CStringArray& pieces) override { return fill_from_pieces(pieces); }
    int set_data(const char* prefix, CString& line) override { return fill_from_row(prefix, line); }
    void cal_md3Paint() override;
    void cal_md4Paint() override;
    void cal_mdUnitQuanity() override;

    double get_mdA() const { return mdA; }
    void set_mdA(double v) { mdA = v; }
    double get_mdB() const { return mdB; }
    void set_mdB(double v) { mdB = v; }
    double get_mdC() const { return mdC; }
    void set_mdC(double v) { mdC = v; }
    double get_mdT() const { return mdT; }
    void set_mdT(double v) { mdT = v; }

protected:
    int dimension_count() const override { return 4; }
    int name_pieces() const override { return 8; }
    void set_dimensions(const std::vector<double>& d) override {
        mdA = d[0];
        mdB = d[1];
        mdC = d[2];
        mdT = d[3];
    }

    double mdA = 0;
    double mdB = 0;
    double mdC = 0;
    double mdT = 0;
};
