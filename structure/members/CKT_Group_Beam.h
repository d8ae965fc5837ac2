#pragma once
// A beam group: a continuous beam string of one story, the beams that carry
// one beam mark (GX01) and are designed and drawn as one. Its beams lie in
// two strings: the forward string "順串" (the inherited list; beams that run
// in the group's direction) and the reverse string "逆串" (beams that run
// against it), both lists of pointer records owned by the group.
//
// Text model file, BEAM GROUP section: one row per group, "\t<name> ", the
// forward names joined by tabs and, when there are reverse beams, a tab, the
// reverse mark "(-)" and a tab before each reverse name.
//
// Stored form (after the group part): the reverse string (the collection's
// own form).
#include <vector>

#include "CKT_Group.h"
#include "CString.h"

class CKT_Beam;
class CKT_Beam_RC;
class CKT_DrawSpan;
class CKT_Floor;
class CVORN_MemberRebar_BeamRC;

class CKT_Group_BeamCtl;
class CVORN_Ctl_CStdioFile;

class CKT_Group_Beam : public CKT_Group {
    DECLARE_SERIAL(CKT_Group_Beam)

public:
    // Separates the forward and the reverse names in texts and in the text
    // model file.
    static const CString mo_Reverse_Mark;

    CKT_Group_Beam();
    // Tells the pointer records that the group goes; the strings go with the
    // record's fields.
    ~CKT_Group_Beam() override;
    // The group part; the reverse string is refilled like the forward one.
    CKT_Group_Beam& operator=(const CKT_Group_Beam& other);

    // ---- strings --------------------------------------------------------------
    CRecords<CRecordP*>* get_Items_Reverse() { return mp_Items_Reverse; }
    // Appends the beams of the reverse string, in order.
    void get_Items_Reverse(std::vector<CKT_Member*>& out);
    CString get_reverse_mark() const { return mo_Reverse_Mark; }
    // Appends a pointer record for b to the forward string (reverse 0) or the
    // reverse string (otherwise): 1.
    int push_beam(CKT_Beam* b, int reverse);
    // Deletes b's pointer record from that string: 1; 0 when b is not in it.
    int remove_beam(CKT_Beam* b, int reverse);
    // The forward names joined by sep and, with reverse beams, the reverse
    // mark right after them and the reverse names joined by sep:
    // "B1,B2(-)B3".
    CString get_members_name2(const char* format, const char* sep);

    // ---- grouping ---------------------------------------------------------------
    // Whether beam b joins the group: only RC beams; an empty group takes any;
    // otherwise b must match the first forward beam: the same kind (girder or
    // not), the net length within the length step (when compared), width and
    // depth within the section step, and the analysis program's extremes of
    // the three sections (mirrored when the two run in opposite frame
    // directions) within the girder or beam rebar steps. A beam that joins
    // gets set_group(this, 0): 1; else 0.
    int try_add_one(CKT_Group_BeamCtl* ctl, CKT_Beam* b);
    // 1 (after update) when a beam of either string is in changed; else 0.
    // The other two arguments are not used.
    int update_by_members(std::vector<CKT_Beam_RC*>& changed, std::vector<CKT_Beam_RC*>& failed, CString& report);
    // Appends, forward beam by forward beam, the beam's own drawing spans.
    void get_spans(std::vector<CKT_DrawSpan*>& out);

    // ---- text model file ----------------------------------------------------------
    // Reads one row: names the group and puts the story's beams of those
    // names into its strings. A name the story cannot resolve throws
    // "轉換梁編: <story> 不含梁 <name>". 1.
    int read_talm(CVORN_Ctl_CStdioFile& file, CKT_Floor* story);
    using CKT_Structure::read_talm;
    // One row, cut at its first reverse mark: the first field before it is
    // the group's name, the others the forward names; the fields after it the
    // reverse names. A missing row or a row without a name throws
    // "CKT_Group_Beam::read_talm_  too few items: ".
    static void read_talm_(CVORN_Ctl_CStdioFile& file, CString& name, std::vector<CString>& forward,
                           std::vector<CString>& reverse);

    // ---- overrides ------------------------------------------------------------------
    // "<story> <name> :(<members>)"; the story of the first forward beam (of
    // the first reverse beam without forward ones), "FL=?" for an empty group.
    CString who_am_I() override;
    // 1 when both strings are empty.
    int is_empty() override;
    // Refreshes the beam drawings that show the group: 1.
    long update() override;
    // The group's empty, then the reverse string is emptied too.
    void empty() override;
    // "System_PreDestory": every beam of both strings lets go of the group
    // and rebuilds its display name: 1. "ReleasePtr": deletes the pointer
    // record of p from the forward string, else from the reverse string: 1;
    // 0 when p is in neither. Anything else: 0.
    long record_notify(const char* what, void* p = nullptr, void* q = nullptr, CVORN_MenuItem* item = nullptr) override;
    // The group block of the beam-group report: name, compare state, the
    // forward and the reverse beams. The group's enveloped rebar, which goes
    // between them, comes with the beam rebar records of the beam work:
    // until then it is reported ("not built").
    void print_out(CStdioFile& file, long index) override;
    // The envelope of the designed members' bars (members of the reverse
    // string with their ends exchanged) into rebar, cleared first; answers how many members of
    // both strings are not designed (they add nothing).
    long cal_MemberRebar(CVORN_MemberRebar_BeamRC& rebar);
    // List 0: the position of m in the forward string, any other list in the
    // reverse string; -1 when absent.
    long hitest_member(long list, CKT_Member* m) override;
    // The forward names, each through format, joined by sep; with reverse
    // beams then sep, the reverse mark and sep before each reverse name.
    CString get_members_name(const char* sep, const char* format) override;
    void Serialize(CArchive& ar) override;

private:
    CRecords<CRecordP*>* list_of(int reverse) { return reverse ? mp_Items_Reverse : get_Items_Forward(); }

    CRecords<CRecordP*>* mp_Items_Reverse = nullptr;
};
