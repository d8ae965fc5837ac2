#include "CCmd3Structure_Import_Rebar_RC_Beam.h"
#include "dialog_codes.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "CKTUI_Manager.h"
#include "CKT_Beam.h"
#include "CKT_Beam_RC.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawBeams_Exchange.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawSheet_Beam.h"
#include "CKT_DrawSpan.h"
#include "CKT_Floor.h"
#include "CKT_Frame.h"
#include "CKT_Model.h"
#include "CVORN_FloorGroup.h"
#include "DialogDriver.h"
#include "KTUI_notify.h"
#include "KTUI_profile.h"
#include "MessageService.h"
#include "command_args.h"
#include "input_file.h"
#include "typed_args.h"

IMPLEMENT_DYNCREATE(CCmd3Structure_Import_Rebar_RC_Beam, CCmd3)

namespace {

const vorn::ArgTable kArgs("CCmd3Structure_Import_Rebar_RC_Beam", {
    {.name = "file", .type = vorn::ArgType::Path, .help = "the file, in the model folder", .required = true},
    {.name = "format", .type = vorn::ArgType::Choice, .help = "simple (TYPE_K) or sketra", .choices = "simple|sketra"},
    {.name = "existing", .type = vorn::ArgType::Choice,
     .help = "the drawings of the same beams already there: replace or add (required when there are some)",
     .choices = "replace|add"},
});

const char* const kSection = "CCmd3Structure_Import_Rebar_RC_Beam";
const char* const kFilter = "RC Beam Rebar Files (*.dat;*.inp;*.txt)|*.dat;*.inp;*.txt|All Files (*.*)|*.*||";
const char* const kFormats[2] = {"sketra", "simple"};

void refuse(const CString& text) {
    vorn::refuse_command(text);
    vorn::DialogDriver::refuse_statement(text.str());
}

// The folder part of a path, with its separator ("" for a bare name).
std::string folder_of(const std::string& path) {
    const size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

bool same_folder(const std::string& a, const std::string& b) {
    std::error_code ec;
    return std::filesystem::equivalent(a.empty() ? "." : a, b.empty() ? "." : b, ec);
}

// The first story of the beam floor group that lists story (the building's
// stories run top first) and the group's story count; the story alone when
// no group lists it.
void floor_group_start(CKT_Model& building, CKT_Floor* story, CKT_Floor*& start, long& count) {
    start = story;
    count = 1;
    const int group = story->floorgroup_get_id(RUNTIME_CLASS(CKT_Beam)).get_group();
    if (group < 0) return;
    std::vector<CKT_Floor*> members;
    for (CKT_Floor* f : building.get_Floors().get_list())
        if (f && f->floorgroup_get_id(RUNTIME_CLASS(CKT_Beam)).get_group() == group) members.push_back(f);
    if (members.empty()) return;
    start = members.front();
    count = static_cast<long>(members.size());
}

// Ties the spans of a block to the beams its frame holds on its story, so
// that the drawing keeps the frame the file names (and its spans their
// beams): the run of the frame's beams there, in frame order, as long as
// the block, each span as long as its beam (within 1 cm), preferring a run
// whose beams the spans name ("<B4>"). When no run of the named beams fits
// (a beam between two drawn spans was deleted on a story of the run, its
// span taken out of the drawing), each span is tied to the beam of the frame
// it names, in frame order and as long as the span; else to the one run that
// fits by length. Nothing is tied when none fits or two runs fit alike.
void tie_to_frame(CKT_Model& building, CKT_Floor* story, const CString& frame_name, CKT_DrawBeams& drawing) {
    CKT_Frame* frame = frame_name.IsEmpty() || !story ? nullptr : building.get_Frames().search_name(frame_name);
    if (!frame) return;
    std::vector<CKT_Beam_RC*> all, beams;
    frame->get_beams_RC(all);
    for (CKT_Beam_RC* b : all)
        if (b && b->get_ancestor(RUNTIME_CLASS(CKT_Floor)) == story) beams.push_back(b);
    std::vector<CKT_DrawSpan*> spans;
    drawing.get_DrawSpans(spans);
    const size_t n = spans.size();
    if (n == 0 || beams.size() < n) return;
    long chosen = -1;
    int chosen_named = -1, ties = 0;
    for (size_t first = 0; first + n <= beams.size(); ++first) {
        bool fits = true;
        int named = 1;
        for (size_t i = 0; i < n && fits; ++i) {
            const CKT_Beam_RC* b = beams[first + i];
            fits = std::fabs(b->inq_c2c_length() - spans[i]->get_Length_C2C()) <= 1.0;
            const CString name = spans[i]->get_name();
            if (name != b->get_name() && name.Find("<" + b->get_name() + ">") < 0) named = 0;
        }
        if (!fits) continue;
        if (named > chosen_named) {
            chosen = static_cast<long>(first);
            chosen_named = named;
            ties = 1;
        } else if (named == chosen_named) {
            ++ties;
        }
    }
    const auto tie_run = [&] {
        for (size_t i = 0; i < n; ++i)
            spans[i]->set_model_name(beams[static_cast<size_t>(chosen) + i]->get_name().GetString());
    };
    if (chosen >= 0 && chosen_named == 1) {
        if (ties == 1) tie_run();
        return;
    }
    std::vector<const CKT_Beam_RC*> named;
    size_t next = 0;
    for (size_t i = 0; i < n && named.size() == i; ++i) {
        const CString name = spans[i]->get_name();
        size_t at = next;
        while (at < beams.size() && name.Find("<" + beams[at]->get_name() + ">") < 0) ++at;
        if (at == beams.size() || std::fabs(beams[at]->inq_c2c_length() - spans[i]->get_Length_C2C()) > 1.0) break;
        named.push_back(beams[at]);
        next = at + 1;
    }
    if (named.size() == n) {
        for (size_t i = 0; i < n; ++i) spans[i]->set_model_name(named[i]->get_name().GetString());
        return;
    }
    if (chosen >= 0 && ties == 1) tie_run();
}

// Two drawings of the same beams: the same run of stories and, span by
// span, the same model beam (a span tied to none: the same span name).
bool same_beams(const CKT_DrawBeams& a, const CKT_DrawBeams& b) {
    if (a.get_floor_start() != b.get_floor_start() || a.get_floor_count() != b.get_floor_count()) return false;
    std::vector<CKT_DrawSpan*> x, y;
    a.get_DrawSpans(x);
    b.get_DrawSpans(y);
    if (x.empty() || x.size() != y.size()) return false;
    for (size_t i = 0; i < x.size(); ++i) {
        if (!x[i] || !y[i]) return false;
        const bool tied = !x[i]->get_model_name().IsEmpty() && x[i]->get_model_name() != "nil";
        if (tied ? x[i]->get_model_name() != y[i]->get_model_name()
                 : CString(x[i]->get_name()).Trim() != CString(y[i]->get_name()).Trim())
            return false;
    }
    return true;
}

// A need the file prints rounded (areas to 0.01 cm2, Av/s to 0.0001 cm):
// the old span's where the file's value is the old one as printed.
void take_printed(double& read, double old, double step) {
    if (std::fabs(read - old) <= 0.5 * step + 1e-9) read = old;
}

// What the file does not carry of a span it draws again comes from the
// span it replaces: the needs it prints rounded, the torsion needs it does
// not print, the walls on and under the beam, and the inner stirrup and tie
// sets (the span editor's hand work). False when there were no sets to take.
bool take_from_replaced(CKT_DrawSpan& span, const CKT_DrawSpan& old) {
    if (span.get_walls_top().empty()) span.get_walls_top() = old.get_walls_top();
    if (span.get_walls_btm().empty()) span.get_walls_btm() = old.get_walls_btm();
    CVORN_MemberRebar_BeamRC& to = span.get_rebar();
    const CVORN_MemberRebar_BeamRC& from = old.get_rebar();
    for (int c = 0; c < 3; ++c) {
        CKT_Beam_Section_Rebar_Core& core = to.mo_Core[c];
        const CKT_Beam_Section_Rebar_Core& was = from.mo_Core[c];
        take_printed(core.md_As_Top, was.md_As_Top, 0.01);
        take_printed(core.md_As_Bot, was.md_As_Bot, 0.01);
        take_printed(core.md_Av_s, was.md_Av_s, 0.0001);
        core.md_At_s = was.md_At_s;
        core.md_Avtt_s = was.md_Avtt_s;
    }
    take_printed(to.md_Al, from.md_Al, 0.01);
    if (!to.get_children().empty() || from.get_children().empty()) return false;
    to.copy_sets(from);
    return true;
}

}  // namespace

CCmd3Structure_Import_Rebar_RC_Beam::CCmd3Structure_Import_Rebar_RC_Beam() { profile_io(0); }

CCmd3Structure_Import_Rebar_RC_Beam::~CCmd3Structure_Import_Rebar_RC_Beam() { profile_io(1); }

void CCmd3Structure_Import_Rebar_RC_Beam::profile_io(long io) {
    if (io) {
        ini_write(kSection, "Format_ID", nullptr, "%ld", ml_Format_Index);
        return;
    }
    if (ini_read(kSection, "Format_ID", "1", nullptr, "%ld", &ml_Format_Index) != 1 || ml_Format_Index < 0 ||
        ml_Format_Index > 1)
        ml_Format_Index = 1;
}

long CCmd3Structure_Import_Rebar_RC_Beam::DoCmd() {
    mp_Building = dynamic_cast<CKT_Model*>(get_database());
    if (!mp_Building || mp_Building->get_Floors().get_list().empty()) {
        refuse("No floor, need open *.TALM file !");
        return KTUI_CMD_FINISHED;
    }
    mo_Folder = vorn::folder_with_separator(mp_Building->get_database_filepath());
    DLG();
    return KTUI_CMD_STAY;
}

long CCmd3Structure_Import_Rebar_RC_Beam::DoCmd_by_args(char* args) {
    if (!args || !*args) return DoCmd();
    mp_Building = dynamic_cast<CKT_Model*>(get_database());
    if (!mp_Building || mp_Building->get_Floors().get_list().empty()) {
        vorn::refuse_command("No floor, need open *.TALM file !");
        return KTUI_CMD_FAILED;
    }
    vorn::ArgValues a;
    if (!read_arguments(args, a)) {
        vorn::refuse_command(a.error());
        return KTUI_CMD_FAILED;
    }
    mo_Folder = vorn::folder_with_separator(mp_Building->get_database_filepath());
    const std::string file = a.text("file").str();
    const std::string folder = folder_of(file);
    if (!folder.empty() && !same_folder(folder, mo_Folder.str())) {
        CString text;
        text.Format("NG: 檔案路徑必須為%s", mo_Folder.GetString());
        vorn::refuse_command(text);
        return KTUI_CMD_FAILED;
    }
    mo_File = CString(file.substr(folder.size()).c_str());
    if (a.has("format")) ml_Format_Index = a.text("format").CompareNoCase("sketra") == 0 ? 0 : 1;
    mb_Typed = true;
    ml_Existing = !a.has("existing") ? 0 : a.text("existing").CompareNoCase("replace") == 0 ? 1 : 2;
    return import_file() ? static_cast<long>(KTUI_CMD_FINISHED) : static_cast<long>(KTUI_CMD_FAILED);
}

long CCmd3Structure_Import_Rebar_RC_Beam::DLG() {
    if (get_dlg_type() == 2 && dlg_is_displayed()) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonApply, "套用", 0);
    dlg_item_Defbutton(kButtonRun, "計算", 1);
    dlg_item_Defbutton(kButtonUndo, "放棄", 0);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);
    dlg_item_group("1. 檔案");
    dlg_item_text("Path", mo_Folder, 0, 0);
    if (CKT_DrawCtl_Beam* control = mp_Building->get_DrawCtl_Beam())
        control->get_Parameters().edit_ui_format(this, 1, 0);
    dlg_item_combo("1.2 檔案格式", std::vector<CString>{kFormats[0], kFormats[1]}, ml_Format_Index, 1);
    mo_Kept_File = mo_File;
    ml_Id_File = dlg_item_filebox("Open File", kDlgFileOpen, mo_File, kFilter, 1);
    dlg_item_expand();
    dlg_display();
    return 1;
}

