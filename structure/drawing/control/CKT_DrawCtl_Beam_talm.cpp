// The beam drawing block of the text model file, its two upper levels: the
// controller's section DRAWING_FLOORS_BEAMS (sheets per row; scale, sheet
// width and height) and one BEAM-PAGE section per sheet (its name, the
// number of its drawings). The drawings and spans write and read their own
// lines (CKT_DrawBeams_talm.cpp, CKT_DrawSpan_talm.cpp).
#include <memory>
#include <vector>

#include "CKT_DrawBeams.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawSheet_Beam.h"
#include "CKT_Floor.h"
#include "CKT_Model.h"
#include "CStdioFile.h"
#include "CVORN_Ctl_CStdioFile.h"
#include "beam_drawing_talm.h"
#include "model_of.h"

namespace {

const char* const kSection = "DRAWING_FLOORS_BEAMS";

// The drawings of the sheet that the block can hold: those standing on a
// story (a drawing's header names its start story).
std::vector<CKT_DrawBeams*> drawings_written(CKT_DrawSheet_Beam& sheet) {
    // The count and the drawings that the sheet's write_data puts out both come from this one
    // filtered list. A drawing without a start story is left out of both, so the number read back
    // matches the blocks that follow it.
    std::vector<CKT_DrawBeams*> all, out;
    beam_drawing_talm::drawings_below(&sheet, all);
    for (CKT_DrawBeams* drawing : all)
        if (drawing->get_floor_start()) out.push_back(drawing);
    return out;
}

}  // namespace

// ---- controller -------------------------------------------------------------------------------

int CKT_DrawCtl_Beam::write_data(CVORN_Ctl_CStdioFile& file, int) {
    CStdioFile& out = *file.get_file();
    const CString& comment = file.inq_comment();
    CString line;
    out.WriteString("\n");
    line.Format("%sDRAWING_FLOORS_BEAMS %6s 各樓層要繪圖之梁資料\n", file.inq_prefix().GetString(),
                comment.GetString());
    out.WriteString(line);
    line.Format("%-5d   %30s 圖紙排列時之每列張數\n", get_Sheets_Per_Row(), comment.GetString());
    out.WriteString(line);
    double width = 0.0, height = 0.0;
    get_dimension(width, height);
    line.Format("%5s %5.1f %5.1f %20s 比例尺 圖紙寬\t圖紙高\n", scale_text().GetString(), width, height,
                comment.GetString());
    out.WriteString(line);
    std::vector<CKT_DrawSheet*> sheets;
    get_DrawSheets(sheets);
    bool first = true;
    for (CKT_DrawSheet* sheet : sheets) {
        // Sheets of another class are passed over without touching first, so the explanations go
        // to the first beam sheet that is really written and to no later one.
        auto* beams = dynamic_cast<CKT_DrawSheet_Beam*>(sheet);
        if (!beams) continue;
        beams->write_data(file, first ? 1 : 0);
        first = false;
    }
    return 1;
}

// The same reading for callers that want no notes: the text about a corrected row count is dropped
// with the local string.
int CKT_DrawCtl_Beam::read_talm(CVORN_Ctl_CStdioFile& file) {
    CString notes;
    return read_talm(file, notes);
}

