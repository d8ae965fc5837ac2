#include "CKT_Building.h"
#include "CVORN_Ctl_CStdioFile.h"

void CKT_Building::init_FileCtl(CVORN_Ctl_CStdioFile& ctl, CStdioFile* file) {
    ctl.init(file, "$VORN_TALM ", "//", " ,\t", ", ");
}
