#pragma once
// Clears the design rebar of the columns of the chosen stories so that they
// can be designed afresh, after the user's Yes, and brings the column
// drawings of the stories' RC columns and braces up to date (see
// design_run_empty_floor.h); rows read "name-columns-designed".
//
// Headless: "stories=all;" (every story with designed columns) or a
// selection such as "stories=1F, 3F~2F;" (stories without designed columns
// cannot be chosen and are passed over). Without arguments the dialog.
#include <vector>

#include "design_run_empty_floor.h"

class CKT_Member_Line;

class CCmd3Structure_Empty_Floor_ColumnRC : public CCmd3_Empty_Floor_Rebar {
    DECLARE_DYNCREATE(CCmd3Structure_Empty_Floor_ColumnRC)

public:
    long DoCmd_by_args(char* args) override;

protected:
    Texts texts() const override;
    void count(CKT_Floor* story, long& members, long& designed) override;
    void clear(CKT_Floor* story) override;
    void cleared(bool left) override;

private:
    std::vector<CKT_Member_Line*> mo_Cleared;
};
