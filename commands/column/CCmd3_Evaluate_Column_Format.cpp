#include "CCmd3_Evaluate_Column_Format.h"
#include "dialog_codes.h"

#include <algorithm>
#include <filesystem>

#include "CKTUI_Manager.h"
#include "CStdioFile.h"
#include "DialogDriver.h"
#include "CVORN_Ctl_CStdioFile.h"
#include "CVORN_RebarTableCtl.h"
#include "KTUI_profile.h"
#include "MessageService.h"
#include "atomic_write.h"
#include "string_helpers.h"

IMPLEMENT_DYNCREATE(CCmd3_Evaluate_Column_Format, CCmd3)

namespace {

constexpr const char* kProfile = "CCmd3_Evaluate_Column_Format";

double bar_diameter(long number) { return REBAR_DIAMETER(number - 3); }

double largest_diameter(const std::vector<long>& bars) {
    double d = 0.0;
    for (long n : bars) d = std::max(d, bar_diameter(n));
    return d;
}

std::string joined(const CString& folder, const CString& name) {
    std::string f = folder.str();
    if (!f.empty() && f.back() != '/') f += '/';
    return f + name.str();
}

}  // namespace

CCmd3_Evaluate_Column_Format::CCmd3_Evaluate_Column_Format() { profile_io(0); }

void CCmd3_Evaluate_Column_Format::profile_io(long io) {
    if (io == 0) {
        mo_Path = ini_read(kProfile, "path");
        mo_Name_In_Prev = ini_read(kProfile, "name_in_prev");
        return;
    }
    ini_write(kProfile, "path", "", "%s", mo_Path.GetString());
    ini_write(kProfile, "name_in_prev", "", "%s", mo_Name_In_Prev.GetString());
}

long CCmd3_Evaluate_Column_Format::DoCmd() {
    DLG();
    return 0;
}

long CCmd3_Evaluate_Column_Format::DLG() {
    if (get_dlg_type() == 2) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonApply, "套用", 0);
    dlg_item_Defbutton(kButtonUndo, "放棄", 0);
    dlg_item_Defbutton(kButtonRun, "存檔", 0);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);
    dlg_item_group("檔案");
    ml_Button_Pick = dlg_item_button("選輸入檔", 1);
    dlg_item_text("路徑", mo_Path, 0, 1);
    dlg_item_text("輸入檔名", mo_Name_In, 0, 1);
    dlg_item_text("輸出檔名", mo_Name_Out, 0, 1);
    std::error_code ec;
    const bool ready = !mo_Name_In.IsEmpty() && std::filesystem::is_regular_file(joined(mo_Path, mo_Name_In), ec) &&
                       !mo_Name_Out.IsEmpty();
    CString caption;
    caption.Format("Compute %ld", ready ? 1L : 0L);
    dlg_item_buttons(caption, 0, 5, &ml_Button_Compute, nullptr);
    dlg_item_expand();
    dlg_display();
    return 1;
}

long CCmd3_Evaluate_Column_Format::OnGridNotify(unsigned long long code, long long item) {
    const long id = dlg_getItemID(item);
    if (code == kGridButton && id == ml_Button_Pick) {
        const CString initial = mo_Path + (mo_Name_In_Prev.IsEmpty() ? CString("*.txt") : mo_Name_In_Prev);
        std::optional<std::string> path =
            vorn::MessageService::get().ask_text("Coulum Files (*.txt)|*.TXT|All Files (*.*)|*.*||", "開啟輸入檔",
                                                 initial);
        std::error_code ec;
        if (!path || !std::filesystem::is_regular_file(*path, ec)) return 0;
        // A bare name is a file of the working folder, not of "/".
        std::filesystem::path p = std::filesystem::absolute(*path, ec);
        if (ec) p = *path;
        mo_Path = (p.parent_path().string() + "/").c_str();
        mo_Name_In = p.filename().string().c_str();
        mo_Name_In_Prev = mo_Name_In;
        mo_Name_Out.Format("%s-out%s", p.stem().string().c_str(), p.extension().string().c_str());
        DLG();
        return 0;
    }
    if (code == kGridValueChanged) {
        for (const CVORN_DlgRow& r : dlg_rows())
            if (r.id == id && (r.var == &mo_Name_Out || r.var == &mo_Name_In || r.var == &mo_Path)) DLG();
        return 0;
    }
    if (code == kGridButtonsItem && id == ml_Button_Compute) {
        try {
            evaluate();
        } catch (const CString& text) {
            AfxMessageBox(text, MB_OK);
            // Said in the output too, and a script's press fails with it.
            CKTUI_Manager::get()->report_error(text);
            vorn::DialogDriver::refuse_statement(text.str());
        }
        profile_io(1);
    }
    return 0;
}

