#pragma once
// Makes the mother file from the building: the steel members' take-off
// lines (take_off_lines.h) written as the mother file (mother_file.h) where
// the user chooses ("產生母檔"; headless "input <path>"), then opened in the
// text editor. The output window counts each story's beams, columns and
// braces and lists the sections no table row holds.
//
// A mother file already loaded is replaced only when the user agrees
// ("已有母檔,是否覆蓋 ?"; headless "answer yes|no"). The new lines, the file's
// name and mbReady become the current mother file only once the file is
// written; a file that cannot be written ("存檔失敗:<path>") leaves the
// mother file in memory, its name and the old file as they were.
//
// Reached by class name. 6 when the file was written; 4 when the user
// declined or the building has no story ("尚無Model資料,不執行!"); failed
// when the tables or the file fail.
#include "CCmd3.h"

class CCmd3Generate_MotherFile : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3Generate_MotherFile)

public:
    long DoCmd() override;
};
