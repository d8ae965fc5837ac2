#pragma once
// The ETABS text model turned into the building: stories, joints, members,
// sections, materials, the link to the analysis program and the load data.
//
// Stories. The file's stories, top down, become the building's "Floors" in
// the same order with their heights and elevations (cm); the file's last
// story, the base level (ETABS names it "BASE"), becomes the auxiliary base
// story "Dummy-Base" (height 0, the base's elevation), which holds the lower
// joints of the lowest columns and walls.
//
// Each story's slab thickness is that of the slab (or deck) section that
// covers the largest plan area of the story's floor areas (the thicker of
// two that cover the same); 0 without slabs. The lower slab thickness (a
// slab level with the beams' soffits) is not in the file and stays 0. After
// the completion steps the stories get their beam floor groups
// (beam_floor_groups.h): neighbouring stories whose beams span alike share
// one.
//
// Joints. A member end lies at a plan point of the file on a story level: at
// the level's elevation, lowered by the point's own offset below the level.
// Points closer than CKT_JointCtl::md_Tol_Coincidence are one joint. A new
// joint is named after the point ("7"); when that name is taken (the same
// point on another level) the first free of "7-1", "7-2", ... follows.
//
// Members, named by their ETABS labels on each story (force and rebar files
// key on story and label):
//   - a column becomes one column on every story it spans, each from the
//     level below that story (end i) to the story's level (end j);
//   - a beam lies on its story (end i lowered by the stories the file gives
//     for a sloping one); a brace from its lower end (i) to its upper end (j)
//     belongs to the story it is assigned to;
//   - a wall (a PANEL area of four corners, two on each of two levels)
//     becomes one wall on every story it spans, its corners in the order
//     bottom start, bottom end, top end, top start.
// The kind follows the section: a rectangular or circular section of a
// concrete material gives the RC kind (CKT_Column_RC, CKT_Beam_RC), a
// section of a steel material the steel kind, any other section the plain
// kind (CKT_Column, CKT_Beam), which no design takes. Whether a beam is a
// girder or a secondary beam the model decides from its supports, not the
// import. Braces are CKT_Brace, walls CKT_Wall. Section rotation (ANG) and
// the torsion and moment end releases are kept; the rigid end lengths
// (LENGTHOFFI/J) are no end offsets and are not kept.
//
// Sections and materials: every material; rectangular (width B, depth D)
// and circular (diameter D) frame sections; a section of another shape is
// kept by name with its material but without shape (the reader lists it);
// every shell section with its thickness.
//
// Channel: program "ETABS", the file's version, the program id by the major
// version (7: 3, 8: 4, 9: 5, 13 and later: 6; unknown: 0), the folder and
// name of the model file. Unit scales: the size of the file's length and
// force units in cm and kgf, so the analysis program's result tables (in the
// model's units) read in kgf and cm.
//
// Loads: when the file has load patterns or combinations, one force file of
// the base class (it has no results: never ready) named after the model
// file holds them: the load patterns as basic loads (DEAD types the dead
// loads, LIVE types the live loads), the linear (ADD) combinations with
// their terms, nested combinations by index. A load case a combination names
// that is no load pattern (a response spectrum, ...) becomes a basic load
// too. Combinations of another type (envelopes, SRSS, absolute) cannot be
// held and are left out, as is every combination that uses one of them or
// uses itself.
//
// Bar strengths of the RC members: the fy and fys of an RC section's
// material come from the rebar materials its concrete section names (ETABS
// 2013 and later), else from its concrete material (ETABS 9: FY, FYS), else
// from the model's only rebar material, else from the design material of
// the story of its first member; each value on its own. The concrete
// material takes the strengths of its first RC section; RC sections of the
// same concrete with other strengths get a copy of it named after them
// ("C280 (fy 4200, fys 2800)"). When any strength is not the concrete's own,
// the report lists every RC section with its strengths and where each came
// from.
//
// Left out, each with a line of the report: members without a section
// ("NONE") or with a section the file does not define, slabs and other areas
// that are no walls, walls without four corners on two levels, openings, a
// column that spans no story, a member of no length, a member whose name its
// story already holds, releases of P, V2 and V3, combinations as above.
#include <vector>

#include "CString.h"
#include "etabs_text_model.h"

class CKT_Building;

namespace vorn::etabs {

// The report written next to the model (UTF-8).
inline constexpr const char* import_report_name = "tmp-import-etabs.txt";

// One thing of the file left out of the building.
struct ImportNote {
    long line = 0;  // the line of the file that defines it
    CString text;
};

// Fills building, a new building made for the purpose (its stories, joints,
// sections and materials lists empty), from the model; what is left out goes
// to notes. Throws a CString naming the file and line for a model the
// building cannot hold: a story above the base named "Dummy-Base", a point
// out of any reasonable range.
// outside, when given, gets the members that lie in no frame line (their
// who_am_I), after the building's completion steps; strengths, when given,
// the report lines of the RC sections' bar strengths (empty when every one
// is its concrete material's own).
void build_building(const TextModel& model, CKT_Building& building, std::vector<ImportNote>& notes,
                    std::vector<CString>* outside = nullptr, std::vector<ImportNote>* strengths = nullptr);

// The building's completion steps after the model is built: the frame
// lines built from the members (walls included), the joints along girders
// attached to them, the walls left out of every line given lines of their
// own. Answers the members left in no frame line.
std::vector<CString> complete_building(CKT_Building& building);

// The report: the file, then one line per item the reader did not read or
// the import left out, in the order of their lines in the file; then, when
// there are any, the bar strengths of the RC sections and the members in no
// frame line.
CString import_report(const TextModel& model, const std::vector<ImportNote>& notes,
                      const std::vector<CString>& outside = {}, const std::vector<ImportNote>& strengths = {});

struct ImportResult {
    CString report_path;     // where the report was written
    long left_out = 0;       // report lines (items not read or left out)
    long bar_strengths = 0;  // RC sections listed with their bar strengths
};

// The whole import of the file at path into target: read, build a new
// building, write the report next to the model file, and only when all
// three succeed replace target's model by it. Throws the reader's, the
// building's or the report's CString, with target unchanged.
ImportResult import_text_model_file(const CString& path, CKT_Building& target);

}  // namespace vorn::etabs
