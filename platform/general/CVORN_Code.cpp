#include "CVORN_Code.h"

CVORN_Code* CVORN_Code::get() {
    static CVORN_Code code;
    return &code;
}
