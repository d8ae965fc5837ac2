#pragma once
// A continuous-beam drawing: the drawn spans of a run of RC beams of one
// story, placed on a beam sheet. Its spans, layout and drawing come with the
// beam drawing work; here are the set-up calls that floor frames make.
#include <vector>

#include "CKT_Structure.h"

class CKT_Beam_RC;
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
};