int CKT_DrawCtl_Beam::read_talm(CVORN_Ctl_CStdioFile& file, CString& notes) {
    file.locate_section_next(kSection);
    long per_row = get_Sheets_Per_Row();
    file.read_1_field(per_row);
    // A count of 0 or less is mended, not refused: -2 in the file becomes 1. The note is made
    // before per_row changes, so it still shows the value that was read.
    if (per_row < 1) {
        // The grid needs one sheet a row at least.
        const long line = file.inq_line_last_read();
        notes.AppendFormat("\r\n   %s: 圖紙排列時之每列張數 %ld 不合理, 改為 1 (line %ld)", kSection, per_row, line);
        per_row = 1;
    }
    std::vector<CString> f;
    // Exactly three fields are needed: f[0] the scale, f[1] the width, f[2] the height. A line
    // with only two stops here, before f[2] is touched.
    if (file.read_n_fields(f) != 3) file.throw_error("%s :  data error !", kSection);
    const double width = beam_drawing_talm::number(file, f[1]);
    const double height = beam_drawing_talm::number(file, f[2]);
    if (width <= 0.0 || height <= 0.0)
        file.throw_error("%s :  data error ! 圖紙寬與圖紙高須大於 0: %s %s", kSection, f[1].GetString(),
                         f[2].GetString());
    // The settings are taken over only after the size has passed its check, so a bad line throws
    // with the old row count, scale and size still in place.
    set_Sheets_Per_Row(per_row);
    set_sheet_of_file(f[0], width, height);

    CKT_Model* building = model_of(this);
    // Each turn reads one BEAM-PAGE section until none is found. The block stores no number of
    // sheets, unlike the number of drawings inside a sheet.
    for (;;) {
        auto sheet = std::make_unique<CKT_DrawSheet_Beam>();
        if (!sheet->read_talm(file, building)) break;
        // Until here the unique_ptr owns the sheet, so a throw inside its read_talm deletes the
        // half-read one, while the sheets added in earlier turns stay. The location is worked out
        // once the sheet is among the controller's records.
        CKT_DrawSheet_Beam* kept = sheet.release();
        add_record(kept);
        cal_sheet_location(kept);
    }
    return 1;
}

// ---- sheet ------------------------------------------------------------------------------------

int CKT_DrawSheet_Beam::write_data(CVORN_Ctl_CStdioFile& file, int flag) {
    CStdioFile& out = *file.get_file();
    const CString& comment = file.inq_comment();
    const std::vector<CKT_DrawBeams*> drawings = drawings_written(*this);
    CString line;
    out.WriteString("\n");
    line.Format("%sBEAM-PAGE\n", file.inq_prefix().GetString());
    out.WriteString(line);
    line = beam_drawing_talm::field(get_name());
    if (flag) line.AppendFormat("   %30s 圖紙名稱", comment.GetString());
    line += "\n";
    out.WriteString(line);
    line.Format("%-2d", static_cast<int>(drawings.size()));
    if (flag) line.AppendFormat("%36s 連續梁數量", comment.GetString());
    line += "\n";
    out.WriteString(line);
    bool first = true;
    for (CKT_DrawBeams* drawing : drawings) {
        // With flag 1 the first drawing gets 1 and the second 0; with flag 0 each drawing gets 0.
        // So the explanations appear once in the whole block.
        drawing->write_data(file, first && flag ? 1 : 0);
        first = false;
    }
    return 1;
}

int CKT_DrawSheet_Beam::read_talm(CVORN_Ctl_CStdioFile& file, CKT_Model* building) {
    try {
        file.locate_section_next0("BEAM-PAGE");
    } catch (const CString&) {
        // A CString thrown by the search is taken as "no sheet left", and 0 is the normal end of
        // the controller's loop. Errors met after this point leave the method as exceptions.
        return 0;
    }
    CString name;
    if (!file.read_1_field(name)) file.throw_error("%s", " no name of sheet !");
    set_name(name);
    long count = 0;
    // 0 is accepted and gives a sheet without drawings, which write_data can produce too; a
    // missing or negative number is an error.
    if (!file.read_1_field(count) || count < 0) file.throw_error("%s", " data error");
    for (long i = 1; i <= count; ++i) {
        // A drawing joins the sheet only after it has been read whole; one that fails is deleted
        // by its unique_ptr. The message counts from 1, so the third of five is named 3/5.
        auto drawing = std::make_unique<CKT_DrawBeams>();
        if (!drawing->read_talm(file, building))
            file.throw_error("reading error: page=%s 連續梁序號= %d/%d", name.GetString(), static_cast<int>(i),
                             static_cast<int>(count));
        add_record(drawing.release());
    }
    return 1;
}
