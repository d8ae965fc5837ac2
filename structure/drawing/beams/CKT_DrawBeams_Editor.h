#pragma once
// The edits of a continuous-beam drawing that the beam commands make on
// the engineer's word: cutting a drawing at a support and joining two,
// copying a run of spans out, the geometry rows of the rebar editor (outer
// spans, lengths, levels and supports, as text and from values), the
// drawing made a plain continuous beam or tied to no model beam, the bar
// envelope of another drawing, and the repair and check of the spans' ties
// to the model's beams. The editor works on the drawing it is made with;
// new drawings it makes are owned by the caller.
#include <vector>

#include "CKT_DrawBeams.h"

class CKT_DrawBeams_Editor {
public:
    explicit CKT_DrawBeams_Editor(CKT_DrawBeams& drawing) : m_drawing(drawing) {}

    // ---- cutting and joining (new drawings owned by the caller) -----------------
    // A new drawing of copies of spans start .. start + count - 1, placed
    // where those spans lie in this one; null for a range not inside.
    CKT_DrawBeams* create_sub(long start, long count);
    // Cuts the drawing at support k = floor(position + 0.5) into two new
    // drawings: 1; 0 and two nulls when k is 0 or the span count.
    int split(double position, CKT_DrawBeams*& left, CKT_DrawBeams*& right);
    // A new drawing: this one followed by copies of other's spans, with
    // other's right end. 1; neither input changes.
    int merge(CKT_DrawBeams*& other, CKT_DrawBeams*& result);
    // No outer spans, one story, every support a girder of the span's size,
    // no upper columns and no walls.
    void set_to_continuous_beam();
    // Every span's model name becomes "NULL" (tied to no model beam).
    void set_independent();
    // Span i takes the envelope of the bars of other's span i, for every i
    // below the smaller span count.
    void update_critical(CKT_DrawBeams* other);

    // ---- geometry rows (1 done; 0 wrong count or value, nothing changed) -----------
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

    // ---- ties to the model's beams ---------------------------------------------------
    // Drops from every span's related beams those that are no beam of the
    // run's stories, keeping the order of the rest.
    void relate_DrawSpan_2_BeamRC_remove_bad_pointer();
    // One line appended to text per span whose beams run against their
    // group (with or without forward ones); answers how many.
    long validate_relate_DrawSpan_2_BeamRC(CString& text);

private:
    CKT_DrawBeams& m_drawing;
};
