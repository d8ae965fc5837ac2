#pragma once
// The rebar drawing of one continuous beam line: its drawn spans, left to
// right, on one story or on a run of stories that share the drawing, and
// what lies beyond its two ends (an outer span on either side, the support
// under the right end and the width of the column above it). The drawing's
// primitives are its container's (CKT_Draw); it lies on a beam sheet under
// the building's beam drawing controller.
//
// Spans and supports: n spans have n + 1 supports; support i (i < n) is span
// i's left support, support n the drawing's right support. Upper column
// widths likewise: span i's upper-left width, then the drawing's right one.
// Each span's top lies its height difference above the span before it (span
// 0: above the drawing's reference); the right outer span lies its own
// difference above the last span. An outer span exists when its length is
// above 0.1 cm.
//
// Stories: the start (highest) story and the stories that follow it in the
// building's list, as many as the count. The start story is not owned; a
// story that is no longer one of the building's is not walked from.
//
// Stored form, after the container's part: the start story as a pointer id,
// the format (int32) and the story count (int16), six floats (left outer
// depth and length, right upper column width, right outer length, depth
// and height difference), the right support and the span list. Files older
// than the drawing tree's own form hold the record part only (the spans as
// its children).
#include <map>
#include <vector>

#include "CKT_Draw.h"
#include "CKT_DrawSpan.h"
#include "CRecords.h"
#include "CTMP_Support.h"
#include "CVORN_Support.h"
#include "MKT_Vector3d.h"

class CKT_Beam_RC;
class CVORN_RebarUse;
template <class T>
class CVORN_Objects;
class CKT_Building;
class CKT_Floor;
class CKT_Frame;
class CVORN_FloorGroup;
class CVORN_MenuItem;
class CVORN_Ctl_CStdioFile;
class CVORN_Version;

class CKT_DrawBeams : public CKT_Draw {
    DECLARE_SERIAL(CKT_DrawBeams)

public:
    // Formats of the drawing.
    enum : int { FORMAT_ELEVATION = 0, FORMAT_SECTION3 = 1, FORMAT_TABLE = 2, FORMAT_SECTION1 = 3 };

    CKT_DrawBeams();
    ~CKT_DrawBeams() override;

    // ---- stored form ----------------------------------------------------------
    void Serialize(CArchive& ar) override;
    // Whether a model file of that version holds the drawing tree's own form
    // (drawings and spans with their data), not the bare records.
    static bool has_drawing_tree(const CVORN_Version& file_version);

    // ---- building ---------------------------------------------------------------
    // Sets the drawing up at (x, y) for the given run of RC beams of the
    // story, standing for floors stories; 1 when set up. The layout is not
    // built yet: 0, the drawing stays empty.
    int init_data(double x, double y, CKT_Floor* story, long floors, std::vector<CKT_Beam_RC*>& beams);
    // The same for the single beam of that name on the story.
    int init_data(double x, double y, CKT_Floor* story, long floors, const char* beam_name);
    // A CKT_DrawSpan is appended to the spans: 1; anything else: 0, not taken.
    int add_record(CRecord* record) override;
    // 1 for "System_PreDestory" (any case), else 0.
    long record_notify(const char* what, void* p = nullptr, void* q = nullptr,
                       CVORN_MenuItem* item = nullptr) override;
    // The container part, format, start story, count, the six floats, the
    // right support; then as many spans as the other has, each a copy of the
    // span at its place.
    void copy(CRecord* other) override;

