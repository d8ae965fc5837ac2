#pragma once
// The cut of one frame line (CKT_Frame) by one story (CKT_Floor). A frame
// line owns one floor frame per story it crosses, in its list "Floors".
//
// The floor frame lists the story's columns ("柱"), beams ("梁"), braces
// ("斜") and walls ("牆") that lie in the frame's plane, through reference
// records (CRecordP): the members belong to their story. Columns and beams
// are kept in frame order (by the frame x of their midpoints). Beams,
// columns and walls point back to the floor frame (their set_pointer);
// braces do not. A beam or wall lies in one floor frame: taken into another
// it leaves the first. A member that goes away leaves its floor frames
// first; a floor frame that is emptied or goes away releases the back
// pointers of the members it still lists.
//
// It also carries the frame joints of the story (CVORN_Frame_Joint, filled
// by the story-shear and joint-shear checks), the nesting data that places
// the frame's beam drawings on sheets (not stored), and the extent of those
// drawings.
//
// Stored form (after the record part): the column, beam, brace and wall
// lists; the story as a pointer id; the joints (int32 count, then each
// joint); the extent minimum and maximum (three doubles each).
//
// Text model file (frame section), five lines per floor frame:
//   3F  // floor
//      2 C1 C2  // column
//      1 B1  // beam
//      0  // brace
//      0  // wall
// the comment tails only when asked for. A name that holds a blank, a comma
// or a tab is written in double quotes, so it reads back as one field.
#include <map>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "CKT_Nesting_Span.h"
#include "CKT_Structure.h"
#include "CRecordP.h"
#include "CRecords.h"
#include "CVORN_Frame_Joint.h"
#include "MKT_Vector3d.h"

class CKT_Beam;
class CKT_Beam_RC;
class CKT_Column;
class CKT_DrawBeams;
class CKT_DrawCtl_Beam;
class CKT_Floor;
class CKT_Frame;
class CKT_Member;
class CKT_Model;
class CVORN_Ctl_CStdioFile;
class CVORN_Version;

class CKT_FloorFrame : public CKT_Structure {
    DECLARE_SERIAL(CKT_FloorFrame)

public:
    // A beam-name rank or number that no name reached.
    static constexpr long RANK_NONE = 2147483647;

    CKT_FloorFrame();
    // Releases the members' back pointers (empty()).
    ~CKT_FloorFrame() override;
    CKT_FloorFrame(const CKT_FloorFrame&) = delete;
    // The record part, new reference records to the same members, the
    // story, the nesting spans, both extents and the joints. The members
    // keep pointing to the floor frames that took them in: the copy never
    // touches them, so it may outlive them.
    CKT_FloorFrame& operator=(const CKT_FloorFrame& other);

    // ---- lists ------------------------------------------------------------------
    CRecords<CRecordP*>& get_ColumnPs() { return mo_ColumnPs; }
    CRecords<CRecordP*>& get_BeamPs() { return mo_BeamPs; }
    CRecords<CRecordP*>& get_BracePs() { return mo_BracePs; }
    CRecords<CRecordP*>& get_WallPs() { return mo_WallPs; }
    std::vector<CVORN_Frame_Joint>& get_joints() { return mo_Joints; }
    CKT_Floor* get_mpFloor() const { return mp_Floor; }
    void set_mpFloor(CKT_Floor* story) { mp_Floor = story; }

    // ---- members ------------------------------------------------------------------
    // Appends a member at the end of its list (tested in this order: beam,
    // column, brace, wall); beams, columns and walls get this floor frame as
    // theirs. Null, other records and members listed already are ignored.
    // Always 0.
    int add_record(CRecord* record) override;
    // Inserts a member in frame order: a beam or column before the first
    // listed one whose midpoint lies strictly further along the frame (equal
    // x goes after), then links it back; a brace at the end; a wall at the
    // end unless a wall of its name is listed. 1 when inserted; 0 when the
    // member is listed already or of another kind.
    int ins_record(CKT_Frame& frame, CRecord* member);
    // Takes the column's reference out (deleted) and the column's pointer to
    // this floor frame away: 1; 0 when the column is not listed.
    int rem_column(CKT_Column* column);
    // The same for any member kind (braces have no pointer to take away).
    int rem_member(CRecord* member);
    // Reverses the order of the beam list (a frame line turned round).
    void reverse_beams();

