// A drawn span's lines in the beam drawing block of the text model file: the
// span line (name in quotes, model name, sizes, left support, upper column
// width), the span's six rebar lines and, from files of 1.4.0.0 on, the
// walls on and under the beam; then one line for each inner stirrup or tie
// set of the span ("SETA ...", CVORN_RebarUseSetA), none in older files.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CKT_DrawSpan.h"
#include "CStdioFile.h"
#include "CVORN_Ctl_CStdioFile.h"
#include "CVORN_RebarUseSetA.h"
#include "beam_drawing_talm.h"

namespace {

const char* const kReader = "CKT_DrawSpan::read_talm";

// The explanatory comments before the first span of the block.
const char* const kSpanNotes[] = {
    "VORN之梁配筋圖: ",
    "   可以自ETBAS6/8之conker梁配筋圖",
    "   可以自建文字檔產生梁配筋圖",
    "   可以將模型梁與非模型梁混合",
    "   可以在既有模型梁增刪,插入單跨",
    "   可以梁端可為上柱,下柱,下梁等",
    "   可以多跨合併跨而且保持對應關係",
    "   可以逆向編號",
    "   可以多層配筋",
    "   可以多種主筋",
    "   可以畫出高差",
    "VORN之對位機制:依據最高樓層與模型編號與ETBAS6/8建立對應關係",
    "               對位成功,則全棟設計後,才會自動更新鋼筋量",
    "                        則有橫向梁時,才會自動畫出虛線",
    "任意輸入梁時: 記得將模型編號設為非模型編號,例如nil",
    "",
    "繪圖     模型                     本跨    梁頂     左下    左下    左下    左上",
    "名稱     編號    梁寬     梁深    心長    高差    梁/柱      寬      深    柱寬",
};

// The most bars a layer, hoop set or side-bar group holds (one byte each in
// the drawing's bars).
constexpr long kMostBars = 255;

// Throws the reader's text for the six rebar lines, naming them.
[[noreturn]] void throw_rebar(CVORN_Ctl_CStdioFile& file, long first, long last, const char* why) {
    CString text;
    text.Format("%s 配筋資料錯誤: %s", kReader, why);
    CStdioFile* f = file.get_file();
    const CString path = f ? f->GetFilePath() : CString();
    if (first > 0 && last > first)
        text.AppendFormat(" (file %s, lines %ld-%ld)", path.GetString(), first, last);
    else if (first > 0)
        text.AppendFormat(" (file %s, line %ld)", path.GetString(), first);
    throw text;
}

}  // namespace

int CKT_DrawSpan::write_data(CVORN_Ctl_CStdioFile& file, int flag) {
    CStdioFile& out = *file.get_file();
    if (flag)
        for (const char* note : kSpanNotes) file.write_comment(2, note);
    CString line;
    line.Format("%c%s%c", '"', get_name().GetString(), '"');
    const CString model = mo_Model_Name.IsEmpty() ? CString("nil") : beam_drawing_talm::field(mo_Model_Name);
    line.AppendFormat(" %8s", model.GetString());
    line.AppendFormat("  %7.2f %7.2f %7.2f %7.2f        %s %7.2f\n", md_Width, md_Depth, md_Length_C2C,
                      md_Relative_Height, beam_drawing_talm::support_text(mo_Support_LD).GetString(),
                      md_UpColumn_Width_L);
    out.WriteString(line);
    mo_Rebar.write_talm(out);
    if (flag) {
        file.write_comment(2, "梁頂牆位: 牆數x2  (x0  x1) ...");
        file.write_comment(2, "梁底牆位: 牆數x2  (x0  x1) ...");
    }
    file.write_n_fields(mo_Walls_Top, "%.3f");
    file.write_n_fields(mo_Walls_Btm, "%.3f");
    for (CRecord* child : mo_Rebar.get_children())
        if (auto* set = dynamic_cast<CVORN_RebarUseSetA*>(child)) {
            std::string text = set->inq_talm_line();
            text += '\n';
            out.WriteString(text.c_str());
        }
    return 1;
}

