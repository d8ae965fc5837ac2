#pragma once
// A wall of one story: a vertical quadrilateral between four joints, its
// thickness from its shell section.
//
// Outline. Corners 0..3 are the joints' points: 0 bottom start, 1 bottom
// end, 2 top end, 3 top start. step1_setup_details turns the bottom edge
// along its frame line's U axis, lowers the top corners under the beam on
// the wall and computes the top face (points 4..7: corner 3 + d, corner
// 2 + d, corner 2 - d, corner 3 - d, d half the thickness along the line's
// normal) and the dimensions (bottom length, height, thickness).
//
// Floor frame. The floor frame that lists the wall links itself into it
// (set_pointer) and out of it (del_pointer). A wall that goes away leaves
// its floor frame first.
//
// Stored form (after the area member part): the dimensions, the four corners
// and the four top-face points, the floor frame as a pointer id, then the
// shell section as a pointer id. The files of this program's first two
// versions (2026.12.12.1 and .2) carry only the floor frame: their walls
// take their outline from their joints when the model is completed.
#include "CKT_Member_Area.h"

#include <vector>

#include "CString.h"
#include "MKT_Vector3d.h"

class CKT_Beam;
class CKT_FloorFrame;
class CKT_Frame;

class CKT_Wall : public CKT_Member_Area {
    DECLARE_SERIAL(CKT_Wall)

public:
    CKT_Wall() = default;
    // Leaves its floor frame (CKT_FloorFrame::rem_member).
    ~CKT_Wall() override;
    // The area member part and the outline; the copy lies in no floor frame.
    CKT_Wall& operator=(const CKT_Wall& other) {
        CKT_Member_Area::operator=(other);
        mo_Dimension = other.mo_Dimension;
        for (int k = 0; k < 8; ++k) mo_Corners[k] = other.mo_Corners[k];
        return *this;
    }

    CKT_FloorFrame* get_FloorFrame() override { return mp_FloorFrame; }
    // The floor frame and shell section, when they went.
    long release_links(const gone_records& gone) override;
    // A floor frame becomes the wall's floor frame: 1; any other record: 0,
    // nothing changes.
    int set_pointer(CRecord* record);
    // A floor frame: the wall's floor frame is cleared, 1; any other record:
    // 0.
    int del_pointer(CRecord* record);

    void Serialize(CArchive& ar) override;

    // ---- outline, solid and drawing (CKT_Wall_details.cpp) ----------------------
    // (bottom length, height, thickness), set by step1_setup_details.
    const MKT_Vector3d& get_dimension() const { return mo_Dimension; }
    // Corner k (0..3) or top-face point k (4..7); point 0 outside that.
    const MKT_Vector3d& get_corner(int k) const { return mo_Corners[k >= 0 && k < 8 ? k : 0]; }
    // The corners from the joints; then, only for a wall with a shell
    // section, the wall into a frame line when it has none (update_frame, new lines go to
    // frames), the bottom edge turned along the line's U, the top corners
    // lowered by the depth of the beam on the wall, the top face and the
    // dimensions. Runs again from the joints, so twice gives the same wall.
    void step1_setup_details(std::vector<CKT_Frame*>& frames);
    // The beam of the wall's story whose plan outline holds the middle of the
    // wall's top edge (within tol); the first of several, reported; null
    // when none.
    CKT_Beam* search_top_beam(double tol);
    // The box solid between the two end faces of the wall.
    void prepare_model() override;
    // prepare_model and the display attributes: 1.
    long update() override;
    // Corners and top-face points into box: 1.
    int inq_bounding_box(MKT_RangeUVW& box) override;
    // Outline and one diagonal (wall line switch), the top face dashed (wall
    // 2-D switch); nothing without a shell section.
    void disp_ele() override;
    // The solid with the wall 3-D switch; nothing else.
    int is_visible_MyChild(CRecord* child) override;
    // The solid and the name take the walls' entries of the drawing control.
    int set_attribute_descendant(CRecord* child) override;
    void set_member_attribute(CKT_DrawCtl_Drawing* drawing) override;
    // The walls' display-name format: an index into the area members'
    // formats.
    static long ml_DisplayName_FormatID;
    static CString get_DisplayName_Format();
    static long get_DisplayName_FormatID() { return ml_DisplayName_FormatID; }
    static void set_DisplayName_FormatID(long id) { ml_DisplayName_FormatID = id; }
    // The display name from the walls' chosen format: a wall has no group,
    // so %group% reads its name (format_without_group); %section% is its
    // shell section's name.
    void update_DisplayName() override;

    // ---- frame lines (CKT_Wall_frame.cpp) -------------------------------------
    // The wall joins the line of its top edge (corners 3 and 2): among the
    // lines of frames parallel to it, the one its two top corners lie
    // nearest (summed distances below twice Tolerance.Normal_Deviation): 1.
    // Otherwise a new line along the edge takes it and is appended to
    // frames: 0. A wall without four corners is reported: 0, nothing made.
    int update_frame(std::vector<CKT_Frame*>& frames);

    // ---- joints, thickness and menu (CKT_Wall_menu.cpp) ----------------------------
    // The shell section's thickness (cm); 0 without a shell section.
    double get_thickness() const;
    // "wall".
    CString get_type_name() override;
    // One joint per point: the building's joint within the joint tolerance,
    // else a new one named names[i] (or the first free "<name>-1", "-2",
    // ...); the wall's joints become them, in order. 0 (nothing changes)
    // outside a building or with fewer names than points.
    int setup_joints(const std::vector<CString>& names, const std::vector<MKT_Vector3d>& points);
    // Title (story, name, place in the list), the standard items, "goFrame"
    // (grey outside every frame line), "del" and "排序". Answers the field id.
    long Menuitem_append(CRBD_Manager* manager, std::vector<CVORN_MenuItem>& items) override;
    // "goFrame" scrolls the tree to the wall's frame line; anything else to
    // the area member.
    long Menuitem_execute(CVORN_MenuItem& item, std::vector<CRecord*>& selected) override;
    int Menuitem_runs_itself(const CString& command) override;

private:
    MKT_Vector3d mo_Dimension;
    MKT_Vector3d mo_Corners[8];
    CKT_FloorFrame* mp_FloorFrame = nullptr;
};

// A reinforced-concrete wall: a wall of its own class, so that a model file
// or a command can make one by its class name. It adds nothing to the wall.
class CKT_Wall_RC : public CKT_Wall {
    DECLARE_SERIAL(CKT_Wall_RC)

public:
    CKT_Wall_RC() = default;
    ~CKT_Wall_RC() override = default;
};
