#pragma once
// Clears the designed beam rebar of the stories the user ticks, after the
// user's Yes, and brings the beam drawings up to date (see
// design_run_empty_floor.h); rows read "name-beams-designed".
#include <vector>

#include "design_run_empty_floor.h"

class CKT_Beam_RC;

class CCmd3Structure_Empty_Floor_BeamRC : public CCmd3_Empty_Floor_Rebar {
    DECLARE_DYNCREATE(CCmd3Structure_Empty_Floor_BeamRC)

protected:
    Texts texts() const override;
    void count(CKT_Floor* story, long& members, long& designed) override;
    void clear(CKT_Floor* story) override;
    void cleared(bool left) override;

private:
    std::vector<CKT_Beam_RC*> mo_Cleared;
};
