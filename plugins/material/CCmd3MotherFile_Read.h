#pragma once
// Loads a mother file ("讀取母檔"; headless "input <path>"): one written by
// the generator or by Save (mother_file.h). A mother file already loaded is
// replaced only when the user agrees ("已有母檔,是否覆蓋?"; headless
// "answer yes|no"). The steel tables are read afresh first, so that edited
// tables take effect.
//
// The file is read into a list of its own, which becomes the mother file in
// memory only when the whole file was read; a file that cannot be opened
// ("開檔失敗:<path>") or is no whole mother file ("讀取母檔資料錯誤!", the
// file and line named) leaves the loaded one, its name and mbReady as they
// were.
//
// Reached by class name. 6 when loaded; 4 when the user declined; failed
// when the tables or the file fail.
#include "CCmd3.h"

class CCmd3MotherFile_Read : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3MotherFile_Read)

public:
    long DoCmd() override;
};