long CCmd3Structure_Import_Rebar_RC_Beam::OnGridNotify(unsigned long long code, long long item) {
    const long id = dlg_getItemID(item);
    if (CKT_DrawCtl_Beam* control = mp_Building ? mp_Building->get_DrawCtl_Beam() : nullptr)
        if (control->get_Parameters().OnGridNotify(this, code, item)) return 0;
    if (code != kGridValueChanged || id != ml_Id_File) return 0;
    const std::string chosen = mo_File.str();
    const std::string folder = folder_of(chosen);
    if (!folder.empty() && !same_folder(folder, mo_Folder.str())) {
        mo_File = mo_Kept_File;
        dlg_flushControl_Item(&mo_File);
        CString text;
        text.Format("NG: 檔案路徑必須為%s", mo_Folder.GetString());
        refuse(text);
        return 0;
    }
    mo_File = CString(chosen.substr(folder.size()).c_str());
    mo_Kept_File = mo_File;
    dlg_flushControl_Item(&mo_File);
    return 0;
}

long CCmd3Structure_Import_Rebar_RC_Beam::CBS() {
    // Each 計算 asks again what becomes of the drawings already there.
    ml_Existing = 0;
    return import_file();
}

int CCmd3Structure_Import_Rebar_RC_Beam::import_file() {
    const CString path = mo_Folder + mo_File;
    // The file read is one of the model's folder: a link there that leads
    // out of it is refused as a path outside would be.
    if (!mo_File.IsEmpty()) {
        std::error_code ec;
        const std::filesystem::path target = std::filesystem::canonical(path.str(), ec);
        if (!ec && !same_folder(target.parent_path().string(), mo_Folder.str())) {
            CString text;
            text.Format("NG: 檔案路徑必須為%s (%s 連到 %s)", mo_Folder.GetString(), mo_File.GetString(),
                        target.string().c_str());
            refuse(text);
            return 0;
        }
    }
    std::string raw, why;
    if (mo_File.IsEmpty() || !vorn::read_input(path.str(), size_t{256} << 20, raw, why)) {
        CString text;
        text.Format("NG: 開檔失敗, file=%s", path.GetString());
        refuse(text);
        return 0;
    }
    const std::string& text = raw;
    const CString format = kFormats[ml_Format_Index == 0 ? 0 : 1];
    std::vector<std::unique_ptr<CKT_DrawBeams>> drawings;
    std::vector<CKT_Floor*> starts;
    std::vector<long> counts;
    CString error;
    CKT_Floor* first = mp_Building->get_floor(0L);
    if (ml_Format_Index == 0) {
        try {
            CKT_DrawBeams_Exchange::read_SKETRA(text, drawings);
        } catch (const CString& thrown) {
            error = thrown;
        }
        starts.assign(drawings.size(), first);
        counts.assign(drawings.size(), 1);
    } else {
        std::vector<CKT_DrawBeams_Exchange::TypeK_Block> blocks;
        CKT_DrawBeams_Exchange::TypeK_Reading reading;
        try {
            reading = CKT_DrawBeams_Exchange::read_TYPE_K(text, blocks);
        } catch (const CString& thrown) {
            error.Format("NG: %s:\n%s", path.GetString(), thrown.GetString());
        }
        // What the reading passed over quietly is no part of the model
        // unless the user takes the rest without it.
        if (error.IsEmpty() && reading.bad_header_line > 0)
            error.Format("NG: %s: 第%ld行的 F.NO= 表頭格式不符 (需要框架、樓層及每跨之名稱、寬、深): %s", path.GetString(),
                         reading.bad_header_line, reading.bad_header.GetString());
        if (error.IsEmpty() && reading.stray_line > 0)
            error.Format("NG: %s: 第%ld行起在第一個 F.NO= 表頭之前, 不屬於任何連續梁", path.GetString(), reading.stray_line);
        // Rows no step of the format reads are passed over, each said.
        if (!reading.unread_rows.empty()) {
            CString unread;
            for (const auto& [line, label] : reading.unread_rows)
                unread.AppendFormat("%s: 第%ld行 %s 不是 TYPE_K 的資料列 (或其前一層缺), 未讀入\n", path.GetString(), line,
                                    label.GetString());
            CKTUI_Manager::get()->KTUI_output_strings(unread);
        }
        if (!error.IsEmpty() && !blocks.empty()) {
            while (error.Right(1) == "\n") error = error.Left(error.GetLength() - 1);
            error.AppendFormat("\n只讀入此前的 %zu 個連續梁, 其後的都未讀入; 是否只匯入這 %zu 個?", blocks.size(),
                               blocks.size());
        }
        if (blocks.empty() && error.IsEmpty()) {
            CString t;
            t.Format("No data, format= %s", format.GetString());
            refuse(t);
            return 0;
        }
        for (size_t i = 0; i < blocks.size(); ++i) {
            CKT_Floor* start = first;
            long count = 1;
            if (!blocks[i].floor.IsEmpty()) {
                CKT_Floor* story = mp_Building->get_floor(blocks[i].floor);
                if (!story) {
                    CString t;
                    t.Format("NG: %s: 第%ld連續梁 (F.NO=%s) 的樓層 %s 不在建物中, 沒有匯入", path.GetString(),
                             static_cast<long>(i + 1), blocks[i].frame.GetString(), blocks[i].floor.GetString());
                    refuse(t);
                    return 0;
                }
                floor_group_start(*mp_Building, story, start, count);
                if (blocks[i].drawing) tie_to_frame(*mp_Building, story, blocks[i].frame, *blocks[i].drawing);
            }
            starts.push_back(start);
            counts.push_back(count);
            drawings.push_back(std::move(blocks[i].drawing));
        }
    }
    if (!error.IsEmpty()) {
        if (drawings.empty()) {
            refuse(error);
            return 0;
        }
        CString ask = ml_Format_Index == 0 ? error + "\n\t可能並未完全的讀取資料" : error;
        // No answer takes nothing: a damaged file is not partly imported.
        if (AfxMessageBox(ask.GetString(), MB_YESNO | MB_ICONERROR | MB_DEFBUTTON2) != IDYES) {
            // The error says NG itself: said once.
            std::string why = error.str();
            if (why.rfind("NG: ", 0) == 0) why.erase(0, 4);
            vorn::DialogDriver::refuse_statement("NG: 匯入取消: " + why);
            return 0;
        }
    }
    CKT_DrawCtl_Beam* control = mp_Building->get_DrawCtl_Beam();
    const int drawing_format = static_cast<int>(control->get_Parameters().mo_Format_Drawing.get_index());
    for (size_t i = 0; i < drawings.size(); ++i) drawings[i]->set_floor_start(starts[i], counts[i]);
    // The drawings there of the beams the file draws again (a file read a
    // second time): replaced or kept beside the new ones as said; unsaid,
    // asked in the desktop, refused typed or unanswered.
    std::vector<CKT_DrawBeams*> there, same;
    control->get_DrawBeams(there);
    for (CKT_DrawBeams* d : there)
        for (const auto& read : drawings)
            if (d && read && same_beams(*d, *read)) {
                same.push_back(d);
                break;
            }
    if (!same.empty() && ml_Existing == 0) {
        CString question;
        question.Format("已有相同梁之梁配筋圖 %zu 張。\n是: 取代 (刪除原圖, 改用檔案之配筋)\n否: 新增 (保留原圖, 另加新圖)\n"
                        "取消: 不匯入",
                        same.size());
        ml_Existing = mb_Typed ? 0 : vorn::ask_existing(question);
        if (ml_Existing == 0) {
            CString text;
            text.Format("NG: RC.DrawBeams.Import: %s: 已有相同梁之梁配筋圖 %zu 張 (first %s): existing=replace "
                        "取代 (answer yes), existing=add 新增 (answer no); 未匯入",
                        path.GetString(), same.size(), CString(same.front()->get_name()).Trim().GetString());
            refuse(text);
            return 0;
        }
    }
    std::vector<CKT_DrawBeams*> placed;
    for (size_t i = 0; i < drawings.size(); ++i) {
        if (drawing_format >= 0) drawings[i]->set_format_drawing(drawing_format);
        placed.push_back(drawings[i].release());
    }
    long with_sets = 0;
    if (ml_Existing == 1)
        for (CKT_DrawBeams* d : placed)
            for (CKT_DrawBeams* old : same)
                if (same_beams(*old, *d)) {
                    std::vector<CKT_DrawSpan*> spans, olds;
                    d->get_DrawSpans(spans);
                    old->get_DrawSpans(olds);
                    for (size_t i = 0; i < spans.size() && i < olds.size(); ++i)
                        if (take_from_replaced(*spans[i], *olds[i])) ++with_sets;
                    break;
                }
    CString line;
    line.Format("RC.DrawBeams.Import: %s: %lu 個連續梁\n", path.GetString(), static_cast<unsigned long>(placed.size()));
    // The drawings replaced go first, with the sheets they leave empty: the
    // new sheets take the names those leave free.
    if (ml_Existing == 1 && !same.empty()) {
        // The drawings replaced go, with the sheets they leave empty.
        std::vector<CKT_DrawSheet_Beam*> touched;
        for (CKT_DrawBeams* d : same) {
            auto* sheet = dynamic_cast<CKT_DrawSheet_Beam*>(d->get_ancestor(RUNTIME_CLASS(CKT_DrawSheet_Beam)));
            if (sheet && std::find(touched.begin(), touched.end(), sheet) == touched.end()) touched.push_back(sheet);
            CRecord::del_record(d);
        }
        for (CKT_DrawSheet_Beam* sheet : touched) {
            std::vector<CKT_DrawBeams*> rest;
            sheet->get_DrawBeams(rest);
            if (rest.empty()) CRecord::del_record(sheet);
        }
        std::vector<CKT_DrawSheet_Beam*> sheets;
        control->get_DrawSheets_Beam(sheets);
        for (CKT_DrawSheet_Beam* sheet : sheets) control->cal_sheet_location(sheet);
        control->node_draw_name(nullptr);
        line.AppendFormat("取代梁配筋圖 %zu 張", same.size());
        if (with_sets > 0) line.AppendFormat(", 沿用原跨之繫筋組 %ld 跨", with_sets);
        line += "\n";
    } else if (!same.empty()) {
        line.AppendFormat("新增於相同梁之梁配筋圖 %zu 張之外\n", same.size());
    }
    control->nesting(placed);
    // The spans tied to beams above link to them, as drawn ones do.
    std::vector<CKT_DrawBeams*> all;
    control->get_DrawBeams(all);
    for (CKT_DrawBeams* d : all) d->relate_DrawSpan_2_BeamRC();
    // What was read is shown.
    if (!placed.empty()) control->show_drawings();
    redraw_all_views(1);
    CKTUI_Manager::get()->KTUI_output_strings(line.GetString());
    set_model_changed(1);
    return 1;
}