    // ---- text model file ------------------------------------------------------------
    // Reads the five lines (four before version 1.4.0.0, which has no wall
    // line). The story must be in the building ("no such floor=%s" thrown
    // otherwise); a count that does not match its line throws "柱數不符: %s",
    // "梁數不符: %s", "斜撐數不符: %s" or "wall數不符: %s" with the story
    // name. Names the story lacks add nothing; a story without columns and
    // beams takes no members. 1.
    int read_talm(CVORN_Ctl_CStdioFile& file, CKT_Model* building);
    // Writes the five lines, with comment tails when comments is non-zero.
    void write_talm(CVORN_Ctl_CStdioFile& file, int comments);
    using CKT_Structure::read_talm;
    using CKT_Structure::write_talm;

    // read_talm in three steps, so that the frame section's names are all
    // looked up before the records are made in file order.
    // The five lines as read: the story and, when the story takes members,
    // each line's fields (its count first) and what the names find in the
    // story's column, beam, brace and wall lists (null where none is found).
    struct TalmLines {
        CKT_Floor* story = nullptr;
        CString name;
        bool take = false;
        std::vector<CString> fields[4];
        std::vector<CRecord*> found[4];
        // What take_talm_lines hands to add_record, in order (settle_talm_members).
        std::vector<CRecord*> members;
        bool settled = false;
    };
    // Reads and checks the lines, throwing what read_talm throws; looks no
    // member up.
    static void read_talm_lines(CVORN_Ctl_CStdioFile& file, CKT_Model* building, TalmLines& lines);
    // The number of lines read_talm_lines reads from a file of that version
    // (the story's, then one per member kind the version has).
    static size_t talm_line_count(const CVORN_Version& file_version);
    // The same from the lines as peeked (count of them, talm_line_count of
    // the file's version, each
    // without its comment and trimmed), split by separators: false where
    // read_talm_lines would throw (one grammar for both: see
    // talm_line_source.h). Only reads the model.
    static bool parse_talm_lines(const std::string_view* text, size_t count, CKT_Model* building,
                                 const char* separators, TalmLines& lines);
    // Looks the names up in the story's lists. Only reads the model.
    static void find_talm_members(TalmLines& lines);
    // The members the lines bring, in line order: what each name found, or
    // for a beam or column name found in no list the continuous beam or
    // stacked column that holds it (on the calling thread: see
    // union_member_index.h); names that bring nothing are left out. The
    // fields and finds are let go of then (settle once).
    static void settle_talm_members(TalmLines& lines);
    // settle_talm_members where it needs no union (every beam and column
    // name found). Whether the lines are settled.
    static bool settle_talm_members_found(TalmLines& lines);
    // parse_talm_lines, find_talm_members and settle_talm_members_found at
    // once over the peeked lines, the names looked up as the lines hold them
    // (no copy of a name made): true when the lines are so read and settled.
    // false, the lines left as they were, where a line holds a quote or a
    // NUL, does not fit, or a beam or column name finds nothing in its list
    // (a union's member): the three steps then take the lines. Only reads
    // the model.
    static bool settle_talm_views(const std::string_view* text, size_t count, CKT_Model* building,
                                  const char* separators, TalmLines& lines);
    // Takes the story and the settled members (add_record, in order).
    void take_talm_lines(const TalmLines& lines);

