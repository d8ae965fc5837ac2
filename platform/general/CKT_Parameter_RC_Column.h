#pragma once
// RC column design parameters of a story: the prefix code of its column
// names; the bar sizes of the main bars (three sizes); and for each of the
// three tie zones - the beam-column joint ("BC-J"), the confined zone at the
// column ends (圍束) and the middle zone (中段) - the tie size and the largest
// tie spacing (cm).
//
// A new record holds #8 main bars and #4 ties at 10 cm in the joint and
// confined zones and 15 cm in the middle zone.
//
// Stored form: the prefix code; main bars 1, 2, 3 as int32; per zone (joint,
// confined, middle) the tie size as int32 and the spacing as a double.
#include <cstdint>

#include "CKT_Parameter_RC.h"

class CVORN_DLGx;

class CKT_Parameter_RC_Column : public CKT_Parameter_RC {
public:
    enum { ZONE_JOINT = 0, ZONE_CONFINED = 1, ZONE_MIDDLE = 2, ZONE_COUNT = 3 };

    CKT_Parameter_RC_Column() = default;
    CKT_Parameter_RC_Column(const CKT_Parameter_RC_Column&) = default;
    CKT_Parameter_RC_Column& operator=(const CKT_Parameter_RC_Column&) = default;
    bool operator==(const CKT_Parameter_RC_Column&) const = default;

    // Main bar i (0, 1, 2); -1 for any other i.
    long get_Rebar(int i) const;
    // Ignored for an i other than 0, 1, 2.
    void set_Rebar(int i, long id);
    // Tie size and spacing of a zone; -1 and 0 for any other zone.
    long get_Stirrup(int zone) const;
    double get_Spacing(int zone) const;
    // Ignored for any other zone.
    void set_Stirrup(int zone, long id);
    void set_Spacing(int zone, double spacing);

    void Serialize(CArchive& ar) override;

    // The bar-size rows of the record in a grid, each a choice among the
    // sizes of the active rebar table bound to the record's own value:
    // "<title>主筋" (main bar 1), "<title>箍筋(BC-J)", "<title>箍筋(圍束)",
    // "<title>箍筋(中段)" (the ties of the three zones). Answers the number
    // of rows.
    long edit_ui(CVORN_DLGx* dlg, const char* title = "");
    // A notification of the grid the record's rows are in: non-zero when it
    // took it to the end. The rows write straight into the record: 0.
    long OnGridNotify(CVORN_DLGx* dlg, unsigned long long code, long long item);

private:
    int32_t ml_Rebar[3] = {BAR_8, BAR_8, BAR_8};
    int32_t ml_Stirrup[ZONE_COUNT] = {BAR_4, BAR_4, BAR_4};
    double md_Spacing[ZONE_COUNT] = {10.0, 10.0, 15.0};
};
