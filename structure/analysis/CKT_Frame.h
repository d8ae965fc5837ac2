#pragma once
// A frame line: the vertical plane through a grid line that holds, story by
// story, the members lying in it. The building keeps its frame lines in
// "Frames". The plane geometry, the floor frames and the labels come with the
// analysis-model work; until then a frame line is a named record whose
// children (its floor frames) go with it.
#include "CKT_Structure.h"

class CKT_Frame : public CKT_Structure {
    DECLARE_SERIAL(CKT_Frame)

public:
    CKT_Frame() = default;
    ~CKT_Frame() override = default;
};