std::vector<CCmd3_Evaluate_Column_Format::Block> CCmd3_Evaluate_Column_Format::read_blocks(const CString& path) {
    CStdioFile file;
    if (!file.Open(path, CFile::modeRead | CFile::typeText)) {
        CString text;
        text.Format("NG:fail to open %s", path.GetString());
        throw text;
    }
    CVORN_Ctl_CStdioFile ctl;
    ctl.init(&file, "VORN_TALM ", "$", " ,\t", ", ");
    std::vector<Block> blocks;
    Block block;
    long line_in_block = 0;
    auto close = [&] {
        const bool keep = !block.name.IsEmpty() && block.b > 0 && block.h > 0 && block.cover > 0 &&
                          block.value > 0 && !block.rows.empty();
        if (keep) blocks.push_back(block);
        block = Block();
        line_in_block = 0;
    };
    CString raw;
    while (file.ReadString(raw)) {
        CString cleaned;
        const int type = ctl.cal_row_type(raw, cleaned);
        if (type == CVORN_Ctl_CStdioFile::row_blank) {
            close();
            continue;
        }
        if (type == CVORN_Ctl_CStdioFile::row_comment) continue;
        if (type != CVORN_Ctl_CStdioFile::row_data) {
            CString text;
            text.Format("NG: %s", raw.GetString());
            AfxMessageBox(text, MB_OK);
            continue;
        }
        std::vector<double> numbers;
        string_2_tokens(cleaned, numbers, " \t");
        switch (line_in_block++) {
            case 0: block.name = cleaned; break;
            case 1:
                if (numbers.size() == 2) block.b = numbers[0], block.h = numbers[1];
                break;
            case 2:
                if (numbers.size() == 2) block.hoop = static_cast<long>(numbers[0]), block.cover = numbers[1];
                break;
            case 3:
                if (numbers.size() == 1) block.value = numbers[0];
                break;
            default:
                if (numbers.size() >= 2) {
                    std::vector<long> row;
                    for (double n : numbers) row.push_back(static_cast<long>(n));
                    block.rows.push_back(row);
                }
        }
    }
    close();
    return blocks;
}

void CCmd3_Evaluate_Column_Format::write_block(CString& out, const Block& block, int direction) {
    const std::vector<long>& top = block.rows.front();
    const std::vector<long>& bottom = block.rows.back();
    if (top.size() != bottom.size()) throw CString("NG: 上下排配筋不等數");
    std::vector<std::vector<long>> lines;
    if (direction == 1) {
        lines = block.rows;
    } else {
        const size_t n = top.size();
        for (size_t i = 0; i < n; ++i) {
            std::vector<long> line;
            if (i == 0 || i + 1 == n) {
                for (const std::vector<long>& row : block.rows) line.push_back(i == 0 ? row.front() : row.back());
            } else {
                line = {top[i], bottom[i]};
            }
            lines.push_back(line);
        }
    }
    const double extent = direction == 0 ? block.b : block.h;
    const double hoop = bar_diameter(block.hoop);
    const double first = hoop + block.cover + largest_diameter(lines.front()) / 2.0;
    const double last = extent - block.cover - hoop - largest_diameter(lines.back()) / 2.0;
    out.AppendFormat("%s\n", block.name.GetString());
    out.AppendFormat("%.0lf %.0lf\n", direction == 0 ? block.b : block.h, direction == 0 ? block.h : block.b);
    double position = first;
    const long full = static_cast<long>(lines.front().size());
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) position = i + 1 == lines.size() ? last : position + (last - first) / (lines.size() - 1.0);
        out.AppendFormat("%7.2lf %4.0lf", position, block.value);
        const std::vector<long>& bars = lines[i];
        const bool inner = i > 0 && i + 1 < lines.size();
        if (inner && bars.size() == 2) {
            out.AppendFormat("%3ld", bars[0]);
            out += CString(std::string(static_cast<size_t>(std::max(3 * full - 6, 0L)), ' ').c_str());
            out.AppendFormat("%3ld", bars[1]);
        } else {
            for (long bar : bars) out.AppendFormat("%3ld", bar);
        }
        out += "\n";
    }
}

long CCmd3_Evaluate_Column_Format::evaluate() {
    if (AfxMessageBox("Note:\n 上下排柱主筋要等數\n 左右邊柱主筋要等數\n 必須為單根主筋,不處理束筋\n continue ?\n",
                      MB_YESNO | MB_ICONQUESTION) != IDYES)
        return 0;
    const CString input = joined(mo_Path, mo_Name_In).c_str();
    const std::string output = joined(mo_Path, mo_Name_Out);
    const std::vector<Block> blocks = read_blocks(input);
    CString text = "$X向\n";
    auto write_out = [&] {
        std::string error;
        if (!vorn::write_file_atomically(output, text.str(), &error)) {
            CString message;
            message.Format("NG:fail to open %s", output.c_str());
            throw message;
        }
    };
    // A block refused stops the run before anything is written: the last
    // output stays as it was, never a part of this run's in its place.
    for (size_t k = 0; k < blocks.size(); ++k) {
        if (k > 0) text += "\n";
        write_block(text, blocks[k], 0);
    }
    text += "\n$Y向\n";
    for (size_t k = 0; k < blocks.size(); ++k) {
        if (k > 0) text += "\n";
        write_block(text, blocks[k], 1);
    }
    write_out();
    CString done;
    done.Format("讀檔完成 !\n計算完成!\n輸出完成 !\n已處理之柱斷面數: %ld\n", static_cast<long>(blocks.size()));
    AfxMessageBox(done, MB_OK);
    return static_cast<long>(blocks.size());
}
