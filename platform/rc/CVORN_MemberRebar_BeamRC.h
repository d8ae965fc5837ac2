#pragma once
// The rebar of one beam: three section cores left, middle, right (index 0,
// 1, 2 along the beam's own direction) and the longitudinal torsion (side)
// bars: bar size, bars on each face and the Al the design asked for.
//
// Text form (six lines, the beam's rows of the text model file):
//   "T" then, per core, the top bar size name ("-" none) and five counts
//       (an inner layer of a size of its own: "count:size name", "2:#6")
//   "B" the same for the bottom bars
//   "S" per core: hoops, stirrup size name, spacing
//   "A" per core: top area, bottom area, required Avtt/s
//   "R" per core: required Av/s and At/s
//   "W" side bar size name, bars per face, required Al
// Stored form (version 1): CRecord's, int32 version, three cores, int32
// side bar size, int32 bars per face, double Al.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "CKT_Beam_Section_Rebar_Core.h"
#include "CRecord.h"
#include "std_unique_ptr.h"

class CStdioFile;
class CVORN_Ctl_CStdioFile;

class CVORN_MemberRebar_BeamRC : public CRecord {
    DECLARE_SERIAL(CVORN_MemberRebar_BeamRC)

public:
    CVORN_MemberRebar_BeamRC() = default;
    ~CVORN_MemberRebar_BeamRC() override = default;

    // 1 when no core holds a bar or a stirrup and there are no side bars.
    int is_empty() override;
    // Swaps left and right.
    virtual void reverse();
    // Takes the other record's cores and side bars (the record part and the
    // children stay).
    void copy_rebar(const CVORN_MemberRebar_BeamRC& other);
    // The children (the span's inner stirrup and tie sets) become copies of
    // the other record's.
    void copy_sets(const CVORN_MemberRebar_BeamRC& other);
    // The record part, the bars and the sets of another rebar record.
    void copy(CRecord* other) override;
    virtual void reset_data();
    // Reads the six lines; 1, or 0 when a line is missing or short, or names
    // an unknown bar (the record is then left as it was).
    virtual int read_talm(CVORN_Ctl_CStdioFile& file);
    virtual void write_talm(CStdioFile& file);
    void Serialize(CArchive& ar) override;

    // Makes the layers of group 0 (top) or 1 (bottom) of the three cores
    // use the same bars per outer layer: each core's bars are spread again
    // over layers of the largest outer-layer count of the three.
    void set_rebar_layers_equal(int group);
    // Envelopes another beam's rebar into into: each core and the side bars
    // rise to at least the other's; with reversed non-zero the other's left
    // is into's right. flag is reserved (0).
    static void update_criticalx(CVORN_MemberRebar_BeamRC& into, const CVORN_MemberRebar_BeamRC& other, int reversed,
                                 int flag);

    // The six text lines, each ending in "\n".
    CString inq_talm_text() const;
    void append_talm_text(std::string& out) const;  // the same lines added to out
    int read_talm_lines(const std::vector<CString>& lines);
    // The six rows' values, read apart from any record (plain values, so
    // rows can be read on several threads and taken later).
    struct Values {
        CKT_Beam_Section_Rebar_Core cores[3];
        long torsion_size = -1;
        long torsion_num = 0;
        double al = 0.0;
    };
    // 1 when every field of the six rows reads (out then holds them), 0 as
    // read_talm fails.
    static int parse_talm_rows(const std::string_view (&rows)[6], Values& out);
    // The first of six rows that does not read as read_talm_lines reads
    // them (0 to 5; also 0 when there are not six), -1 when all read; tag
    // then names the row ("T", "B", "S", "A", "R", "W").
    static int first_unread_talm_row(const std::vector<CString>& lines, const char*& tag);
    // Reads the rows of one member after another as parse_talm_rows does: a
    // row the same as the last row of its kind that read gives the values
    // read from that one (the beams of a building share their rebar rows
    // story after story). One reader a thread.
    class Rows_Reader {
    public:
        int parse(const std::string_view (&rows)[6], Values& out);
        // The values of a member's six rows as parse gives them, kept by the
        // reader for as long as it lives; null when the rows do not read. A
        // member whose six rows are the same text as those of a member read
        // lately shares that member's values: a building's thousands of
        // beams have a few hundred different rebar rows, so the values each
        // member comes to take little memory and are at hand in the cache.
        const Values* read(const std::string_view (&rows)[6]);

    private:
        // The values of each distinct text of six rows read, by that text.
        std::unordered_map<std::string, const Values*> mo_Known;
        std::string mo_Key;
        // The values of the members read, in blocks that stay where they
        // are as more are added.
        static constexpr size_t kKeptBlock = 32;
        std::vector<std::unique_ptr<Values[]>> mo_Kept;
        size_t mn_KeptFree = 0;  // values left unused in the last block
        CString mo_Rows[6];    // the last row of each kind that read
        bool mb_Read[6] = {};  // whether there is one
        Values mo_Values;      // what those rows gave
    };
    void take(const Values& values);

    CKT_Beam_Section_Rebar_Core mo_Core[3];
    long ml_Torsion_Size = -1;
    long ml_Torsion_Num = 0;
    double md_Al = 0.0;
};
