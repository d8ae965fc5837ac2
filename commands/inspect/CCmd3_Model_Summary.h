#pragma once
// "Model_Summary": prints what the building holds to the output pane
// (KTUI_output_strings): the analysis program and model file, each story
// with its height, elevation (cm) and member counts, the members by kind
// (RC and steel columns and beams counted apart), the joints, every frame
// section with its shape, size and material, every shell section with its
// thickness, the materials and the load data. Answers KTUI_CMD_FINISHED;
// KTUI_CMD_FAILED without a building.
//
// Beams: per story the girders, secondary beams and cantilevers; with the
// argument "beams=<story name>" the story's beams instead, one a line: name,
// kind, section, net length (cm) and what carries end I and end J.
//
// "check=yes" runs the model check (model_check.h) and prints what it
// finds; the command fails when it finds anything ("added=yes": drawings
// were added beside those there were, a member drawn twice is no finding).
//
// "rebar_lists=all|group; stories=<selection>;" prints the beams the beam
// rebar output would write (rebar_lists).
#include "CCmd3.h"
#include "CString.h"

class CKT_Model;

class CCmd3_Model_Summary : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_Model_Summary)
public:
    long DoCmd() override;
    // "forces=<story>:<member>" prints that member's forces
    // (CCmd3_Model_Summary_forces.cpp), "beams=<story>" the story's beams;
    // "frames=yes" adds the frame lines (frames_summary); the word "views"
    // alone prints the views instead (views_summary); other arguments give
    // the summary.
    long DoCmd_by_args(char* args) override;

    // The text the command prints.
    static CString summary(CKT_Model& building);

    // The member's stations (cm) and, for each basic load and each
    // combination of each force file, P, V2, V3, T, M2, M3 at every station
    // (kgf, kgf·cm), one line per station under the load's name. 0 and text
    // set to the reason when there is no such member.
    static int forces(CKT_Model& building, const CString& story, const CString& member, CString& text);
    // The beams of the story named story_name, one a line; 0 (text holds the
    // message) when the building has no such story.
    static int beam_list(CKT_Model& building, const CString& story_name, CString& text);
    // The frame lines, one a line: name, direction of the normal (degrees)
    // and the numbers of beams, columns, braces and walls; then the members
    // in no frame line.
    static CString frames_summary(CKT_Model& building);
    // The model views (KTUI_get_views), one a block: the style
    // ("(active)" after the active one's), the display switches on and off
    // by their profile keys; then the stories and frame lines shown.
    static CString views_summary(CKT_Model& building);
    // The beam rebar output's lists over every frame line in the building's
    // order (CCmd3_Model_Summary_rebar.cpp): by_group false every RC beam,
    // true one beam a group (a table of its own, empty at the start); the
    // stories of selection ("all", or names and ranges) chosen for the run,
    // every story's flag given back after it. One line an entry: frame,
    // story, bay 1, bay 2, beam. 0 (text holds the message) when the
    // selection names no story of the building.
    static int rebar_lists(CKT_Model& building, bool by_group, const CString& selection, CString& text);

private:
    long print_check(bool added);
    long print_forces(const CString& which);
    long print_beams(const CString& story);
    long print_views();
    long print_rebar_lists(bool by_group, const CString& selection);
};
