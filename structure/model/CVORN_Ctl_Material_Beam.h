#pragma once
// The beam settings of the rebar take-off: how main bars are spliced, the
// bar length between splices and the hoop form. The building keeps one (not
// archived); the take-off command works on its own copy. Kept in the profile
// section "CVORN_Ctl_Material_Beam".
#include <cstdint>
#include <vector>

#include "CString.h"
#include "CVORN_Ctl.h"

class CVORN_Ctl_Material_Beam : public CVORN_Ctl {
    DECLARE_SERIAL(CVORN_Ctl_Material_Beam)

public:
    CVORN_Ctl_Material_Beam();
    ~CVORN_Ctl_Material_Beam() override = default;

    // 0 reads, anything else writes "ml_SpliceType", "md_Spice_Step" and
    // "ml_HoopType" (defaults 0, 1200 cm, 0).
    void profile_io(long io) override;
    // Group "1. 梁參數", the base's rows, then the splice type, the splice
    // step (800 to 3000 cm) and the hoop type. Answers the rows added.
    long edit_ui(CVORN_DLGx* dlg) override;
    void copy(CVORN_Ctl* from) override;
    // Appends the method of the beam take-off for the report.
    void get_description(CString& text) override;

    // Index into mo_SpliceType_Names: 0 no splices, 1 a splice per span,
    // 2 splices at every md_Spice_Step of bar length.
    int32_t ml_SpliceType = 1;
    double md_Spice_Step = 10000.0;  // cm
    // Index into mo_HoopType_Names; handed to the beam drawings.
    int32_t ml_HoopType = 0;

    static std::vector<CString> mo_SpliceType_Names;
    static std::vector<CString> mo_HoopType_Names;
};
