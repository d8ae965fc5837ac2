#pragma once
// "Open_QUBEX_Model": attaches an S3D exchange file to the open building:
// its load combinations, every beam's and column's forces and the analysis
// rebar flags.
//
// The file: the CKTUI_FilePath among the argument objects, else the
// argument text's "path=" value, else the whole text. "units=<force>,<length>"
// (e.g. "units=tonf,m") names the units of the file's values; without it
// they are the units of the imported model (its unit scales stay).
//
// The S3D file's members must be the model's: a beam or column of the file
// that the model lacks on that story, or one of the model's that the file
// lacks, refuses the file with a message naming the first of them. The
// forces are read into fresh records; when any member fails, the building
// keeps its force files, forces and unit scales as they were, the message
// names the first failures and "tmp-force-info.txt" beside the file lists
// them all. Answers KTUI_CMD_FAILED then, or without a model.
//
// On success the S3D file is the building's only force file (the channel's
// program id 0: the rebar comes from the file's flags), the channel's
// folder is the S3D file's, and "tmp-rebar-info.txt" beside it lists the
// members without analysis rebar, or says that the file holds none (design
// from the analysis rebar then refuses those members). One line of counts
// goes to the output pane.
#include "CCmd3File.h"
#include "CString.h"

class CKTUI_FilePath;

class CCmd3_Open_QUBEX_Model : public CCmd3File {
    DECLARE_DYNCREATE(CCmd3_Open_QUBEX_Model)
public:
    long DoCmd() override;
    long DoCmd_by_args(char* args) override;
};

class CKT_Model;

// What the command does once its arguments are checked, also used to attach
// the S3D file a text model file names when it is opened: reads the file at
// path onto the building (kgf and cm the units of its values, 0 for the
// model's). The output line on success; an empty text and failure set (the
// refusal, naming the file) when the file was not attached, the building
// then as it was.
CString attach_qubex_file(CKT_Model& building, const CString& path, double kgf, double cm, CString& failure);
