#pragma once
// "InputSectionFrame": adds rectangular and circular frame sections to the
// building. The engineer chooses the shape, the material and the size, may
// edit the proposed name, and presses 新增. A name used already is refused;
// a section of the same shape and size as an existing one is added only when
// the engineer says so.
//
// The row 直徑 is the circle's diameter: the section gets half of it as its
// radius and the proposed name (CIRC60) shows the diameter. The profile keeps
// the typed values ("rect.mo_Dimension", "circle.md_Radius").
//
// A size that is not a positive finite number is refused with "NG: 尺寸";
// nothing is added.
#include <vector>

#include "CCmd3.h"
#include "CString.h"

class CKT_Material;
class CKT_Model;

class CCmd3Input_Frame_Section : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3Input_Frame_Section)
public:
    CCmd3Input_Frame_Section();
    ~CCmd3Input_Frame_Section() override;

    void profile_io(long io) override;
    long DoCmd() override;
    long DoCmd_by_args(char* args) override;
    long DLG() override;
    long OnGridNotify(unsigned long long code, long long item) override;

    // The proposed name of the current shape and size.
    CString proposed_name() const;

private:
    // The building among the children of the command's database (or the
    // database itself when it is one).
    CKT_Model* find_building();
    void update_display_name();
    // Adds a section of the current shape: 1, or 0 when nothing was added.
    long add_section();

    CString mo_Display_Name;
    std::vector<CString> mo_Shapes;
    long ml_Shape = 0;
    CKT_Model* mp_Building = nullptr;
    CKT_Material* mp_Material = nullptr;
    double mo_Dimension[2] = {50.0, 50.0};
    double md_Diameter = 50.0;
    long ml_Id_Add = -1;
    long ml_Id_Shape = -1;
    long ml_Id_Size = -1;
    long ml_Id_Diameter = -1;
};
