#pragma once
// A joint of the analysis model: a named point of the building where members
// meet. It records the column above, the column below, the girder running
// through the point, the beams whose I end lies there and the beams whose J
// end lies there, and answers its neighbours to the rest of the model. The
// building owns its joints ("Joints") and purges those left without members.
//
// Links. Each of the three links is a reference record (CRecordP) owned by
// the joint and registered as its field: the column above is named
// "上柱<column>", the one below "下柱<column>", the girder "大梁<beam>". The
// I-end and J-end beams are two lists of reference records, "I端梁串" and
// "J端梁串". A column becomes the upper column of its I-end joint and the
// lower column of its J-end joint; beams add themselves to the lists of
// their end joints. When a linked member goes (record_notify1 code 1) its
// link or list entry goes with it.
//
// Stored form (after the point part): the column-up, column-down and girder
// link records as objects (null for a missing link), then the I-end and the
// J-end list.
#include <map>
#include <vector>

#include "CKT_Brep.h"
#include "std_unique_ptr.h"

#include "CKT_Point3d.h"
#include "CRecordP.h"
#include "CRecords.h"

class CKT_Beam;
class CKT_Column;
class CKT_Beam_RC;
class CDuctile_Beam;
class CDuctile_CEnd;
class CVORN_Ctl_Ductile;
class CKT_Curve;
class CKT_Floor;
class CKT_Frame;
class CKT_Member_Line;

class CKT_Joint : public CKT_Point3d {
    DECLARE_SERIAL(CKT_Joint)

public:
    CKT_Joint();
    explicit CKT_Joint(const MKT_Vector3d& point);
    // Tells itself that it goes (record_notify1(1, this)) before its links
    // and lists are freed.
    ~CKT_Joint() override;
    CKT_Joint(const CKT_Joint&) = delete;
    CKT_Joint& operator=(const CKT_Joint&) = delete;

    // ---- links -----------------------------------------------------------------
    // A girder is taken once: with a girder already linked the call answers
    // 0 (and reports "NGS:重複" when the new one is another beam); otherwise
    // the link is made: 1. A null beam is refused: 0.
    int set_girder(CKT_Beam* beam);
    // A new link replaces the current one: 1. A null column clears the link.
    int set_column_up(CKT_Column* column);
    int set_column_down(CKT_Column* column);
    // Appends a reference to the beam to the I-end or J-end list: 1; 0 for a
    // null beam.
    int add_beam_by_IEndPt(CKT_Beam* beam);
    int add_beam_by_JEndPt(CKT_Beam* beam);

    CKT_Beam* get_girder() const;
    CKT_Column* get_column_up() const;
    CKT_Column* get_column_down() const;
    // which != 0: the column above; 0: the column below.
    CKT_Column* get_column_IJ(long which) const;
    CRecords<CRecordP*>& get_beams_IEnd() { return mo_Beams_IEnd; }
    CRecords<CRecordP*>& get_beams_JEnd() { return mo_Beams_JEnd; }

    // ---- neighbours ------------------------------------------------------------
    // Appends the beams of the I-end list (which 0) or of the J-end list
    // (which 1); other values append nothing.
    void get_beams_IJ1(long which, std::vector<CKT_Beam*>& out) const;
    // Appends the I-end beams, then the J-end beams, then sorts the whole
    // vector and drops repeats (pointer order, no meaning).
    void get_beams_IJ(std::vector<CKT_Beam*>& out) const;
    // The beams at the joint that lie in the frame's floor frame of the
    // joint's story, left and right of the joint along the frame (by the
    // frame x of each beam's midpoint; a later beam replaces an earlier one
    // on its side). Both null when the joint has no story or the frame no
    // floor frame there.
    void get_beams_LR(CKT_Frame& frame, CKT_Beam*& left, CKT_Beam*& right);
    // The beams at the joint seen in the frame: those whose far end lies on
    // the frame plane are right or left of the joint (by frame x); of those
    // leaving the plane, up is the one closest to perpendicular on the side
    // the plan angle from the frame axis U is below π, down the one closest
    // on the other side.
    void get_beams_RULD(CKT_Frame& frame, CKT_Beam*& right, CKT_Beam*& up, CKT_Beam*& left, CKT_Beam*& down);
    // The frames of the lower column (else of the upper one), ordered
    // counter-clockwise by the direction of their axis U from global x,
    // turned by 30 degrees; of frames of one direction the last is kept.
    void get_frames(std::vector<CKT_Frame*>& out);
    // The outlines (2-D curves) of the RC columns below and the RC beams at
    // this joint and at every joint of the building closer than 150 to it,
    // members in exclude left out; out is sorted and cleared of repeats
    // (also of what it held before).
    void get_curves_2d(const std::vector<CKT_Member_Line*>& exclude, std::vector<CKT_Curve*>& out);
    // The same curves appended to out as the cluster's members give them,
    // neither sorted nor cleared of repeats: for a caller whose answer
    // depends on neither (cutting outlines at the nearest crossing).
    void add_curves_2d(const std::vector<CKT_Member_Line*>& exclude, std::vector<CKT_Curve*>& out);
    // This joint and the building's joints closer than 150 to it (in the
    // building's list order): the cluster whose outlines get_curves_2d takes.
    void get_cluster(std::vector<CKT_Joint*>& out);
    // The story of the joint: that of the first beam of the I-end list, else
    // of the J-end list, else of the girder, else of the lower column; with
    // only an upper column, the story before that column's story in the
    // building's list. None: reported ("NGS"), null.
    CKT_Floor* get_floor();
    // The 3-D distance between the two joint points.
    double distance(const CKT_Joint* other) const;

