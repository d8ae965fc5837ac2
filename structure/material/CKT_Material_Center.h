#pragma once
// One line of the steel take-off (the mother file): a group of equal steel
// members of a story (same section, material and length), with its weights,
// paint area and bolts and studs.
//
// Units: lengths m, unit weight kg/m, weights kg, paint area m², paint areas
// per metre m²/m.
//
// The members of a group have the same length key: the length rounded to
// 0.1 cm (600.00 and 600.02 cm fall on one line, 600.10 cm on another). The
// lines of a story are ordered by section, then material (names with numbers
// in the order of the numbers: "H200" before "H1000"), then length key.
#include "CRecord.h"
#include "CString.h"

class CKT_Material_Center : public CRecord {
    DECLARE_DYNCREATE(CKT_Material_Center)

public:
    CKT_Material_Center() = default;
    ~CKT_Material_Center() override = default;
    // Copies the six texts, the seven numbers and the six counts.
    CKT_Material_Center& operator=(const CKT_Material_Center& other);

    const char* get_moFloor() const { return moFloor; }
    void set_moFloor(const char* v) { moFloor = v; }
    const char* get_moName() const { return moName; }
    void set_moName(const char* v) { moName = v; }
    const char* get_moArchitecture() const { return moArchitecture; }
    void set_moArchitecture(const char* v) { moArchitecture = v; }
    const char* get_moMaterail() const { return moMaterail; }
    void set_moMaterail(const char* v) { moMaterail = v; }
    const char* get_moBoltName() const { return moBoltName; }
    void set_moBoltName(const char* v) { moBoltName = v; }
    const char* get_moNailName() const { return moNailName; }
    void set_moNailName(const char* v) { moNailName = v; }

    double get_mdUnitLength() const { return mdUnitLength; }
    void set_mdUnitLength(double v) { mdUnitLength = v; }
    double get_mdTotalLength() const { return mdTotalLength; }
    void set_mdTotalLength(double v) { mdTotalLength = v; }
    double get_mdUnitWeight() const { return mdUnitWeight; }
    void set_mdUnitWeight(double v) { mdUnitWeight = v; }
    double get_mdTotalWeight() const { return mdTotalWeight; }
    void set_mdTotalWeight(double v) { mdTotalWeight = v; }
    double get_mdPaintArae() const { return mdPaintArae; }
    void set_mdPaintArae(double v) { mdPaintArae = v; }
    double get_md3SidePaint() const { return md3SidePaint; }
    void set_md3SidePaint(double v) { md3SidePaint = v; }
    double get_md4SidePaint() const { return md4SidePaint; }
    void set_md4SidePaint(double v) { md4SidePaint = v; }

    int get_mnQuanity() const { return mnQuanity; }
    void set_mnQuanity(int v) { mnQuanity = v; }
    int get_mnMultiple() const { return mnMultiple; }
    void set_mnMultiple(int v) { mnMultiple = v; }
    int get_mnBoltQuanity() const { return mnBoltQuanity; }
    void set_mnBoltQuanity(int v) { mnBoltQuanity = v; }
    int get_mnBoltTotal() const { return mnBoltTotal; }
    void set_mnBoltTotal(int v) { mnBoltTotal = v; }
    int get_mnNailQuanity() const { return mnNailQuanity; }
    void set_mnNailQuanity(int v) { mnNailQuanity = v; }
    int get_mnNailTotal() const { return mnNailTotal; }
    void set_mnNailTotal(int v) { mnNailTotal = v; }

private:
    CString moFloor;
    CString moName;
    CString moArchitecture;
    CString moMaterail;
    CString moBoltName;
    CString moNailName;
    double mdUnitLength = 0;
    double mdTotalLength = 0;
    double mdUnitWeight = 0;
    double mdTotalWeight = 0;
    double mdPaintArae = 0;
    double md3SidePaint = 0;
    double md4SidePaint = 0;
    int mnQuanity = 0;
    int mnMultiple = 0;
    int mnBoltQuanity = 0;
    int mnBoltTotal = 0;
    int mnNailQuanity = 0;
    int mnNailTotal = 0;
};

// The length key of a member of length_cm: tenths of a centimetre, rounded
// to the nearest (halves away from zero).
long long material_length_key(double length_cm);
// The key of a line's piece length (mdUnitLength, m).
long long material_length_key(const CKT_Material_Center& line);
// Whether a comes before b among the lines of a story: by section, material,
// then length key.
bool material_line_before(const CKT_Material_Center& a, const CKT_Material_Center& b);