    // ---- a floor frame the text model file gives again ---------------------------------
    // The list add_record puts the record in: 0 columns, 1 beams, 2 braces,
    // 3 walls; -1 for a record it ignores (null too).
    static int list_of(CRecord* record);
    // Whether this floor frame holds exactly what fresh (a new floor frame)
    // would hold after taking the settled lines, apart from what
    // keep_as_taken resets: the same members in the same lists and order,
    // every reference made by taking (none by copying) with the attribute,
    // name and children of reference (a new reference), the lists' and its
    // own attribute and children those of fresh. The columns listed are
    // appended to columns, the beams and walls to linked (the caller checks
    // that they point back here).
    bool holds_talm_lines(const TalmLines& lines, const CKT_FloorFrame& fresh, const CRecordP& reference,
                          std::vector<CKT_Column*>& columns, std::vector<CKT_Member*>& linked);
    // For a floor frame that holds_talm_lines: brings the record parts of
    // itself, its lists and its references to those of fresh and reference,
    // takes the name and story of the lines, and drops the joints, nesting
    // spans and extents, as a new floor frame that took the lines would be.
    void keep_as_taken(const TalmLines& lines, const CKT_FloorFrame& fresh, const CRecordP& reference);

    // ---- story shear ------------------------------------------------------------------
    // Σ |Vp| of the joints' lower columns in the frame, times cos θ of the
    // frame's story-shear angle: kgf. 0 without joints or outside a frame.
    double UShear_inq_shear();
    // Clears both lists, then per joint its lower column and |Vp| at its I
    // end (no angle factor).
    void UShear_inq_shears_IEnd(std::vector<CKT_Column*>& columns, std::vector<double>& shears);

    // ---- beam drawings -------------------------------------------------------------------
    // One continuous-beam drawing per run of connected RC beams, in list
    // order, appended to out (the caller owns them). Always 0.
    long create_DrawBeams(std::vector<CKT_DrawBeams*>& out);
    // Mode 1 empties the nesting spans. Mode 0 makes one span per RC beam
    // with its drawing mark set, in list order, and sets the extents from
    // their boxes (±1.7976931348623157e308 when there is none).
    void prepare_nesting_data(long mode, double scale);
    std::vector<CKT_Nesting_Span>& get_nesting_spans() { return mo_Nesting_Spans; }
    const MKT_Vector3d& get_extent_min() const { return mo_Extent_Min; }
    const MKT_Vector3d& get_extent_max() const { return mo_Extent_Max; }
    // From the first free span to the last span: 1; 0 (both -1) when no
    // span is free.
    int get_range_possible(long& first, long& last);
    // The first engaged span and the last engaged span at or after it: 1; 0
    // when none is engaged.
    int get_range_engaged(long& first, long& last);
    // The box minimum x of span i; an i outside the spans is reported, 0.
    double get_x_min(long i);
    // Whether the run of this floor frame and the other's can be drawn as
    // one: same story, both with beams, this frame's first beam (its last
    // when e1 is non-zero) and the other's first (last when e2 is non-zero)
    // meet at this beam's end e1 (0 end i, 1 end j) and the other's end e2,
    // and their angles in the map are parallel. A beam missing from the map
    // counts as angle 0.
    int can_merge(long e1, long e2, CKT_FloorFrame* other, std::map<CKT_Beam*, double>& angles);
    // Less-than orderings: of floor frames by the beam-name rank of their
    // frames on a's story, and of beam runs by their own rank, number and
    // name.
    static int compare_by_beam_GroupName(CKT_FloorFrame* a, CKT_FloorFrame* b);
    static int compare_by_beam_GroupName2(std::vector<CKT_Beam_RC*>& r1, std::vector<CKT_Beam_RC*>& r2);
    // Lowers rank (and number) to the best rank of the beams' names under
    // the controller's settings: the names are the group names (flag 0) or
    // the beams' own names (flag 1); a name is split into its prefix and
    // number and ranks by the position of its prefix in the controller's
    // list (a prefix of several characters that is not listed is looked up
    // once more by its first character); the best is the smallest position,
    // and the smallest number among the names of that position: rank and
    // number always come from names of one prefix. tokens (when given) gets the ranking name split into
    // letter and digit runs. A null controller ranks nothing.
    static void rank_beam_names(const std::vector<CKT_Beam*>& beams, long flag, CKT_DrawCtl_Beam* ctl, long& rank,
                                long& number, std::vector<CString>* tokens);
    // The beam drawing controller of the building the floor frame belongs
    // to; null outside a building.
    CKT_DrawCtl_Beam* get_DrawCtl_Beam();

