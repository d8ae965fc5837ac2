#pragma once
// The model check: what must hold of a model after any command, in one
// place. Tests run it after every step of a command sequence; "Model_Check"
// and the validation commands print it.
//
// It finds
//   - links that do not resolve: a beam's support that is no member of the
//     model, a group member or a floor group story the model no longer
//     holds, a member pointing to a column drawing that is not under the
//     column controller or does not draw it;
//   - drawings of members that left the model: a drawn beam span whose
//     model name is a beam of none of its stories, a drawn column whose
//     member is gone;
//   - members drawn twice: a beam drawn by two spans, a column by two
//     column drawings;
//   - drawings whose section is not their member's (beam span width and
//     depth, column drawing width and depth, either way round).
// The bars of the drawings against what the members need are the beam
// check's (RC.DrawBeams.validate), not repeated here.
#include <string>
#include <vector>

class CKT_Model;

struct Model_Check_Finding {
    // "link", "gone", "twice", "section".
    std::string kind;
    std::string text;
};

// added: drawings the user chose to add beside the drawings there were
// (existing=add) may draw a member twice; members drawn twice are then not
// findings.
std::vector<Model_Check_Finding> model_check(CKT_Model& building, bool added = false);
// One line a finding ("<kind>: <text>"); "模型檢查: OK" when none.
std::string model_check_text(const std::vector<Model_Check_Finding>& findings);
