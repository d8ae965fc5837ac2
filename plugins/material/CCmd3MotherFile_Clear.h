#pragma once
// Drops the mother file in memory after the user agrees ("是否清除母檔";
// headless "answer yes|no"): no lines, mbReady 0. The file on disk and the
// name and folder kept for it stay.
//
// Reached by class name. 6 when cleared; 4 when there is no mother file
// ("尚無母檔資料,不執行!") or the user declined.
#include "CCmd3.h"

class CCmd3MotherFile_Clear : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3MotherFile_Clear)

public:
    long DoCmd() override;
};
