/*
 * Opens a text model, scans its sections, takes the version from the control data and only then
 * reads the model into the target, turning a thrown CString into the returned report.
 */
#include "text_model.h"

#include "CKT_Building.h"
#include "text_model_file.h"
#include "CKT_Database_Channel.h"
#include "CStdioFile.h"
#include "CVORN_Ctl_CStdioFile.h"
#include "CVORN_ReadContext.h"
#include "CVORN_Version.h"

namespace vorn_test {

std::string read_text_model_over(CKT_Building& target, const std::string& path, int* answer) {
    CStdioFile text;
    if (!text.Open(path.c_str(), CFile::modeRead | CFile::typeText)) return "cannot open";
    CVORN_Ctl_CStdioFile file;
    init_FileCtl(file, &text);
    try {
        file.scan_all_sections();
        CString version;
        long floors = 0;
        target.get_database_channel()->read_control_data(file, version, floors);
        file.set_version_text(version);
        // The version must be in both the file and the channel before read_talm runs.
        file.set_read_context(CVORN_ReadContext(CVORN_Version(version)));
        target.get_database_channel()->set_FileVersioni(CVORN_Version(version));
        const int read = target.read_talm(file);
        // Left untouched when opening fails or the read throws.
        if (answer) *answer = read;
    } catch (const CString& e) {
        return e.str();
    }
    return "";
}

}  // namespace vorn_test