    // ---- solid (CKT_Joint_model.cpp) ----------------------------------------------
    // Appends one piece per member at the joint, cut from the member's solid:
    // the top of the column below, the foot of the column above, the girder
    // about the joint and the ends of the beams that start or end here (the
    // sweep lengths below). The caller owns the pieces.
    void create_all_parts(std::vector<CKT_Brep*>& parts);
    // The joint's solid: its pieces merged into one; none without pieces.
    // It is built on demand and not stored with the model.
    void create_model();
    CKT_Brep* get_model() const { return mp_Model.get(); }

    // 1 when no link is set and both lists are empty.
    int is_empty() override;
    // The same test without the girder link.
    int is_empty_but_girder();

    // ---- class-wide -------------------------------------------------------------
    // How far the joint's solid reaches along beams, up the upper column and
    // down the lower column, in model length units.
    static double get_SweepLength_Beam() { return mdSweepLength_Beam; }
    static void set_SweepLength_Beam(double length) { mdSweepLength_Beam = length; }
    static double get_SweepLength_Column_Up() { return mdSweepLength_Column_Up; }
    static void set_SweepLength_Column_Up(double length) { mdSweepLength_Column_Up = length; }
    static double get_SweepLength_Column_Down() { return mdSweepLength_Column_Down; }
    static void set_SweepLength_Column_Down(double length) { mdSweepLength_Column_Down = length; }
    static double mdSweepLength_Beam;
    static double mdSweepLength_Column_Up;
    static double mdSweepLength_Column_Down;

    // ---- record behaviour -------------------------------------------------------
    void Serialize(CArchive& ar) override;
    // Always 1 (see the source).
    int is_visible() override;
    // The joint switch of the active display options for that child (upper
    // column, lower column, girder, I-end list, J-end list); any other child
    // 0. Without structure display options the record base decides.
    int is_visible_MyChild(CRecord* child) override;
    // "<name>, <father's field count>-<own field id>\n", then the point text.
    void list_2_string(CString& out) override;
    // Reports "NGS" (joints are not meant to be copied), copies the point
    // part and links the same members as other, through link records of its
    // own.
    void copy(CRecord* other) override;
    // "ReleasePtr" for a member the joint refers to drops those references;
    // for anything else it is reported ("NGS"). 1; other texts 0.
    long record_notify(const char* what, void* p = nullptr, void* q = nullptr,
                       CVORN_MenuItem* item = nullptr) override;
    // Code 1 (r goes away): r == this tells every reference record below the
    // joint; otherwise every link and list entry pointing at r is deleted,
    // so none is left pointing at a record that is gone. Answers 1 when
    // something was dropped.
    long record_notify1(long code, CRecord* r) override;
    // With the active display options: the point and its name when
    // "joint.point" is on.
    void disp_ele() override;
    // Title "Joint:<name>, <count>-<id>(x, y, z)", then the standard items;
    // answers the field id.
    long Menuitem_append(CRBD_Manager* manager, std::vector<CVORN_MenuItem>& items) override;
    // "x" does nothing; the rest goes to the point.
    long Menuitem_execute(CVORN_MenuItem& item, std::vector<CRecord*>& selected) override;

    // ---- time history ----
    // The joint's displacements of the time-history run shown: UX, UY of
    // each displayed step (cm), filled by the building's joint preparation,
    // emptied by its clear. Not stored.
    std::vector<float>& TimeHistory_get_displacements() { return mo_TimeHistory_Displacements; }

private:
    std::vector<float> mo_TimeHistory_Displacements;

    enum LinkKind { LINK_UP, LINK_DOWN, LINK_GIRDER };

    void init_fields();
    // Replaces the link of that kind by a new link record to target (none
    // when target is null).
    void set_link(LinkKind kind, CRecord* target);
    // Deletes the link record of that kind, if any.
    void drop_link(LinkKind kind);
    // Makes record the link of that kind: father, visibility by father,
    // tree-node type, field.
    void install_link(LinkKind kind, CRecordP* link);
    CRecordP*& link_slot(LinkKind kind);
    // Deletes every link and list entry pointing at r: 1 when there was one.
    int drop_references(CRecord* r);
    CRecord* link_target(LinkKind kind) const;
    int add_beam(CRecords<CRecordP*>& list, CKT_Beam* beam);

    std::unique_ptr<CKT_Brep> mp_Model;
    CRecordP* mp_Column_Up = nullptr;
    CRecordP* mp_Column_Down = nullptr;
    CRecordP* mp_Girder = nullptr;
    CRecords<CRecordP*> mo_Beams_IEnd;
    CRecords<CRecordP*> mo_Beams_JEnd;

public:
    // ---- column ductility ----
    // The beams of a column end at this joint (as the column's
    // inq_beams_connected gives them) sorted by plan direction into the end
    // record's X and Y joints and their sides, with each beam's seismic M3
    // at the joint (seismic: the X and Y basic loads of the first force
    // file) and its probable moments from beamData; then the sums and δ of
    // both directions. Method 0 takes RC girders only, method 1 every RC
    // beam.
    void Ductile_calculate(std::vector<CKT_Beam*>& beams, CDuctile_CEnd& end, CVORN_Ctl_Ductile& ctl, long* seismic,
                           std::map<CKT_Beam_RC*, CDuctile_Beam*>& beamData);
};
