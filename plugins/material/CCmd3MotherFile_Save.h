#pragma once
// Writes the mother file in memory back to its file (the folder and name of
// the current mother file) in Save's form (mother_file.h), after the user
// agrees ("是否存出母檔"; headless "answer yes|no"). The old file is replaced
// only by a whole new one; a file that cannot be written ("存檔失敗:<path>")
// fails the command and stays as it was. Nothing in memory changes.
//
// Reached by class name. 6 when written; 4 when there is no mother file
// ("尚無母檔資料,不執行!") or the user declined; failed when the file fails.
#include "CCmd3.h"

class CCmd3MotherFile_Save : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3MotherFile_Save)

public:
    long DoCmd() override;
};
