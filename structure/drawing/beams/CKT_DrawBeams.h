#pragma once
// A continuous-beam drawing: the drawn spans of a run of RC beams of one
// story, placed on a beam sheet. It stands for a run of stories: from its
// start story down, as many stories as it covers; each span stands for the
// beam of its model name on each of those stories. The layout and the
// drawing come with the beam drawing work; here are the set-up calls that
// floor frames make and the links between spans and RC beams.
//
// The spans are the drawing's children, in order; it takes no other kind.
// The start story and the count live in memory: they are not stored with
// the drawing in the binary model file yet.
#include <vector>

#include "CKT_Structure.h"

class CKT_Building;
class CVORN_Ctl_CStdioFile;

class CKT_Beam_RC;
class CKT_DrawSpan;
class CKT_Floor;

class CKT_DrawBeams : public CKT_Structure {
    DECLARE_SERIAL(CKT_DrawBeams)

public:
    CKT_DrawBeams() = default;
    ~CKT_DrawBeams() override = default;

    // Sets the drawing up at (x, y) for the given run of RC beams of the
    // story, standing for floors stories; 1 when set up. The layout is not
    // built yet: 0, the drawing stays empty.
    int init_data(double x, double y, CKT_Floor* story, long floors, std::vector<CKT_Beam_RC*>& beams);
    // The same for the single beam of that name on the story.
    int init_data(double x, double y, CKT_Floor* story, long floors, const char* beam_name);

    // A CKT_DrawSpan is appended: 1; anything else: 0, not taken.
    int add_record(CRecord* record) override;
    // The start story and the number of stories covered.
    void set_floor_start(CKT_Floor* story, long count) {
        mp_Floor_Start = story;
        ml_Floor_Count = count;
    }
    CKT_Floor* get_floor_start() const { return mp_Floor_Start; }
    long get_floor_count() const { return ml_Floor_Count; }
    // The stories covered, start story first: the start story and the ones
    // below it, at most the count, while they are stories of the building
    // the drawing lies in. Answers their number.
    long get_floors(std::vector<CKT_Floor*>& out) const;

    // Appends the spans in order; answers their number.
    long get_DrawSpans(std::vector<CKT_DrawSpan*>& out) const;
    // Span index, null outside 0 .. count - 1.
    CKT_DrawSpan* get_DrawSpan(long index) const;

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

private:
    CKT_Floor* mp_Floor_Start = nullptr;
    long ml_Floor_Count = 1;
};