    // ---- spans and supports -----------------------------------------------------
    CRecords<CKT_DrawSpan*>& get_DrawSpans() { return mo_DrawSpans; }
    // Appends the spans in order; answers their number.
    long get_DrawSpans(std::vector<CKT_DrawSpan*>& out) const;
    long get_DrawSpans_Count() const { return mo_DrawSpans.get_count(); }
    // Span index, null outside 0 .. count - 1.
    CKT_DrawSpan* get_DrawSpan(long index) const { return mo_DrawSpans.get_at(index); }
    // The support under the span's right end: the next span's left support,
    // the drawing's right support for the last span.
    CVORN_Support& get_right_support(CKT_DrawSpan* span);
    // Side 0 the span's own left support, else as get_right_support.
    CVORN_Support& get_support_down(CKT_DrawSpan* span, int side);
    // The n + 1 supports in order (out emptied first).
    void get_support_down(std::vector<CVORN_Support*>& out);
    CVORN_Support& get_support_RD() { return mo_Support_RD; }
    const CVORN_Support& get_support_RD() const { return mo_Support_RD; }
    // The n + 1 support widths (out emptied first).
    void get_supports_width(std::vector<double>& out) const;
    // Effective support widths at the span's two ends: the column above, or
    // the larger of it and a beam or girder support's width, or a column or
    // wall support's own width.
    void inq_support_width(const CKT_DrawSpan* span, double& left, double& right) const;
    // Centre-to-centre length less half the two effective widths.
    double inq_net_length(const CKT_DrawSpan* span) const;
    // The most top and bottom layers over the spans' three cores.
    void get_MaxLayerNum(long& top, long& bottom) const;
    int has_left_span() const { return md_LSpan_Length > 0.1f ? 1 : 0; }
    int has_right_span() const { return md_RSpan_Length > 0.1f ? 1 : 0; }
    int get_format_drawing() const { return ml_Format_Drawing; }
    void set_format_drawing(int format) { ml_Format_Drawing = format; }

    // ---- outer spans and right end ----------------------------------------------
    double get_LSpan_Length() const { return md_LSpan_Length; }
    double get_LSpan_Depth() const { return md_LSpan_Depth; }
    double get_RSpan_Length() const { return md_RSpan_Length; }
    double get_RSpan_Depth() const { return md_RSpan_Depth; }
    double get_RSpan_Relative_Height() const { return md_RSpan_Relative_Height; }
    double get_UpColumn_Width_R() const { return md_UpColumn_Width_R; }
    void set_LSpan(double length, double depth) {
        md_LSpan_Length = static_cast<float>(length);
        md_LSpan_Depth = static_cast<float>(depth);
    }
    void set_RSpan(double length, double depth) {
        md_RSpan_Length = static_cast<float>(length);
        md_RSpan_Depth = static_cast<float>(depth);
    }
    void set_relative_height_RSpan(double height) { md_RSpan_Relative_Height = static_cast<float>(height); }
    void set_UpColumn_Width_R(double width) { md_UpColumn_Width_R = static_cast<float>(width); }

    // ---- stories and model ------------------------------------------------------
    void set_floor_start(CKT_Floor* story, long count) {
        mp_Floor_Start = story;
        ml_Floor_Count = static_cast<short>(count);
    }
    CKT_Floor* get_floor_start() const { return mp_Floor_Start; }
    long get_floor_count() const { return ml_Floor_Count; }
    // The stories covered, start story first: the start story and the ones
    // after it, at most the count, while they are stories of the building
    // the drawing lies in. Answers their number (out emptied first).
    long get_floors(std::vector<CKT_Floor*>& out) const;
    // The last story of the run, null without a start story.
    CKT_Floor* get_floor_bottom() const;
    // first = the start story's place in its list, last = first + count - 1:
    // 1; without a start story both -1: 0.
    int get_floor_range(long& first, long& last) const;
    CKT_Building* get_building() const;
    // Per span the start story's beam of its model name (null where none);
    // appends n entries, answers n.
    long get_beams(std::vector<CKT_Beam_RC*>& out) const;
    // The frame of the first span whose start-story beam has one.
    CKT_Frame* get_frame() const;
    // The start story's beam floor group; -1 and null without a start story.
    long floorgroup_inq(CVORN_FloorGroup*& out) const;
    // The floor-group label of the drawing's names (beam drawing parameters).
    CString get_name_FloorGroup() const;
    // The group text ("?F" when none) and one name per span for lists: from
    // the model, the start story's beam floor group and the spans' draw
    // names; otherwise taken apart from the span names ("3F B1": group "3F",
    // name "B1"; "3FLB1": "3FL" and "B1"). The second form appends mark to
    // the names of spans whose mark 1 is set (from the model only).
    void floorgroup_inq(CString& text, std::vector<CString>& names) const;
    void floorgroup_inq_mark1(CString& text, std::vector<CString>& names, const char* mark) const;
    // One span named "dummy_beam" (any case).
    int is_dummy() const;
    // A start story, at least one span, and every span from the model.
    int is_from_model() const;
    // 1 as soon as a span's is_ready_rebar(flag) is non-zero.
    int is_ready_rebar(long flag) const;

