/*
 * Reads a drawing file and prints it back as text. DoCmd_by_args picks a reader by form; each
 * reader fills the same text string or gives a reason in why, and the result goes to the out file
 * or the output pane. print_columns handles the column text itself, while the beam and Vandex
 * forms are passed to their own functions together with the open model.
 */
#include "CCmd3_Drawing_Read.h"

#include <map>
#include <string>

#include "CKTUI_Manager.h"
#include "text_model_file.h"
#include "CKT_DrawCtl_Column.h"
#include "CKT_Building_text_buffer.h"
#include "CStdioFile.h"
#include "CVORN_Ctl_CStdioFile.h"
#include "Drawing_Read_beams.h"
#include "Drawing_Read_vandex.h"
#include "atomic_write.h"
#include "string_helpers.h"
#include "text_codec.h"
#include "command_args.h"
#include "model_of.h"

namespace {
const vorn::ArgTable kArgs("CCmd3_Drawing_Read", {
    {.name = "form", .type = vorn::ArgType::Text,
     .help = "columns, Vandex_columns, TYPE_K, SKETRA or Vandex"},
    {.name = "file", .type = vorn::ArgType::Path, .help = "the file read (or path=)"},
    {.name = "path", .type = vorn::ArgType::Path, .help = "the file read (or file=)"},
    {.name = "out", .type = vorn::ArgType::Path, .help = "the file written; the output when none"},
});
}  // namespace

IMPLEMENT_DYNCREATE(CCmd3_Drawing_Read, CCmd3)

namespace {

long fail(const CString& message) {
    CKTUI_Manager::get()->report_error(message);
    return KTUI_CMD_FAILED;
}

const char* const kUsage =
    "NG: Drawing_Read: 需要 form=columns|Vandex_columns|TYPE_K|SKETRA|Vandex;file=<檔案>;[out=<檔案>;]";

}  // namespace

int CCmd3_Drawing_Read::print_columns(const CString& path, int cp950, std::string& out, CString& why) {
    CStdioFile in;
    CString error;
    if (!in.Open(path.GetString(), CFile::modeRead | CFile::typeText, &error)) {
        why.Format("NG: 開檔失敗, file=%s", path.GetString());
        return 0;
    }
    CVORN_Ctl_CStdioFile file;
    init_FileCtl(file, &in);
    file.scan_all_sections();
    // The version of a file with the text model file's control data; a file
    // without them (typed by hand) names its format itself.
    if (file.inq_section("POSTPROCESSOR FILES")) {
        CString version;
        file.locate_v_after("POSTPROCESSOR FILES", "FILE VERSION=", version);
        file.set_version_text(version.Trim().GetString());
    }
    // The section scan and the version lookup come first, so the file is put back to its start
    // before read_talm reads it.
    file.rewind();
    CKT_DrawCtl_Column control;
    // read_talm reports bad input by throwing a CString, turned here into the 0 and why that
    // callers expect; an exception of another type would pass through.
    try {
        control.read_talm(file);
    } catch (const CString& text) {
        why.Format("NG: Drawing_Read: %s", text.GetString());
        return 0;
    }
    CKT_TextFileBuffer buffer(CString("print"));
    // Only the UTF-8 case sets an encoding; for cp950 the buffer keeps the one it starts with.
    if (!cp950) buffer.SetEncoding(vorn::Encoding::utf8);
    CVORN_Ctl_CStdioFile print;
    init_FileCtl(print, &buffer);
    // Printing in the controller's own ml_Format, not a fixed one, keeps the record format that
    // reading left in the controller.
    control.write_data(print, 1, control.ml_Format);
    out = buffer.bytes();
    return 1;
}

long CCmd3_Drawing_Read::DoCmd() { return fail(kUsage); }

long CCmd3_Drawing_Read::DoCmd_by_args(char* args) {
    vorn::ArgValues a;
    if (!read_arguments(args, a)) return fail(a.error());
    const CString form = a.text("form"), out = a.text("out");
    // path= wins when both keys are given; file= is used only without it.
    const CString path = a.has("path") ? a.text("path") : a.text("file");
    if (form.IsEmpty() || path.IsEmpty()) return DoCmd();
    std::string text;
    CString why;
    if (form.CompareNoCase("columns") == 0) {
        // The output pane gets UTF-8 and a file gets code page 950, so the choice depends on
        // whether out is empty.
        if (!print_columns(path, out.IsEmpty() ? 0 : 1, text, why)) return fail(why);
    }
    // ---- beam drawings: TYPE_K, SKETRA, Vandex ----
    // A beam rebar text or workbook read into free drawings, printed as
    // TYPE_K text.
    else if (drawing_read_is_beam_form(form)) {
        CString note;
        if (!drawing_read_beams(model_of_database(get_database()), form, path, text, why, note))
            return fail(why);
        // The note goes to the pane ahead of the text, even when the text itself is written to a
        // file.
        if (!note.IsEmpty()) CKTUI_Manager::get()->KTUI_output_strings(note);
    }
    // ---- end of beam drawings ----
    // A Vandex workbook's column sheet, printed as column records.
    else if (form.CompareNoCase("Vandex_columns") == 0) {
        if (!drawing_read_vandex_columns(model_of_database(get_database()), path, text, why,
                                         out.IsEmpty() ? 0 : 1))
            return fail(why);
    } else {
        CString message;
        message.Format("NG: Drawing_Read: form=%s 不明, 請用 form=columns, Vandex_columns, TYPE_K, SKETRA 或 Vandex",
                       form.GetString());
        return fail(message);
    }
    if (out.IsEmpty()) {
        CKTUI_Manager::get()->KTUI_output_strings(CString(text.c_str()));
        return KTUI_CMD_FINISHED;
    }
    std::string error;
    if (!vorn::write_file_atomically(out.str(), text, &error)) {
        CString message;
        message.Format("NG: Drawing_Read: 寫檔失敗, file=%s: %s", out.GetString(), error.c_str());
        return fail(message);
    }
    CString done;
    done.Format("Drawing_Read: %s -> %s\n", path.GetString(), out.GetString());
    CKTUI_Manager::get()->KTUI_output_strings(done);
    return KTUI_CMD_FINISHED;
}
