/*
 * Gives every caller the same marker and separator strings when tying a control object to an stdio
 * file.
 */
#include "CKT_Model.h"
#include "text_model_file.h"
#include "CVORN_Ctl_CStdioFile.h"

void init_FileCtl(CVORN_Ctl_CStdioFile& ctl, CStdioFile* file) {
    ctl.init(file, "$VORN_TALM ", "//", " ,\t", ", ");
}