int CKT_DrawSpan::read_talm(CVORN_Ctl_CStdioFile& file) {
    std::vector<CString> f;
    if (file.read_n_fields(f) != 10) file.throw_error("%s%s", kReader, "單跨之斷面或柱寬之欄位數不足");
    const double width = beam_drawing_talm::number(file, f[2]);
    const double depth = beam_drawing_talm::number(file, f[3]);
    const double length = beam_drawing_talm::number(file, f[4]);
    const double height = beam_drawing_talm::number(file, f[5]);
    const double column = beam_drawing_talm::number(file, f[9]);
    if (width <= 0.0 || depth <= 0.0 || length <= 0.0)
        file.throw_error("%s 梁寬、梁深與心長須大於 0: %s %s %s", kReader, f[2].GetString(), f[3].GetString(),
                         f[4].GetString());
    CVORN_Support support = mo_Support_LD;
    beam_drawing_talm::read_support(file, kReader, f[6], f[7], f[8], support);

    // The six rebar lines, each line's number kept to name it.
    std::vector<CString> rows(6);
    long lines[6] = {};
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!file.read_string(rows[i])) {
            const long at = file.inq_line_last_read();
            throw_rebar(file, at, 0, "配筋資料之行數不足 (T, B, S, A, R, W 六行)");
        }
        lines[i] = file.inq_line_last_read();
    }
    CVORN_MemberRebar_BeamRC rebar;
    if (!rebar.read_talm_lines(rows))
        throw_rebar(file, lines[0], lines[5], "欄位數不符, 或鋼筋號數不在使用中之鋼筋表");
    for (int c = 0; c < 3; ++c) {
        const CKT_Beam_Section_Rebar_Core& core = rebar.mo_Core[c];
        for (int g = 0; g < 2; ++g)
            for (long n : core.mo_Group[g].ml_Num)
                if (n > kMostBars) throw_rebar(file, lines[g], 0, "根數超過 255");
        if (core.mo_Stirrup.ml_Num > kMostBars || core.mo_Stirrup.ml_Num < 0)
            throw_rebar(file, lines[2], 0, "箍筋組數須在 0 到 255 之間");
    }
    if (rebar.ml_Torsion_Num > kMostBars) throw_rebar(file, lines[5], 0, "根數超過 255");

    // The walls, in files that hold them.
    std::vector<float> walls[2];
    if (std::strcmp(file.inq_version_text().GetString(), "1.4.0.0") >= 0) {
        for (std::vector<float>& list : walls) {
            if (file.read_n_fields(list) < 0) file.throw_error("%s 牆位資料不足 (梁頂, 梁底各一行)", kReader);
            if (list.size() % 2 != 0) file.throw_error("%s 牆位須成對 (x0 x1)", kReader);
        }
    }

    // The sets: the lines that begin with their tag (a span line begins
    // with its name in quotes, the drawing's right end with its support).
    std::vector<std::unique_ptr<CVORN_RebarUseSetA>> sets;
    for (;;) {
        CStdioFile& in = *file.get_file();
        const ULONGLONG at = in.GetPosition();
        CString line;
        if (!file.read_string(line)) break;
        if (!CVORN_RebarUseSetA::is_talm_line(line)) {
            in.Seek(static_cast<LONGLONG>(at), CFile::begin);
            break;
        }
        auto set = std::make_unique<CVORN_RebarUseSetA>();
        const std::string why = set->read_talm_line(line);
        if (!why.empty()) file.throw_error("%s 內箍筋,內繫筋資料錯誤: %s", kReader, why.c_str());
        sets.push_back(std::move(set));
    }

    // All read: the span takes it.
    set_name(f[0]);
    set_model_name(f[1]);
    md_Width = static_cast<float>(width);
    md_Depth = static_cast<float>(depth);
    md_Length_C2C = static_cast<float>(length);
    md_Relative_Height = static_cast<float>(height);
    md_UpColumn_Width_L = static_cast<float>(column);
    mo_Support_LD = support;
    mo_Rebar.copy_rebar(rebar);
    mo_Rebar.empty();
    for (std::unique_ptr<CVORN_RebarUseSetA>& set : sets)
        if (mo_Rebar.add_record(set.get())) set.release();
    mo_Walls_Top = std::move(walls[0]);
    mo_Walls_Btm = std::move(walls[1]);
    return 1;
}