    // ---- view ---------------------------------------------------------------------------
    // Writes the story's name with the frame's label at the first beam's
    // left end joint (end i when its frame direction flag is set, else end
    // j), or without beams at the first column's top joint; draws nothing
    // without either. The label is drawn by draw when given, else as a
    // record.
    void disp_floor_name(void (*draw)(void*));
    void disp_ele() override;

    // ---- record behaviour ---------------------------------------------------------------
    // 1 when all four lists are empty.
    int is_empty() override;
    // The four lists are shown; nothing else.
    int is_visible_MyChild(CRecord* child) override;
    // Empties the four lists (releasing the members' back pointers) and
    // forgets the story; joints and nesting data stay.
    void empty() override;
    // The members of its frame joints and its story, when they went.
    long release_links(const gone_records& gone) override;
    // "System_PreDestory" (any case): empty(), 1; anything else 0.
    long record_notify(const char* what, void* p = nullptr, void* q = nullptr,
                       CVORN_MenuItem* item = nullptr) override;
    // "CKT_FloorFrame...." does nothing (0); every other item goes to the
    // record base.
    long Menuitem_execute(CVORN_MenuItem& item, std::vector<CRecord*>& selected) override;
    // The floor frame's name and its standard items (CKT_Floor_menu.cpp).
    long Menuitem_append(CRBD_Manager* manager, std::vector<CVORN_MenuItem>& items) override;
    void Serialize(CArchive& ar) override;

protected:
    // The plastic shear Vp of a column in this floor frame of the frame
    // line, and at its I end (kgf, signed as computed). The columns do not
    // answer them yet: reported, 0.
    virtual double inq_column_vp(CKT_Column* column, CKT_Frame* frame);
    virtual double inq_column_vp_IEnd(CKT_Column* column, CKT_Frame* frame);

private:
    void init_list(CRecords<CRecordP*>& list, const char* name);
    // Takes the member's pointer to this floor frame away.
    void release_pointer(CRecord* member);
    void leave_other(CRecord* member, CKT_FloorFrame* old);
    // Deletes every reference of the list, last first; with_pointer also
    // takes each member's pointer to this floor frame away.
    void release_list(CRecords<CRecordP*>& list, int with_pointer);
    void copy_list(CRecords<CRecordP*>& to, CRecords<CRecordP*>& from);
    // The ancestor frame line, or null.
    CKT_Frame* get_frame();

    CRecords<CRecordP*> mo_ColumnPs;
    CRecords<CRecordP*> mo_BeamPs;
    CRecords<CRecordP*> mo_BracePs;
    CRecords<CRecordP*> mo_WallPs;
    CKT_Floor* mp_Floor = nullptr;
    std::vector<CKT_Nesting_Span> mo_Nesting_Spans;
    MKT_Vector3d mo_Extent_Min;
    MKT_Vector3d mo_Extent_Max;
    std::vector<CVORN_Frame_Joint> mo_Joints;
    // The references made by assignment: their members do not point here.
    std::unordered_set<CRecordP*> mo_Unlinked;
};

// Appends to out the records that the references of list point to, in list
// order, each that is a T (null targets and other kinds are passed over);
// answers how many were appended.
template <class T>
long collect_records_P(CRecords<CRecordP*>& list, std::vector<T*>& out) {
    long count = 0;
    for (CRecordP* p : list.get_list()) {
        T* item = p ? dynamic_cast<T*>(p->get_obj()) : nullptr;
        if (!item) continue;
        out.push_back(item);
        ++count;
    }
    return count;
}
