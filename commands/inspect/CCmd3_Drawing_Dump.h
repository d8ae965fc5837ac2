#pragma once
// "Drawing_Dump record=<name or tree path>;file=<path>;": writes the text
// dump of a drawing record and the records below it (draw_dump.h) to the
// file (replaced whole, or left as it was when the dump cannot be written);
// without file= to the output pane. A tree path names the records from the
// model's root down, separated by '/' ("DrawCtl_Beam/2F-1"); a name alone
// must name exactly one record of the model. An unknown or ambiguous record,
// a missing argument or a file that cannot be written is reported and the
// command fails (KTUI_CMD_FAILED).
#include <vector>

#include "CCmd3.h"
#include "CString.h"

class CRecord;

class CCmd3_Drawing_Dump : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_Drawing_Dump)
public:
    long DoCmd() override;
    long DoCmd_by_args(char* args) override;

    // The record the argument names under root; null and why set when none
    // or several.
    static CRecord* find_record(CRecord& root, const CString& name_or_path, CString& why);
};
