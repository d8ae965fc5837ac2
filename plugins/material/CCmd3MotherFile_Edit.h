#pragma once
// Confirms that a mother file is loaded; it changes nothing. Reached by
// class name: 6 when one is loaded, else 4 after "尚無母檔資料,不執行!".
#include "CCmd3.h"

class CCmd3MotherFile_Edit : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3MotherFile_Edit)

public:
    long DoCmd() override;
};
