#pragma once
// The beam report per story: how many beams each story has and how many of
// them belong to a beam group. Shown as the command's output text.
#include "CCmd0.h"
#include "CString.h"

class CKT_Model;

class CCmd0Structure_Summary_BeamRC : public CCmd0 {
    DECLARE_DYNCREATE(CCmd0Structure_Summary_BeamRC)

public:
    long DoCmd() override;
    long DoCmd_by_args(char*) override { return DoCmd(); }
    static CString report(CKT_Model& building);
};
