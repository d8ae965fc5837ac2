#pragma once
// "Import_ETABS_Text": reads an ETABS text model file (".e2k", ".$et") into
// the building of the document, which then holds that model alone (see
// etabs_import.h for what becomes of the file's data).
//
// The file: the CKTUI_FilePath among the argument objects, as the program
// hands it; else, typed on a command line, the value of the argument text's
// "path=" key ("Import_ETABS_Text path=examples/demo/demo.e2k;"), or the
// whole text when it has no such key. A relative path is taken from the
// current folder.
//
// The file is read and the model built in a building of the command's own;
// only when both succeed does the document's building take the model over.
// A file that cannot be read, or a malformed one, leaves the document as it
// was: the reader's message (file, line, problem) goes to the file argument
// and to the UI manager's errors, and the answer is KTUI_CMD_FAILED.
//
// After an import the report "tmp-import-etabs.txt" next to the model file
// lists, line by line, what was not read or left out; when it lists
// anything it is opened in the text editor. The output pane gets one line
// with the counts and the report's path. Answers KTUI_CMD_FINISHED.
#include "CCmd3File.h"
#include "CString.h"

class CKTUI_FilePath;

class CCmd3_Import_ETABS_Text : public CCmd3File {
    DECLARE_DYNCREATE(CCmd3_Import_ETABS_Text)
public:
    long DoCmd() override;
    long DoCmd_by_args(char* args) override;
};
