#pragma once
// A continuous beam: a chain of RC beams of one story designed, drawn and
// given forces and analysis rebar as one beam. The union stands in its
// story's beam list in place of its members and holds them in a child
// collection "成員" in chain order, from the union's I end to its J end.
// While a beam belongs to a union it is in that collection only: not in the
// story's beam list, not in a floor frame.
//
// Everything that makes a beam a beam is derived from the members by
// update(): the end joints, section, spine, plan outlines, supports,
// lengths, stations, forces and analysis rebar. A member runs forward (+1)
// when its I end comes first along the chain, backwards (-1) otherwise
// (inq_directions; never stored).
//
// Station rule: the union's stations are the members' stations end to end.
// Member m with stations s_0..s_(n-1), c-c length L and offset O (the c-c
// lengths of the members before it) gives O + s_j when it runs forward and
// O + (L - s_(n-1-j)) when it runs backwards; what a member holds per
// station follows its station.
//
// Taking the union apart (empty(), the destructor) gives the members back to
// the story and to the union's floor frame; the members are never deleted
// with the union.
//
// Stored form: the RC beam part, then the member collection (int32 count,
// each member as an object).
#include <vector>

#include "CKT_Beam_RC.h"
#include "CRecords.h"

class CKT_Floor;
class CKT_Group;

class CKT_Beam_RC_Union : public CKT_Beam_RC {
    DECLARE_SERIAL(CKT_Beam_RC_Union)

public:
    CKT_Beam_RC_Union();
    ~CKT_Beam_RC_Union() override;

    CRecords<CKT_Beam_RC*>& get_members() { return mo_Members; }
    // Moves two or more beams of a story (chain order) into the union and
    // names it after them ("B1-B2-B3"). Fewer than two: "NGS", nothing
    // changes. A beam that is no RC beam is reported and left where it is.
    void set_beams(std::vector<CKT_Beam*>& beams);
    // 1 when the beam is a member.
    int contain(CKT_Beam* beam);
    // A drawn span is linked as for any RC beam; an RC beam joins the
    // members; anything else is ignored. 1.
    int add_record(CRecord* record) override;
    // Gives the members back to the story, then empties the beam.
    void empty() override;
    // Directions, end joints, section, spine, outlines, lengths, supports,
    // cut outlines; then the members' rebar and the design again when the
    // union has a design method, and the solid. 1.
    long update() override;

    // One direction per member (+1 forward, -1 backwards); entries added by
    // the resize are +1. Fewer than two members: "NGS".
    void inq_directions(std::vector<long>& dirs);
    // The chain's start and end joints; null for an empty union.
    void get_ends_LR(CKT_Joint*& left, CKT_Joint*& right) override;
    using CKT_Beam::get_ends_LR;
    // Appends the chain's joints: the start joint, then each member's far
    // joint (n + 1 for n members).
    void get_joints(std::vector<CKT_Joint*>& out) override;
    using CKT_Beam::get_joints;
    CKT_Beam* get_beam_L() override;
    CKT_Beam* get_beam_R() override;
    // Columns under both chain ends (on the bottom story: over both).
    int is_girder() override;
    // The end supports of the end members, in chain order.
    void cal_supports() override;
    // The sum of the members' c-c lengths, kept as the union's.
    double cal_C2C_length();
    // End to end less half the support (or transverse beam) width at each
    // end, kept as the union's net length.
    double cal_net_length();
    // A polyline through the chain's end points.
    void create_member_spine_curve() override;
    // The spine offset by half the section width to either side.
    void create_curves_2D() override;
    // Cuts or extends the two outlines at the members framing into the
    // chain's two ends.
    void trim_curves_2D() override;

    // The members' stations and forces of every force file joined by the
    // station rule: 1; 0 (union without forces, reported) when the joined
    // stations cannot be zoned or a member has no complete forces.
    int force_union_members();
    // The members' stations and analysis rebar joined by the station rule,
    // then gathered into the union's sections: 1; 0 without stations or when
    // the stations cannot be zoned.
    int rebar_union_members();
    // The members' stations and analysis rebar joined into the union's by
    // the station rule: 1; 0 when the joined stations cannot be zoned.
    int join_member_rebars();
    // Removes from beams every member of a union listed there and every beam
    // that belongs to a union of its story, keeping the order of the rest;
    // appends them to excluded when given. Answers how many were removed.
    static long exclude_member(std::vector<CKT_Beam_RC*>& beams, std::vector<CKT_Beam_RC*>* excluded);
    // The single beams of a story as the analysis program knows them: the
    // beam list with each continuous beam replaced by its members.
    static void single_beams(CKT_Floor& story, std::vector<CKT_Beam*>& out);
    // The member of that name of a continuous beam of the story; null when
    // none.
    static CKT_Beam_RC* search_member(CKT_Floor& story, const CString& name);

    // The members' names joined by "-", then the beam's display name.
    void update_DisplayName() override;
    // The members leave their groups; the union joins the group.
    void set_group(CKT_Group* group, int direction) override;
    // The member collection: the "sub-spans of connected beams" switch.
    int is_visible_MyChild(CRecord* child) override;
    ENUM_SOURCE inq_source() override { return SOURCE_UNION; }

    // ---- forces and analysis rebar (CKT_Beam_RC_Union_readers.cpp) ----------
    // 1 for ETABS 9 and 2013; else 1 when a member has a rebar block.
    int can_read_rebars() override;
    // ETABS 6: the union reads its members' blocks itself, five stations a
    // member. S3D and ETABS 8: each member reads, then the members are
    // joined.
    int Read_Etabs6_Forces(long file, long& loads, CString& message) override;
    int Read_QUBEX_Forces(long file, long& loads, CString& message) override;
    int Read_Etabs8_Forces(long file, long& loads, CString& message) override;
    int read_rebars_ETABS6() override;
    int read_rebars_QUBEX() override;
    int read_rebars_ETABS7() override;
    int read_rebars_ETABS8() override;
    int read_rebars_ETABS9() override;
    int read_rebars_ETABS2013() override;

    void Serialize(CArchive& ar) override;

private:
    CString members_name();
    void give_back_members();
    // The union's stations by the station rule (dirs from inq_directions).
    void join_stations(const std::vector<long>& dirs);
    // mo_Extreme_Program of the members joined by the station rule.
    void join_extreme_program(const std::vector<long>& dirs);

    CRecords<CKT_Beam_RC*> mo_Members;
};
