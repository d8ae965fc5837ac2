#pragma once
// The span check of the beam drawings (started by its class name,
// "CCmd3_DrawBeams_Check"): counts the sheets, continuous-beam drawings and
// spans of the building's beam drawing controller and lists the spans still
// without bars (NG1) and those whose main bars do not fit their layers
// (NG2) in "tmp_Beam_Plot.txt" in the model folder, which opens in the text
// editor; the output pane says where it is. A building without stories
// says "no data"; one without beam drawings writes no report (the output
// says so). Headless it runs the same, arguments are not needed.
#include "CCmd3.h"

class CCmd3_DrawBeams_Check : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_DrawBeams_Check)

public:
    long DoCmd() override;
    long DoCmd_by_args(char* args) override;
};