    // ---- geometry editing (1 done; 0 wrong count or value, nothing changed) ------
    // Both in [0, 2000); side 0 the left outer span, else the right one.
    int set_span_LR(int side, double length, double depth);
    void get_span_LR(int side, const char* format, const char* separator, CString& text) const;
    // n values, each above 20 and below 2000.
    int set_spans_CCLength(const std::vector<double>& values);
    void get_spans_CCLength(const char* format, const char* separator, CString& text) const;
    // n + 1 absolute top elevations.
    int set_spans_TopElevation(const std::vector<double>& values);
    void get_spans_TopElevation(const char* format, const char* separator, CString& text) const;
    // n + 1 values, not below -100000 and below span i's centre-to-centre
    // length (the last against the last span).
    int set_supports_UpColumn_Width(const std::vector<double>& values);
    // n + 1 values, as above against half the span's length.
    int set_supports_width(const std::vector<double>& values);
    // n + 1 values, none negative.
    int set_supports_depth(const std::vector<double>& values);
    // n + 1 kind letters (any other text gives X).
    int set_supports_type(const std::vector<CString>& texts);
    void get_supports_UpColumn_Width(const char* format, const char* separator, CString& text) const;
    void get_supports_width(const char* format, const char* separator, CString& text) const;
    void get_supports_depth(const char* format, const char* separator, CString& text) const;
    void get_supports_type(const char* format, const char* separator, CString& text) const;
    // The n + 1 support points (x along the beam, y the top), through the
    // drawing's own transform.
    void cal_support_points(std::vector<MKT_Vector3d>& out);

    // ---- model links ------------------------------------------------------------
    // Links every span to its RC beams again: on each story covered, the
    // beam of the span's model name gives its group's members (the beam
    // alone without a group); those running with the group come first,
    // those running against it after them.
    void relate_DrawSpan_2_BeamRC();

    // ---- text model file ----
    // The drawing's BEAMS section: format, header (start story, story count,
    // span count, left outer span, starting point), the spans, the right
    // end and the right outer span; flag adds the explanatory comments and
    // passes to the first span. 1.
    int write_data(CVORN_Ctl_CStdioFile& file, int flag);
    // The next BEAMS section into the drawing, its spans replacing the
    // drawing's: 1; 0 when no such section comes next. Throws a text naming
    // the line when a line does not read, a story of that name is not the
    // building's, or a value is out of range.
    int read_talm(CVORN_Ctl_CStdioFile& file, CKT_Building* building);
    // The record name from the run's stories' beam-name prefixes and the
    // spans' names.
    void update_name();
    // ---- end of text model file ----

    // ---- quantities ----
    // The rebar use of the drawn bars for the take-off: for every span, its
    // main-bar pieces (through bars and cut-off pieces, joined over shared
    // supports, anchored at the outer and stepped ends), its stirrups of
    // form hoop_type (0 closed hoops, 1 U stirrup and tie, 2 U stirrup and
    // double tie) and its side bars, stored under the span's model beam on
    // the start story (null where there is none); a list already stored
    // under that beam is replaced. Nothing without a span's bars ready.
    // Short spans whose middle bars fall below both ends take the smaller
    // end count into the drawing itself (the bars run through).
    void material_calculate(long hoop_type, std::map<CKT_Beam_RC*, CVORN_Objects<CVORN_RebarUse*>>& result);

private:
    int ml_Format_Drawing = FORMAT_ELEVATION;
    CKT_Floor* mp_Floor_Start = nullptr;
    short ml_Floor_Count = 1;
    float md_LSpan_Depth = 0.0f;
    float md_LSpan_Length = 0.0f;
    float md_UpColumn_Width_R = 99.9f;
    CVORN_Support mo_Support_RD;
    float md_RSpan_Length = 0.0f;
    float md_RSpan_Depth = 0.0f;
    float md_RSpan_Relative_Height = 0.0f;
    CRecords<CKT_DrawSpan*> mo_DrawSpans;

public:
    // Working supports of the elevation drawing, rebuilt by each of its
    // passes; never stored or copied.
    std::vector<CTMP_Support> mo_Supports_2D;
};
