#pragma once
// What carries a beam at one end and level: the kind of support, two sizes
// (cm) and the supporting record (a column, beam or wall of the model, not
// owned). A new support is of kind none with sizes 0 and no record.
//
// The model's beams keep four of them (their meaning of the two sizes is set
// by the support search per kind); a drawn span keeps the support under its
// left end and a beam drawing the one under its right end, where the first
// size is the support's width along the beam and the second its depth.
//
// Text form (the drawing rows of the text model file): the kind letter and
// the two sizes, "C   60.00   50.00"; kind none prints zeros.
// Stored form: kind (1 byte), width, depth (4-byte floats), the record as a
// pointer id of the archive.
#include "CRecord.h"
#include "CString.h"

class CArchive;

class CVORN_Support {
public:
    // Support kinds, with the letters the drawings print: none "X", beam "B",
    // girder "G", column "C", wall "W".
    enum : unsigned char { TYPE_X = 0, TYPE_B = 1, TYPE_G = 2, TYPE_C = 3, TYPE_W = 4 };
    // The letter of kind k is mo_Type_Names[k].
    static const char* const mo_Type_Names;

    unsigned char get_type() const { return mu_Type; }
    CRecord* get_member() const { return mp_Member; }
    float get_width1() const { return mf_Width1; }
    float get_width2() const { return mf_Width2; }
    // The drawing's names of the two sizes.
    float get_width() const { return mf_Width1; }
    float get_depth() const { return mf_Width2; }
    // The kind's letter, '?' for a kind no letter names.
    char get_type_letter() const { return mu_Type <= TYPE_W ? mo_Type_Names[mu_Type] : '?'; }
    void set(unsigned char type, CRecord* member, float width1, float width2) {
        mu_Type = type;
        mp_Member = member;
        mf_Width1 = width1;
        mf_Width2 = width2;
    }
    void set_type(unsigned char type) { mu_Type = type; }
    void set_width(double width) { mf_Width1 = static_cast<float>(width); }
    void set_depth(double depth) { mf_Width2 = static_cast<float>(depth); }
    void set_member(CRecord* member) { mp_Member = member; }
    void reset() { *this = CVORN_Support(); }
    // The reference slot, for the archive's pointer fix-up after loading.
    CRecord*& member_slot() { return mp_Member; }

    // "C", "G", "B", "W" (exact case) set that kind, then width and depth
    // from the two texts; "X" sets kind none with sizes 0 (the texts are not
    // read). Any other text changes nothing. The record stays.
    void init(const char* type, const char* width, const char* depth);
    // The kind of a letter, any case: B 1, G 2, C 3, W 4, anything else 0.
    static unsigned char string_to_type(const char* text);
    // "X %7.2f %7.2f" with zeros for kind none; the kind's letter with width
    // and depth for the others; empty for a kind no letter names.
    CString to_string() const;
    // 1 when the kinds are the same and width and depth each differ by at
    // most 0.5.
    int is_equal(const CVORN_Support& other) const;
    void Serialize(CArchive& ar);

private:
    unsigned char mu_Type = TYPE_X;
    float mf_Width1 = 0.0f;
    float mf_Width2 = 0.0f;
    CRecord* mp_Member = nullptr;
};
