// A story in the time-history display.
#include "CKT_Floor.h"
#include "CVORN_DisplayOption.h"

long CKT_Floor::TimeHistory_state(long step, long first, long second) {
    if (step >= second) return 3;
    if (step >= first) return 2;
    return 1;
}

int CKT_Floor::TimeHistory_disp_record(CVORN_TimeHistory*, CTALM_Entity_Attribute*) {
    if (!CVORN_DisplayOption::mp_Active) return 0;
    // The beams' status steps come with the time-history runs; until their
    // results exist the story is drawn plain.
    return disp_record();
}
