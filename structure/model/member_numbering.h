#pragma once
// Beam and column numbering: the group names of the members of the stories
// (beam groups and column groups), given by hand or worked out for a whole
// run of stories. Beams and columns are numbered alike, so they share what
// is shared here: the parts of a group name and the next name, the texts
// that define unions ("PMEMBER", "GROUP DEFINITION"), the assignment of a
// member name on chosen stories with its undo step, the plan-direction rule
// of beams and the column lines of the automatic column numbering.
//
// Nothing here opens a box: where a step must be said or asked, the caller
// hands in how (GroupAssigner::show, ask).
#include <functional>
#include <unordered_map>
#include <vector>

#include "CString.h"
#include "MKT_Vector3d.h"

class CKT_Beam;
class CKT_Column;
class CKT_Floor;
class CKT_Group;
class CKT_Member_Line;
class CKT_Model;
class CVORN_FloorGroup;

namespace vorn::numbering {

// ---- names -------------------------------------------------------------------------------

// A group name cut at its digits: the text before the first decimal digit,
// the text from the first to the last digit, the text after the last digit
// (G12a: G, 12, a). A name without digits is its own prefix, serial "0".
struct NameParts {
    CString prefix, serial, suffix;
};
NameParts split_name(const CString& name);
// The name after this one: the serial's leading number plus one, padded
// with "0" on the left to the serial's length (C09 -> C10, G099 -> G100,
// GX -> GX1, B2F -> B3F).
CString next_name(const CString& name);
// The name with every blank removed.
CString without_blanks(const CString& name);

// ---- union texts -----------------------------------------------------------------------------

// One union: its name and its member names in order.
struct UnionDefinition {
    CString name;
    std::vector<CString> members;
};
enum class UnionText { pmember, group_definition };
// The unions a "PMEMBER" or "GROUP DEFINITION" text defines. Lines end at
// ";" and line breaks; tokens are split at runs of blanks. PMEMBER: lines of
// fewer than 5 tokens are skipped; the first token is ignored, then members
// up to the token "PMEMBER", which must be the second-to-last token (the
// last is the name). GROUP DEFINITION: lines of fewer than 4 tokens are
// skipped; the second token is the name, the members run from the third to
// the end. "TO" between two whole numbers adds the numbers strictly between
// them; ends that are not whole numbers add nothing, and a range of more
// than 10 000 names makes the line bad. A line with fewer than 2 members or
// without a name is bad: it is appended to bad (when given) and left out.
std::vector<UnionDefinition> parse_union_text(const CString& text, UnionText kind, std::vector<CString>* bad = nullptr);
// The most names one "TO" range may add.
inline constexpr long kMaxRangeNames = 10000;

// ---- beam direction ----------------------------------------------------------------------------

// The angle in degrees (0 to 180) between the global X axis and the plan
// vector from left to right.
double plan_angle_degrees(const MKT_Vector3d& left, const MKT_Vector3d& right);
// 45 to 135 degrees, both included: the beam is numbered with the Y beams.
bool is_Y_direction(double degrees);
// The beam's direction by its left and right ends: 1 Y, 0 X.
int beam_direction(CKT_Beam& beam);

// ---- column lines ----------------------------------------------------------------------------------

// The column lines of the automatic column numbering: a column joins the
// first line (in the order lines were made) whose present top column has
// its J end within kStackReach in x and in y of the column's J end, else it
// starts a line; in a line the columns stand from the highest J end down,
// equal heights in arrival order. The lines are found through a grid of
// cells of kStackReach, not by comparing every column with every line.
inline constexpr double kStackReach = 100.0;
class ColumnLines {
public:
    void add(CKT_Column* column);
    const std::vector<std::vector<CKT_Column*>>& lines() const { return mo_Lines; }

private:
    struct Cell {
        long long x, y;
        bool operator==(const Cell& o) const { return x == o.x && y == o.y; }
    };
    struct CellHash {
        size_t operator()(const Cell& c) const { return std::hash<long long>()(c.x * 1000003LL ^ c.y); }
    };
    static Cell cell_of(const MKT_Vector3d& p);
    void file(size_t line, const Cell& cell);
    void unfile(size_t line, const Cell& cell);
    std::vector<std::vector<CKT_Column*>> mo_Lines;
    std::vector<MKT_Vector3d> mo_Tops;  // J end of each line's top column
    std::unordered_map<Cell, std::vector<size_t>, CellHash> mo_Grid;
};

// ---- assignment by name, with undo ---------------------------------------------------------------

enum class MemberKind { beam, column };

// What a member was before a step changed it. The serials tell whether the
// member and its group still live when the step is taken back.
struct UndoItem {
    CKT_Member_Line* member = nullptr;
    unsigned long long member_serial = 0;
    CKT_Group* group = nullptr;
    unsigned long long group_serial = 0;
    int reverse = 0;
};
// One step: the members it changed (in the order changed) and the unions
// it made.
struct UndoStep {
    std::vector<UndoItem> items;
    std::vector<std::pair<CKT_Member_Line*, unsigned long long>> unions;
    // The beam and column lists of the stories before a union was made in
    // them: a deleted union gives its members back at the end of the list,
    // the undo puts them back in their places.
    struct ListOrder {
        CKT_Floor* floor = nullptr;
        unsigned long long floor_serial = 0;
        std::vector<CKT_Beam*> beams;
        std::vector<CKT_Column*> columns;
    };
    std::vector<ListOrder> orders;
    bool empty() const { return items.empty() && unions.empty(); }
};

// The logs of one pick or one name: repeated, released, changed, set and
// (beams) direction changed, each a text of lines and a count.
struct AssignLogs {
    enum { repeated, released, changed, set, direction, count };
    CString text[count];
    long number[count] = {0, 0, 0, 0, 0};
    void clear() { *this = AssignLogs(); }
};

class GroupAssigner {
public:
    explicit GroupAssigner(MemberKind kind) : me_Kind(kind) {}

