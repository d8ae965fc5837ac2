#pragma once
// "Drawing_Read form=columns;file=<path>;[out=<path>;]": reads a drawing
// text file into drawings of its own, apart from the model (which it does
// not touch), and prints them in the file's text form: the column drawing
// block (DRAWING_FLOORS_COLUMNS) in the record format the file named, with
// comments. The print goes to out (replaced whole, or left as it was when it
// cannot be written; code page 950 like the file) or, without out=, to the
// output pane. A file that does not read is reported with the reader's text
// and the command fails (KTUI_CMD_FAILED).
#include "CCmd3.h"
#include "CString.h"

class CCmd3_Drawing_Read : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_Drawing_Read)
public:
    long DoCmd() override;
    long DoCmd_by_args(char* args) override;

    // The column drawing block of the file at path read into a controller of
    // its own and written again in its format with comments: 1 and the text
    // in out (code page 950 bytes when cp950, else UTF-8); 0 and why.
    static int print_columns(const CString& path, int cp950, std::string& out, CString& why);
};
