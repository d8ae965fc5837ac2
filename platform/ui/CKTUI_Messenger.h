#pragma once
// What the UI manager hands to a command or module: a message code and kind,
// the argument text, the argument objects (records a context menu passed),
// and the five pointers of call_UIM_CMD. The grid request (code 129) also
// carries the dialog's grid number, a caption and flag, the records to choose
// from, the current choice and the function that stores the choice.
#include <vector>

#include "CObject.h"
#include "CString.h"
#include "std_function.h"

enum : long { KTUI_MSG_GRID_RECORDS = 129 };

class CKTUI_Messenger {
public:
    CKTUI_Messenger() = default;
    CKTUI_Messenger(long code, long kind) : ml_Code(code), ml_Kind(kind) {}

    long ml_Code = 0;
    long ml_Kind = 0;
    CString mo_Text;
    std::vector<CObject*> mo_Objects;
    void* mp_Params[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};

    long ml_Grid = 0;
    long ml_Flag = 0;
    CObject* mp_Current = nullptr;
    std::function<void(CObject*)> mf_Choose;
};
