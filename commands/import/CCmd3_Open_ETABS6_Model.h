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
#include <filesystem>

#include "CCmd3File.h"
#include "CString.h"

class CKTUI_FilePath;
class CKT_Model;

class CCmd3_Open_ETABS6_Model : public CCmd3File {
    DECLARE_DYNCREATE(CCmd3_Open_ETABS6_Model)
public:
    long DoCmd() override;
    long DoCmd_by_args(char* args) override;
};

// What the command does once its files are found: the ETABS 6 model file at
// path with its force output, CONKER input and CONKER output (none when that
// path is empty or names no file) attached to the building in kgf and cm
// (the building's unit scales when kgf is 0). The output line on success;
// an empty text and failure set (the refusal, naming the command and the
// file) otherwise, the building then as it was. Also used to attach again
// the files a text model file names ("MODEL FILE=", "FORCE FILE=", "CONKER
// INPUT=", "CONKER OUTPUT=").
CString attach_etabs6_model(CKT_Model& building, const CString& path, const std::filesystem::path& force_output,
                            const std::filesystem::path& conker_input, const std::filesystem::path& conker_output,
                            double kgf, double cm, CString& failure);
