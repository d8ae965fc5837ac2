#pragma once
// The column settings of the rebar take-off: how main bars are spliced. The
// building keeps one (not archived); the take-off command works on its own
// copy. Kept in the profile section "CVORN_Ctl_Material_Column".
#include <cstdint>
#include <vector>

#include "CString.h"
#include "CVORN_Ctl.h"

class CVORN_Ctl_Material_Column : public CVORN_Ctl {
    DECLARE_SERIAL(CVORN_Ctl_Material_Column)

public:
    CVORN_Ctl_Material_Column();
    ~CVORN_Ctl_Material_Column() override = default;

    // 0 reads, anything else writes "ml_SpliceType" (default 0).
    void profile_io(long io) override;
    // Group "2. 柱參數", the base's rows, then the splice type. Answers the
    // rows added.
    long edit_ui(CVORN_DLGx* dlg) override;
    void copy(CVORN_Ctl* from) override;
    // Appends the method of the column take-off and its limits for the report.
    void get_description(CString& text) override;

    // Index into mo_SpliceType_Names: 0 no splices, 1 a lap splice per
    // story, 2 mechanical couplers.
    int32_t ml_SpliceType = 1;

    static std::vector<CString> mo_SpliceType_Names;
};
