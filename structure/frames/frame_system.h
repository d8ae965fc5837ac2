#pragma once
// The building's frame system: frame lines built from the members, their labels,
// the members outside every line.
#include <utility>
#include <vector>

#include "CString.h"

class CKT_Beam;
class CKT_Model;
class CKT_Frame;
class CKT_Member_Line;
class CKT_Model;
class CKT_Parameters_Frame;

// The members in no frame line (as frame_system_members_outside); the
// others get their frame direction: set when they run along the line.
long cal_member_FrameDirection(CKT_Model& building, std::vector<CKT_Member_Line*>& out);
// Deletes every frame line (the members keep no floor frame); not done.
void frame_system_clear(CKT_Model& building);
// Builds the frame lines from the members: the lines given in frames
// come first (and keep their names); the others are named by direction
// ("XX-1" along +x, "YY-1" along +y, "<key>-<n>" otherwise). Very short
// beams are offered for deletion (kept unless the answer is Yes); the
// members left outside every line go to "tmp-no-frame-member.txt".
// frames gets the lines of the new system, in order. Always 1.
int frame_system_update(CKT_Model& building, std::vector<CKT_Frame*>& frames);
// The members outside every frame line as a run of beam placements knows
// them. A beam placed joins a line, so the run adds none to them: the first
// line the run starts walks the building for them, the later ones take that
// list less the members deleted since. Only for a run that alone changes
// the model while it lasts (a command's), and for one building.
class frame_outside_memo {
public:
    // The members outside, into out: the list kept, else found and kept.
    void members_outside(CKT_Model& building, std::vector<CKT_Member_Line*>& out);

private:
    bool mb_Known = false;
    std::vector<std::pair<CKT_Member_Line*, unsigned long long>> mo_Outside;  // member, serial
};
// Places one new beam into the existing lines, or starts a line named
// with the first free number of its prefix; the members outside every
// line are reported when it starts one (through the run's memo when
// given). Always 1.
int frame_system_update_beam1(CKT_Model& building, CKT_Beam* beam, frame_outside_memo* memo = nullptr);
// Every frame line's name label and direction arrow rebuilt
// (CKT_Frame::update_label).
void update_frame_label(CKT_Model& building, CKT_Parameters_Frame* parameters);
// Appends "count of frames: <n>".
void frame_system_report(CKT_Model& building, CString& text);
// No lines come from the analysis program: frames emptied, 0.
long frame_system_retrieve_analyzing(CKT_Model& building, std::vector<CKT_Frame*>& frames);
// The beams, braces and columns of the stories (the base story left
// out) that lie in no frame line, story by story; their count.
long frame_system_members_outside(CKT_Model& building, std::vector<CKT_Member_Line*>& out);
// The report of those members: the count line, a rule, then their names,
// a line break after the first and after every fifth.
CString frame_system_outside_text(std::vector<CKT_Member_Line*>& members);
