/*
 * Opens the database named by the file argument or the typed text, builds one text listing from it
 * and sends that to the output. Each failure leaves through one local function, which tells both
 * the file argument and the UI manager. The listing itself is a static method that needs only a
 * database already open.
 */
#include "CCmd3_Analysis_Database_Info.h"

#include "CKTUI_FilePath.h"
#include "CKTUI_Manager.h"
#include "CKT_AdoDataBase.h"
#include "analysis_attach.h"
#include "command_args.h"

namespace {
const vorn::ArgTable kArgs("CCmd3_Analysis_Database_Info", {
    {.name = "path", .type = vorn::ArgType::Path, .help = "the analysis database listed; a bare text is the path"},
});
}  // namespace

IMPLEMENT_DYNCREATE(CCmd3_Analysis_Database_Info, CCmd3File)

CString CCmd3_Analysis_Database_Info::listing(const CKT_AdoDataBase& database) {
    CString text;
    text.Format("Analysis database %s: %ld tables\n", database.get_filename().GetString(), database.get_table_count());
    for (long i = 0; i < database.get_table_count(); ++i) {
        CString name;
        long rows = 0;
        std::vector<CString> fields, types;
        // A table whose details cannot be had is skipped, so fewer tables may be listed than the
        // heading counts.
        if (!database.get_table_info(i, name, rows, fields, types)) continue;
        // A negative row count means the rows could not be read; the fields are listed all the
        // same.
        if (rows < 0)
            text.AppendFormat("  [%s]: rows cannot be read (%s), %zu fields\n", name.GetString(),
                              database.get_error().GetString(), fields.size());
        else
            text.AppendFormat("  [%s]: %ld rows, %zu fields\n", name.GetString(), rows, fields.size());
        for (size_t f = 0; f < fields.size(); ++f)
            text.AppendFormat("    %s  %s\n", fields[f].GetString(), types[f].GetString());
    }
    return text;
}

long CCmd3_Analysis_Database_Info::DoCmd() { return DoCmd_by_args(nullptr); }

long CCmd3_Analysis_Database_Info::DoCmd_by_args(char* args) {
    CKTUI_FilePath* file_arg = CKTUI_FilePath::find_in(mo_Messenger);
    const vorn::attach::Arguments arguments = vorn::attach::parse(*this, args, file_arg);
    auto fail = [&](const CString& reason) {
        if (file_arg) file_arg->set_failed(reason);
        CKTUI_Manager::get()->report_error(reason);
        return KTUI_CMD_FAILED;
    };
    // Checked before the empty path, so that the parser's own reason is the one reported.
    if (!arguments.refused.IsEmpty()) return fail(arguments.refused);
    if (arguments.path.IsEmpty()) return fail("NG: Analysis_Database_Info: 沒有指定檔案");
    CKT_AdoDataBase database;
    if (!database.Open(arguments.path.GetString()))
        return fail(CString("NG: Analysis_Database_Info: ") + database.get_error());
    CKTUI_Manager::get()->KTUI_output_strings(listing(database));
    return KTUI_CMD_FINISHED;
}
