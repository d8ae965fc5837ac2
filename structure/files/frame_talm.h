#pragma once
// A frame line's block of the text model file (CKT_Frame_talm.cpp).
#include <vector>

#include "CKT_Frame.h"

class CKT_FloorFrame;
class CKT_Model;
class CVORN_Ctl_CStdioFile;

namespace vorn::frame_talm {

// The frame's block: its name, start and stop point, eye from and eye to, U,
// V and W (one line of three numbers each), the plane-normal degree, the
// number of floor frames, then each floor frame's block. With comments
// non-zero every line carries its comment and so does the first floor
// frame's block.
void write_talm(CKT_Frame& frame, CVORN_Ctl_CStdioFile& file, int comments);
// Reads a block written by write_talm onto the frame, taking points, axes and
// degree as they stand; an empty floor frame is dropped. Also reads the
// one-line form of earlier files (name, start x y z, end x y z, floor-frame
// count), whose axes follow from the ends. Throws, naming the line, at a
// block that does not fit. 1.
int read_talm(CKT_Frame& frame, CVORN_Ctl_CStdioFile& file, CKT_Model* building);
// read_talm in steps: reads and checks the block, throwing what read_talm
// throws.
void read_talm_block(CVORN_Ctl_CStdioFile& file, CKT_Model* building, CKT_Frame::TalmBlock& block);
// The count blocks that follow in the file at once, from the lines ahead: the
// blocks' heads here, the floor frames' lines read and their members looked
// up (and settled where no union is needed). true, with the file past the
// last block, when every block fits; false where read_talm_block would throw
// or the file is not held whole: then nothing is read and the file stays
// where it was.
bool read_talm_blocks(CVORN_Ctl_CStdioFile& file, CKT_Model* building, long count,
                      std::vector<CKT_Frame::TalmBlock>& blocks);
// Takes the name, the geometry and the floor frames that hold members onto
// the frame. kept (when given, one entry per floor frame of the block) names
// the floor frames to take in as they stand instead of making them.
void take_talm_block(CKT_Frame& frame, const CKT_Frame::TalmBlock& block,
                     const std::vector<CKT_FloorFrame*>* kept = nullptr);

}  // namespace vorn::frame_talm
