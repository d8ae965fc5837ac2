#pragma once
// "Open_ETABS6_Model": attaches the results of an ETABS 6 analysis to the
// open building: the CONKER input's loads and combinations, every beam's and
// column's forces from the force output, and the CONKER design output's
// rebar flags.
//
// The path is the ETABS 6 model file (EKO), given as the file argument or as
// "path=...;". The other files are found beside it under the model's name
// with the extensions ".OUT" (force output), ".CIN" (CONKER input) and
// ".COT" (CONKER output), or are named by the keys "force=",
// "conker_input=" and "conker_output=" (relative to the model's folder).
// Without a CONKER output the forces are read and the report says that
// there is no analysis rebar. "units=<force>,<length>" names the files'
// units; without it they are those of the imported model.
//
// A story or member of the model that the force output lacks refuses the
// files, naming the first line not found. The reading into fresh records,
// what a refused read keeps and the reports beside the model file are those
// of "Open_QUBEX_Model".
#include "CCmd3File.h"
#include "CString.h"

class CKTUI_FilePath;

class CCmd3_Open_ETABS6_Model : public CCmd3File {
    DECLARE_DYNCREATE(CCmd3_Open_ETABS6_Model)
public:
    long DoCmd() override;
    long DoCmd_by_args(char* args) override;
};