    // Settings of the assignment (the commands' "4.1" to "4.4" and "1.6").
    int mb_Warning_Each_Member = 0;
    int mb_Check_Geometry = 1;
    double md_Tol_Length = 20.0;
    double md_Tol_Dimension = 1.0;
    int mb_Must_Belong_2_SameFrame = 1;
    // Colour members changed by an uncommitted step (the beam command's
    // highlight); else the line width alone marks them.
    bool mb_Highlight = true;

    // How the assignment says a text (a box) and asks to go on (yes/no);
    // without them nothing is said and the answer is yes.
    std::function<void(const CString&)> show;
    std::function<bool(const CString&)> ask;
    // Where the members' comparison warnings are written
    // (folder + "tmp-warning.txt"); empty: they stay in warnings.
    CString mo_Warning_Folder;

    AssignLogs logs;
    CKT_Group* current_group = nullptr;
    // The comparison warnings not yet written, all of them, and the file
    // they went to last.
    CString warnings, all_warnings, warning_file;
    // Every text the assignment said or asked, in order.
    std::vector<CString> said;
    // Why the last assignment could change nothing (a name on none of the
    // stories, a member without group released); empty otherwise. The
    // callers clear it.
    CString refusal;

    // Puts one member into the story's group of that name (made when
    // missing), or out of its group for an empty name; the change goes into
    // step. Answers the number of members recorded (0: nothing changed).
    long assign_member(CKT_Member_Line* member, const CString& group, int reverse, UndoStep& step);
    // The member of that name (a union name builds its union where it can)
    // on each of the stories, put into the group; a story without it is left
    // out after the check text says so (asked when mb_Warning_Each_Member is
    // on). Answers the number of members changed.
    long assign_by_name(const std::vector<CKT_Floor*>& floors, const CString& name, const CString& group, int reverse,
                        UndoStep& step);
    // Takes a step back: every member to its former group and direction,
    // every union the step made deleted.
    static void undo(UndoStep& step);
    // The changed members of the steps get their own look back.
    static void commit(std::vector<UndoStep>& steps);

    MemberKind kind() const { return me_Kind; }

private:
    CKT_Member_Line* find_member(CKT_Floor& floor, const CString& name) const;
    void record(CKT_Member_Line* member, UndoStep& step) const;
    void apply(CKT_Member_Line* member, CKT_Group* group, int reverse);
    void write_warnings();
    MemberKind me_Kind;
};

// ---- automatic numbering ---------------------------------------------------------------------------

// The stories of the floor groups whose flag is set, in list order (a
// story in two selected groups comes twice). flags: one per group; without
// them the groups' own selection flags (get_setting).
std::vector<CKT_Floor*> selected_floors(const std::vector<CVORN_FloorGroup>& groups,
                                        const std::vector<int>* flags = nullptr);

// The automatic beam numbering of the stories: continuous beams by method
// (0 none, 1 by geometry, 2 "PMEMBER", 3 "GROUP DEFINITION"), then the
// ungrouped beams of each story sorted into X and Y groups. Answers the
// report text (as written to tmp-beam-grouping.txt).
struct BeamNumberingRun {
    struct Floor {
        CKT_Floor* floor = nullptr;
        std::vector<CKT_Beam*> x, y;
        long groups_x = 0, groups_y = 0;
    };
    std::vector<Floor> floors;
    long beams = 0;
    long new_groups = 0;
    CString report;
};
BeamNumberingRun number_beams(CKT_Model& building, const std::vector<CKT_Floor*>& floors, long method);
// The continuous beams of the stories by the union method.
void make_beam_unions(CKT_Model& building, const std::vector<CKT_Floor*>& floors, long method);

// The automatic column numbering: column unions by method, the standard
// floor first, names carried along the column lines. Answers the report;
// columns counts the columns numbered (0: nothing to number).
struct ColumnNumberingRun {
    struct Floor {
        CKT_Floor* floor = nullptr;
        long columns = 0;
        long groups = 0;
    };
    std::vector<Floor> floors;
    long columns = 0;
    long new_groups = 0;
    CString report;
    // The columns a line's number was not carried to (the group of that
    // name on their story, or on another story of their column floor group,
    // holds columns of another shape), with that name and that story: each
    // was numbered on its own story.
    struct NotCarried {
        CKT_Floor* floor = nullptr;
        CKT_Column* column = nullptr;
        CString name;
        CKT_Floor* apart = nullptr;
    };
    std::vector<NotCarried> not_carried;
};
// The column floor groups of a model whose stories were never put in any
// (every story's id unset): neighbouring stories share a group while their
// columns are alike (as many, each with a column of its name on the other
// of the same kind and shape), since a floor group's drawing is laid from
// its first story and finds the columns of the others by name. Answers the
// names of the groups made, empty when the stories had groups already.
CString set_column_floor_groups(CKT_Model& building);
ColumnNumberingRun number_columns(CKT_Model& building, const std::vector<CKT_Floor*>& floors, CKT_Floor* standard,
                                  long method);
void make_column_unions(CKT_Model& building, const std::vector<CKT_Floor*>& floors, long method);

// The text of the record named name in the building's "Else" list; false
// when there is none.
bool else_text(CKT_Model& building, const char* name, CString& out);

}  // namespace vorn::numbering
