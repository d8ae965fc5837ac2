#pragma once
// The beam-column joints of a frame line as one walk, shared by the checks
// that work joint by joint (joint shear, strong column/weak beam).
//
// A joint is a point of a floor frame where a beam of the frame line ends
// and a column stands below or above it. Its column below is the story's
// column under the point, its column above the next story's column over it
// (null at the roof); its left and right beams are the frame line's beams
// ending there, left and right along the frame axis U; its up and down
// beams the transverse beams framing in. Beams of a continuous beam stand
// for their union.
//
// Senses. In the first sense ("+", the frame direction, joint-shear
// direction 1) the push runs along U: the left beam's end at the joint
// pulls its top bars and the right beam's end its bottom bars. The second
// sense ("-", direction 0) is the reverse.
#include <vector>

class CKT_Beam;
class CKT_Column;
class CKT_Floor;
class CKT_FloorFrame;
class CKT_Joint;
class CVORN_Frame_Joint;

struct CKT_Frame_Joint_Site {
    CKT_FloorFrame* floor_frame = nullptr;
    CKT_Floor* story = nullptr;     // the floor frame's story
    CKT_Joint* point = nullptr;     // the joint point of the model
    // The joint's entry in floor_frame->get_joints(): its columns and four
    // beams. Valid until that list is rebuilt.
    CVORN_Frame_Joint* joint = nullptr;
    // 1 for the story right above the walked range: walked so that the
    // range's top columns see the beams over them, not itself checked.
    int rim = 0;
    // Beams framing in (left, right, up, down present). The joint-shear
    // factor goes by the faces they confine (joint_shear.h), not by this
    // count.
    int beams = 0;
    // The end (0 I, 1 J) of the left and of the right beam that lies at the
    // joint; -1 without that beam.
    long end_left = -1;
    long end_right = -1;

    CKT_Column* column_up() const;
    CKT_Column* column_down() const;
    CKT_Beam* beam_left() const;
    CKT_Beam* beam_right() const;
    // Columns above and below: the joint can be rated for strong column and
    // weak beam (a roof joint cannot).
    bool has_both_columns() const { return column_up() && column_down(); }
};

namespace vorn::frame_joints {

// Whether the beam on the given side (0 left, 1 right) pulls its top bars at
// the joint in the given sense (1 "+", 0 "-"): left in "+", right in "-".
inline bool pulls_top(int side, long sense) { return (side == 0) == (sense != 0); }

}  // namespace vorn::frame_joints
