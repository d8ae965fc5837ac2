#pragma once
// A column group: the RC columns (and braces) of one story that carry the
// same column mark and are designed and drawn with one rebar layout. Its
// members are the records of the forward list; the group keeps the
// enveloped column rebar of its members (owned; null until the first
// update_by_members).
//
// Text model file, COLUMN GROUP section: one row per group, a tab and the
// group's name, then a tab and the name of each member.
//
// Stored form (after the group part): the group rebar as an object (null
// allowed).
#include <vector>

#include "CKT_Group.h"
#include "CString.h"

class CKT_Column;
class CKT_Floor;
class CKT_Group_ColumnCtl;
class CKT_Member_Line;
class CMemRebar_Column;
class CVORN_Ctl_CStdioFile;

class CKT_Group_Column : public CKT_Group {
    DECLARE_SERIAL(CKT_Group_Column)

public:
    CKT_Group_Column() = default;
    // Tells the pointer records that the group goes, then deletes the group
    // rebar it owns.
    ~CKT_Group_Column() override;
    // The group part and the group rebar. The copy refers to the source's
    // rebar without owning it, so it is deleted once, by the source; the
    // copy's next update_by_members gives it a rebar of its own.
    CKT_Group_Column& operator=(const CKT_Group_Column& other);
    // The group rebar and its ready flag as other holds them (a spare
    // group that keeps them across a design run): a rebar other owns is
    // copied (into the group's own record when it has one of that class), a
    // shared one is shared again.
    void copy_rebar_state(const CKT_Group_Column& other);

    // ---- members --------------------------------------------------------------
    // Appends a pointer record for m to the forward list: 1.
    int push_member(CKT_Member_Line* m);
    // Deletes m's pointer record: 1; 0 when m is not in the group.
    int remove_member(CKT_Member_Line* m);
    // The line members of the group, in list order.
    void get_members(std::vector<CKT_Member_Line*>& out);
    CMemRebar_Column* get_rebar() const { return mp_Rebar; }

    // ---- grouping and design ----------------------------------------------------
    // Whether column c joins the group: only RC columns; an empty group takes
    // any; otherwise c must match the first member within the settings'
    // steps: section, rotation (rectangles that are not square), main bar
    // area and both shear bar values of the analysis program's extremes.
    // A column that joins gets set_group(this, 0): 1; else 0.
    int try_add_one(CKT_Group_ColumnCtl* ctl, CKT_Column* c);
    // Whether two RC columns have one shape: their sections equal within
    // the section step, and an oblong section turned alike within the angle
    // step (the geometry half of try_add_one).
    static bool shaped_alike(const CKT_Group_ColumnCtl& ctl, CKT_Column& a, CKT_Column& b);
    // When a member is in changed: makes the group rebar for the first
    // member's section (rectangle or circle), envelopes into it the required
    // steel of every member that has column rebar (the RC columns and RC
    // braces) and lays it out in bars that hold every designed member's: the
    // largest main bar with the most bars along each edge, in each zone the
    // largest hoop at the closest spacing with the most legs: 1, ready set.
    // A member whose design failed adds no bars. When no member has bars the
    // group is named in report ("<who_am_I>: NG 群組無構材設計配筋...\n") and
    // its first member goes into failed (still 1). A group without members
    // drops its rebar and ready: 0. A first member of another section shape
    // is shown ("NG:column shape...") and goes into failed: 0.
    int update_by_members(std::vector<CKT_Member_Line*>& changed, std::vector<CKT_Member_Line*>& failed,
                          CString& report);

    // ---- text model file -------------------------------------------------------------
    // The group's row: "\t<name>", then "\t<member>" per forward member, then
    // a line feed.
    void write_talm(CStdioFile& file, int mode) override;
    // Reads one row: names the group and puts the story's columns (else
    // braces) of those names into it; unknown names are skipped. 1.
    int read_talm(CVORN_Ctl_CStdioFile& file, CKT_Floor* story);
    using CKT_Structure::read_talm;
    // One row: the first field is the group's name, the others the member
    // names. A missing row or a row without fields throws
    // "CKT_Group_Column::read_talm_  too few items: ".
    static void read_talm_(CVORN_Ctl_CStdioFile& file, CString& name, std::vector<CString>& members);

    // ---- overrides ---------------------------------------------------------------------
    // The names of the line members, each through format, joined by sep.
    CString get_members_name(const char* sep, const char* format) override;
    // "<story> <name>(<members>)"; "FL=?" for the story of an empty group.
    CString who_am_I() override;
    long update() override;
    // "System_PreDestory": every column member lets go of the group and
    // rebuilds its display name: 1. "ReleasePtr": deletes the pointer record
    // of p when there is one: 1. Anything else: 0.
    long record_notify(const char* what, void* p = nullptr, void* q = nullptr, CVORN_MenuItem* item = nullptr) override;
    // "群組[n] = name" ("群組[?]  = name" for a negative index), the compare
    // state, the column members, an empty line.
    void print_out(CStdioFile& file, long index) override;
    void Serialize(CArchive& ar) override;

private:
    // Deletes the group rebar when the group owns it, and forgets it.
    void drop_rebar();

    CMemRebar_Column* mp_Rebar = nullptr;
    // Set on a copy made by assignment: the rebar belongs to the source.
    int mb_RebarShared = 0;
};
