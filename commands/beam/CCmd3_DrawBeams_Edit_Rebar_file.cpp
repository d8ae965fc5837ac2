// Group 8 of the span rebar editor: the bars of one drawing, one sheet or
// every sheet written to tmp-Beam-Rebar.txt in the model folder, and a
// rebar file (TYPE_K text, text model file, Vandex workbook) read back:
// matched with the building's spans by floor group and name, listed, and
// taken after the user agrees, as one step UNDO takes back.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include "CCmd3_DrawBeams_Edit_Rebar.h"
#include "CFileDialog.h"
#include "CKTUI_Manager.h"
#include "CKT_Beam_RC.h"
#include "CKT_Database_Channel.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawBeams_Exchange.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawSheet_Beam.h"
#include "CKT_DrawSpan.h"
#include "CKT_Floor.h"
#include "CKT_Group_Beam.h"
#include "CKT_Model.h"
#include "CStdioFile.h"
#include "CVORN_Ctl_CStdioFile.h"
#include "CVORN_FloorGroup.h"
#include "CVORN_ReadContext.h"
#include "DialogDriver.h"
#include "CVORN_RebarTableCtl.h"
#include "CVORN_Version.h"
#include "EditOption.h"
#include "KTUI_text_editor.h"
#include "MessageService.h"
#include "atomic_write.h"
#include "span_names.h"
#include "typed_args.h"
#include "text_model_file.h"

namespace {

// The length of this name also counts: read_rebar_file cuts that many characters off the path from
// rebar_file_path to get the model folder back.
const char* const kFileName = "tmp-Beam-Rebar.txt";

// Gives the extension with its dot in lower case, so ".TALM" and ".talm" choose the same reader. A
// dot before the last slash belongs to a folder: "C:/job.v2/beams" has no extension and gives an
// empty string.
CString lower_ext(const CString& path) {
    std::string p = path.str();
    const size_t slash = p.find_last_of("/\\");
    const size_t dot = p.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return CString();
    std::string e = p.substr(dot);
    for (char& c : e) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return CString(e.c_str());
}

// Binary mode hands the bytes over with their line ends untouched. False means the file could not
// be opened or read; an empty file is a success with empty text, because the failed insertion
// marks the string stream and not the input.
bool read_whole(const CString& path, std::string& out) {
    std::ifstream in(path.str(), std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return static_cast<bool>(in) || in.eof();
}

// The stories a drawing stands for, from its start story and count as the
// building lists them (a drawing read from a file lies in no building).
std::vector<CKT_Floor*> floors_of(CKT_Model& building, const CKT_DrawBeams& drawing) {
    // Stays empty when the drawing has no start story or the building does not list it. Such a
    // drawing matches no drawn span later, and its spans are reported as unmatched.
    std::vector<CKT_Floor*> out;
    CKT_Floor* start = drawing.get_floor_start();
    if (!start) return out;
    CRecords<CKT_Floor*>& all = building.get_Floors();
    for (long i = 0; i < all.get_count(); ++i) {
        if (all.get_at(i) != start) continue;
        // A count below 1 still stands for the start story, and the run is cut at the end of the
        // building's list. With 5 stories, a start at index 3 and a count of 4, indexes 3 and 4
        // are taken.
        for (long k = i; k < all.get_count() && k < i + std::max(1L, drawing.get_floor_count()); ++k)
            out.push_back(all.get_at(k));
        break;
    }
    return out;
}

// Shown, and the running statement fails with it.
void refuse(const CString& text) {
    AfxMessageBox(text.GetString(), MB_OK);
    vorn::DialogDriver::refuse_statement(text.str());
}

double group_area(const CKT_Beam_Rebar_Group& g) { return g.inq_area(); }

// The bars of the read span taken by the option: 0 all of them, 1 each
// group, stirrup and the side bars where the read one has more (beyond the
// tolerance), 2 where it has less. The required amounts stay the
// building's; the geometry (section) is taken with geometry non-zero.
void take_read_span(CKT_DrawSpan& into, const CKT_DrawSpan& from, int geometry, long option, double tol) {
    // The comparison is made part by part, so with options 1 and 2 a span can end up with some
    // groups from the file and others of its own. Nothing is redrawn or kept for undo here; the
    // caller does both.
    CVORN_MemberRebar_BeamRC& a = into.get_rebar();
    const CVORN_MemberRebar_BeamRC& b = from.get_rebar();
    // Option 0 ignores the amounts and the tolerance, so a group missing in the file also clears
    // the span's own. The other two compare strictly: with 10.0 here, 10.4 read and a tolerance of
    // 0.5, neither option takes the bars, while 10.6 read is taken by option 1.
    auto wants = [&](double mine, double read) {
        if (option == 0) return true;
        if (option == 1) return read > mine + tol;
        return read < mine - tol;
    };
    for (int i = 0; i < 3; ++i) {
        for (int f = 0; f < 2; ++f) {
            CKT_Beam_Rebar_Group& mine = a.mo_Core[i].mo_Group[f];
            const CKT_Beam_Rebar_Group& read = b.mo_Core[i].mo_Group[f];
            // No bars either way: the size the text names for an empty
            // group is no change.
            if (mine.inq_count() == 0 && read.inq_count() == 0) continue;
            if (wants(group_area(mine), group_area(read))) mine = read;
        }
        // Stirrups are judged by the value of inq_Av_s, not by size or spacing alone, but the
        // whole stirrup record is taken. Where neither side has any, the record stays as it is.
        CVORN_Stirrup& mine = a.mo_Core[i].mo_Stirrup;
        const CVORN_Stirrup& read = b.mo_Core[i].mo_Stirrup;
        if (mine.is_empty() && read.is_empty()) continue;
        if (wants(mine.inq_Av_s(), read.inq_Av_s())) mine = read;
    }
    // Two faces of bars: a number of 3 with a bar area of 2.0 gives 2 * 3 * 2.0 = 12.0. No bars, a
    // negative size, no active bar table or a size the table does not know count as zero area.
    auto side_area = [](const CVORN_MemberRebar_BeamRC& r) {
        if (r.ml_Torsion_Num <= 0 || r.ml_Torsion_Size < 0) return 0.0;
        const CVORN_RebarTable* t = CVORN_RebarTableCtl::get()->get_active_table();
        const CVORN_Rebar* bar = t ? t->get_bar(r.ml_Torsion_Size) : nullptr;
        return bar ? 2.0 * r.ml_Torsion_Num * bar->area : 0.0;
    };
    // Size and number go over together, since either one alone would describe bars that neither
    // side has.
    if (wants(side_area(a), side_area(b))) {
        a.ml_Torsion_Size = b.ml_Torsion_Size;
        a.ml_Torsion_Num = b.ml_Torsion_Num;
    }
    // A section is taken only when both read dimensions are positive, so a file that gives none
    // cannot wipe out the span's own. Differences up to 0.01 count as rounding: 40.005 against 40
    // leaves the section alone.
    if (geometry && from.get_width() > 0.0 && from.get_depth() > 0.0 &&
        (std::abs(from.get_width() - into.get_width()) > 0.01 || std::abs(from.get_depth() - into.get_depth()) > 0.01))
        into.set_dimension(from.get_width(), from.get_depth());
}

}  // namespace

CString CCmd3_DrawBeams_Edit_Rebar::rebar_file_path() const {
    // The folder the model was read from; never the system's temporary
    // folder the building falls back to without one.
    const CKT_Database_Channel* channel = mp_Building ? mp_Building->get_database_channel() : nullptr;
    // An empty path is the sign for "no model folder". write_rebar_file refuses on it and
    // read_rebar_file goes on without its listing file.
    if (!channel || channel->get_filepath().IsEmpty()) return CString();
    return vorn::folder_with_separator(channel->get_filepath()) + kFileName;
}

// Works in three stages: the drawings of the chosen range are collected, the complete text is
// built in memory, and only then is the file written. Returns 1 after the file is written and
// handed to the editor; each 0 comes after a refusal the user has seen.
int CCmd3_DrawBeams_Edit_Rebar::write_rebar_file() {
    std::vector<CKT_DrawBeams*> drawings;
    if (ml_Export_Range_ID == 0) {
        if (mo_Pos.is_ready()) drawings.push_back(mo_Pos.mp_DrawBeams);
    } else if (ml_Export_Range_ID == 1) {
        if (mo_Pos.is_ready()) {
            // A drawing that hangs under no sheet is written alone, as with range 0.
            auto* sheet = static_cast<CKT_DrawSheet_Beam*>(
                mo_Pos.mp_DrawBeams->get_ancestor(RUNTIME_CLASS(CKT_DrawSheet_Beam)));
            if (sheet)
                sheet->get_DrawBeams_by_location(drawings);
            else
                drawings.push_back(mo_Pos.mp_DrawBeams);
        }
    } else if (ml_Export_Range_ID == 2 && mp_Control) {
        // Sheets come in the controller's order and the drawings of each in the order of their
        // location, so the text can be followed along the sheets.
        std::vector<CKT_DrawSheet_Beam*> sheets;
        mp_Control->get_DrawSheets_Beam(sheets);
        for (CKT_DrawSheet_Beam* sheet : sheets) {
            std::vector<CKT_DrawBeams*> on;
            sheet->get_DrawBeams_by_location(on);
            drawings.insert(drawings.end(), on.begin(), on.end());
        }
    }
    // Also reached when no drawing is picked, when the range is unknown or when there is no
    // controller, so those cases need no message of their own.
    if (drawings.empty()) {
        refuse("NG: 8.1 Write: 無連續梁, 沒有寫出 " + CString(kFileName));
        return 0;
    }
    // The file goes beside the model, never into a folder nobody chose.
    const CString path = rebar_file_path();
    if (path.IsEmpty()) {
        CString text;
        text.Format("NG: 8.1 Write: 開檔失敗: %s: 模型沒有所在資料夾 (尚未存檔或未由檔案讀入), 請先存檔", kFileName);
        refuse(text);
        return 0;
    }
    std::string out;
    CKT_DrawBeams_Exchange::write_TYPE_K(out, drawings);
    if (mb_Append_Group_Infomation) {
        // The two lists run in parallel: floor_groups[i] is the floor group name belonging to
        // groups[i], and the table below relies on it. They must be pushed together.
        std::vector<CKT_Group_Beam*> groups;
        std::vector<CString> floor_groups;
        for (CKT_DrawBeams* d : drawings) {
            std::vector<CKT_Beam_RC*> beams;
            d->get_beams(beams);
            // Stays null when the drawing yields no floor group; the table then shows "nil" in
            // that place.
            CVORN_FloorGroup* fg = nullptr;
            d->floorgroup_inq(fg);
            for (CKT_Beam_RC* b : beams) {
                if (!b) continue;
                CKT_Group_Beam* g = nullptr;
                int reverse = 0;
                b->get_group(g, reverse);
                // A group can be met again through another beam or drawing. It is listed once, in
                // the order first met and with the floor group of the drawing where it was first
                // met.
                if (!g || std::find(groups.begin(), groups.end(), g) != groups.end()) continue;
                groups.push_back(g);
                floor_groups.push_back(fg ? fg->inq_name(",", 0) : CString("nil"));
            }
        }
        std::string table = "\n\n群組編號與分析編號對照表\n" + std::string(80, '=') + "\n";
        table += "範例1: 全部順向如下:\n";
        table += "       floor.group=PR; beam.group=GB18;members=B18,B17;\n";
        table += "範例2: 部分順向+部分逆向\n";
        table += "       floor.group=PR; beam.group=GB18;members=B18(-)B20,B21;\n\n";
        CString line;
        line.Format("beam.group.num=%ld\n", static_cast<long>(groups.size()));
        table += line.str();
        for (size_t i = 0; i < groups.size(); ++i) {
            line.Format("floor.group=%s; beam.group=%s;members=%s;\n", floor_groups[i].GetString(),
                        groups[i]->get_name().GetString(), groups[i]->get_members_name2("%s", ",").GetString());
            table += line.str();
        }
        out += table;
    }
    std::string error;
    // The text is finished before the disk is touched, so a problem while composing it cannot cost
    // the file already there. The writer's own error text goes into the refusal.
    if (!vorn::write_file_atomically(path.str(), out, &error)) {
        CString text;
        text.Format("NG: 8.1 Write: 開檔失敗: %s: %s", path.GetString(), error.c_str());
        refuse(text);
        return 0;
    }
    KTUI_invoke_text_editor(path.GetString(), 0);
    return 1;
}

// The path is: read the file into drawings of its own, compare them with the building's, report,
// ask, and only then change spans. The result is 1 only when bars were taken. Cancel, a refusal,
// no difference and the answer No all give 0 and leave the building's bars as they were.
int CCmd3_DrawBeams_Edit_Rebar::read_rebar_file() {
    if (!mp_Building || !mp_Control) return 0;
    CFileDialog dialog(TRUE, "txt", nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                       "1.RC Beam Rebar Files (*.TALM)|*.TALM|2. txt (*.txt)|*.txt|3. Vandex (*.xlsx)|*.xlsx||");
    if (dialog.DoModal() != IDOK) return 0;
    const CString path = dialog.GetPathName();
    const CString ext = lower_ext(path);
    std::vector<CKT_DrawBeams*> building_drawings;
    mp_Control->get_DrawBeams(building_drawings);

    // Bare pointers into whatever owns the drawings. floors runs in parallel, floors[i] being the
    // stories of read[i], so each branch below has to fill both for each drawing.
    std::vector<CKT_DrawBeams*> read;
    std::vector<std::vector<CKT_Floor*>> floors;
    // What owns the drawings read (they go when the read ends).
    std::unique_ptr<CKT_DrawCtl_Beam> temporary;
    // Text and workbook drawings are owned here, those of a model file by the temporary
    // controller. Either owner must live until the bars are taken, because the pairs point at
    // spans inside these drawings.
    std::vector<std::unique_ptr<CKT_DrawBeams>> owned;
    CString error;
    // Handed to compare_DrawBeams: 0 for a text model file, 2 for both the text and the workbook
    // form.
    long format = 2;
    // Gives 0 so that a branch can report and leave in one return statement. It may be used only
    // while nothing has been read, as it releases nothing.
    auto open_failed = [&]() {
        CString text;
        text.Format("NG: 開檔失敗, file=%s", path.GetString());
        refuse(text);
        return 0;
    };
    if (ext == ".talm") {
        m_CurrentType = 0;
        format = 0;
        CStdioFile file;
        if (!file.Open(path.GetString(), CFile::modeRead | CFile::typeText)) return open_failed();
        temporary = std::make_unique<CKT_DrawCtl_Beam>();
        temporary->set_father(mp_Building);
        // The flag is static and so shared by the whole program. Its value is kept here, set to 0
        // for the read alone, and put back both after the read and in the catch.
        const int sync = CRecord::mbSync_Maintain_CTreeCtrlKT_Doc;
        try {
            CVORN_Ctl_CStdioFile ctl;
            init_FileCtl(ctl, &file);
            // The control section is read first because the version decides how the other sections
            // are read. The rewind further down then lets read_talm start from the top with that
            // version set.
            ctl.scan_all_sections();
            ctl.locate_section_next(CKT_Database_Channel::CONTROL_SECTION);
            long type = 0;
            CString version;
            if (!ctl.locate_v_after(CKT_Database_Channel::CONTROL_SECTION, "TYPE=", type) ||
                !ctl.locate_v_after(CKT_Database_Channel::CONTROL_SECTION, "FILE VERSION=", version))
                throw CString("NG: 文字模型檔之控制資料不全 (TYPE=, FILE VERSION=)");
            // The sections read as the file's version wrote them.
            version.Trim();
            ctl.set_version_text(version);
            ctl.set_read_context(CVORN_ReadContext(CVORN_Version(version)));
            ctl.rewind();
            CRecord::mbSync_Maintain_CTreeCtrlKT_Doc = 0;
            temporary->read_talm(ctl);
            CRecord::mbSync_Maintain_CTreeCtrlKT_Doc = sync;
        } catch (const CString& thrown) {
            CRecord::mbSync_Maintain_CTreeCtrlKT_Doc = sync;
            // The temporary controller is taken off the building before it is destroyed, here as
            // in let_go, which is not defined yet at this point.
            temporary->set_father(nullptr);
            refuse(thrown);
            return 0;
        }
        temporary->get_DrawBeams(read);
        for (CKT_DrawBeams* d : read) floors.push_back(floors_of(*mp_Building, *d));
    } else if (ext == ".xlsx" || ext == ".xls") {
        m_CurrentType = 2;
        if (ext == ".xls") {
            // The old binary workbook is not read: saved again as .xlsx it is.
            refuse("NG: 不支援 .xls 活頁簿, 請另存為 .xlsx 後再讀入");
            return 0;
        }
        // A failure is shown but does not end the read: drawings already in owned are still
        // compared. If there are none, the refusal for an empty read follows.
        try {
            CKT_DrawBeams_Exchange::import_Vandex(mp_Building, path, owned);
        } catch (const CString& thrown) {
            AfxMessageBox(thrown.GetString(), MB_OK);
        }
        for (auto& d : owned) {
            read.push_back(d.get());
            floors.push_back(floors_of(*mp_Building, *d));
        }
    } else if (ext == ".txt") {
        m_CurrentType = 1;
        std::string text;
        if (!read_whole(path, text)) return open_failed();
        std::vector<CKT_DrawBeams_Exchange::TypeK_Block> blocks;
        // The error text is kept for the summary instead of ending the read, so the blocks read
        // before the failure are still compared and the result is marked as partly abnormal.
        try {
            CKT_DrawBeams_Exchange::read_TYPE_K(text, blocks);
        } catch (const CString& thrown) {
            error = thrown;
        }
        for (auto& block : blocks) {
            if (!block.drawing) continue;
            std::vector<CKT_Floor*> f;
            mp_Building->get_floors(block.floor, 1, f);
            // An unknown floor group adds a line to the error text, but its drawing is kept with
            // an empty story list. Its spans then match nothing and are listed as unmatched with
            // "?" for the story.
            if (f.empty()) {
                CString line;
                line.Format("NG: 樓群 %s 不存在 (%s)\n", block.floor.GetString(), block.frame.GetString());
                error += line;
            }
            // The bare pointer has to be taken before the move, which leaves block.drawing null.
            // The drawing itself stays at the same address under its new owner.
            read.push_back(block.drawing.get());
            floors.push_back(std::move(f));
            owned.push_back(std::move(block.drawing));
        }
    } else {
        refuse("NG: 未定義資料格式");
        return 0;
    }
    // Ends the life of the drawings read. Afterwards read and the file's side of the pairs point
    // at nothing, so it has to be the last step on each way out that has used them.
    auto let_go = [&]() {
        owned.clear();
        if (temporary) {
            temporary->set_father(nullptr);
            temporary.reset();
        }
        redraw_all_views(1);
    };
    if (read.empty()) {
        refuse("NG: 無連續梁比對");
        let_go();
        return 0;
    }
    // In each pair mo_A is the building's span that would change and mo_B the file's span it is
    // compared with. touched holds the building's drawings to be kept for undo and redrawn.
    std::vector<CVORN_T_Object<CKT_DrawSpan*, CKT_DrawSpan*>> pairs;
    std::vector<CKT_DrawBeams*> touched;
    mp_Control->compare_DrawBeams(static_cast<_EditOption::mode>(ml_Import_Option_ID), format, floors, read, pairs,
                                  touched);
    CString summary, line;
    // The model the drawings are in: the file it was opened from; a model
    // not opened from one (read from the analysis program) by the analysis
    // model's file.
    CString base = mp_Building->get_model_path();
    const CKT_Database_Channel* channel = mp_Building->get_database_channel();
    if (base.IsEmpty() && channel && !channel->get_filename_model().IsEmpty())
        base = vorn::folder_with_separator(channel->get_filepath()) + channel->get_filename_model();
    line.Format("基本連續梁數: %6ld, %s\n", static_cast<long>(building_drawings.size()), base.GetString());
    summary += line;
    line.Format("外來連續梁數: %6ld, %s\n", static_cast<long>(read.size()), path.GetString());
    summary += line;
    summary += "對位方式:樓群+梁編\n比對結果:";
    // Error lines gathered while reading do not stop the comparison; they stand in the summary the
    // user sees before agreeing.
    summary += error.IsEmpty() ? CString("正常\n") : CString("部分資料異常\n") + error;
    // The file's spans that name no drawn span on their stories were not
    // compared: counted and named, and a file of which none was compared is
    // refused (never "No difference" over nothing).
    long compared = 0;
    std::vector<CString> unmatched;
    for (size_t i = 0; i < read.size(); ++i) {
        std::vector<CKT_Floor*> F = i < floors.size() ? floors[i] : std::vector<CKT_Floor*>();
        std::vector<CKT_DrawSpan*> spans;
        read[i]->get_DrawSpans(spans);
        for (CKT_DrawSpan* n : spans) {
            bool found = false;
            // A file span counts as compared when a building drawing shares at least one story
            // with it and has a span of the same name, with or without the floor group part. The
            // first such drawing settles it. An empty story list shares nothing, so those spans
            // are never found.
            for (CKT_DrawBeams* d : building_drawings) {
                std::vector<CKT_Floor*> mine;
                d->get_floors(mine);
                if (std::none_of(mine.begin(), mine.end(),
                                 [&](CKT_Floor* f) { return std::find(F.begin(), F.end(), f) != F.end(); }))
                    continue;
                std::vector<CKT_DrawSpan*> drawn;
                d->get_DrawSpans(drawn);
                found = std::any_of(drawn.begin(), drawn.end(), [&](CKT_DrawSpan* s) {
                    return s->get_name() == n->get_name() ||
                           vorn::span_names::without_floor_group(s->get_name()) ==
                               vorn::span_names::without_floor_group(n->get_name());
                });
                if (found) break;
            }
            if (found) {
                ++compared;
            } else {
                // Only the first story names the place, even when the drawing stands for several.
                CString where = F.empty() ? CString("?") : F.front()->get_name();
                unmatched.push_back(where + " " + n->get_name());
            }
        }
    }
    line.Format("比對梁跨數: %ld, 無對應梁跨數: %ld\n", compared, static_cast<long>(unmatched.size()));
    summary += line;
    if (!unmatched.empty()) {
        summary += "無對應之梁跨 (樓層 梁跨, 未比對):";
        // Eight to a row: a new line begins before entries 0, 8, 16 and so on.
        for (size_t i = 0; i < unmatched.size(); ++i) summary += (i % 8 == 0 ? "\n   " : "  ") + unmatched[i];
        summary += "\n";
    }
    if (compared == 0) {
        refuse("NG: 8.2 Read: 檔案之梁跨無一與配筋圖同樓同名, 未比對\n" + summary);
        let_go();
        return 0;
    }
    // The spans were compared and agree under the chosen option, so the user is told and no undo
    // step is made.
    if (touched.empty()) {
        summary += " No difference";
        CKTUI_Manager::get()->KTUI_output_strings((summary + "\n").GetString());
        AfxMessageBox(summary.GetString(), MB_OK);
        let_go();
        return 0;
    }
    line.Format("即將異動之跨數= %ld :\n", static_cast<long>(pairs.size()));
    summary += line;
    // From here the two texts part: detail gets the list of spans and drawings for the text
    // editor, summary stays short enough for the output pane and the question.
    CString detail = summary + CString(std::string(80, '-').c_str()) + "\n";
    for (size_t i = 0; i < pairs.size(); ++i) {
        // Ten names to a row, with no break before the first.
        if (i > 0 && i % 10 == 0) detail += "\n";
        line.Format(" %8s", pairs[i].mo_A->get_name().GetString());
        detail += line;
    }
    detail += "\n";
    line.Format("\n即將異動之連續梁數= %ld:\n", static_cast<long>(touched.size()));
    detail += line + " 序號            圖紙    連續梁數\n" + CString(std::string(80, '-').c_str()) + "\n";
    for (size_t i = 0; i < touched.size(); ++i) {
        auto* sheet = static_cast<CKT_DrawSheet_Beam*>(touched[i]->get_ancestor(RUNTIME_CLASS(CKT_DrawSheet_Beam)));
        line.Format("%5ld %15s    %s\n", static_cast<long>(i + 1), sheet ? sheet->get_name().GetString() : "",
                    touched[i]->get_name().GetString());
        detail += line;
    }
    line.Format("即將異動之連續梁數= %ld :\n", static_cast<long>(touched.size()));
    summary += line;
    const CString beside = rebar_file_path();
    // The path ends in kFileName, so cutting its length leaves the folder with its separator. With
    // no model folder the listing is left out, but the summary and the question still appear.
    const CString folder = beside.Left(beside.GetLength() - static_cast<int>(std::strlen(kFileName)));
    if (!folder.IsEmpty()) KTUI_invoke_text_editor2((folder + "tmp-連續梁比對.txt").GetString(), 0, detail.GetString(), 0);
    CKTUI_Manager::get()->KTUI_output_strings(summary.GetString());
    // The last point where nothing has changed. Any answer but Yes releases the drawings read and
    // leaves the spans and the undo list untouched.
    if (AfxMessageBox(summary.GetString(), MB_YESNO | MB_ICONQUESTION) != IDYES) {
        let_go();
        return 0;
    }
    // One step: every drawing to change kept whole first.
    const CPos_DrawBeams here = mo_Pos;
    // The order matters: the record is opened, each touched drawing is kept, and only then are the
    // spans changed. Keeping a drawing after take_read_span would store the new bars, and UNDO
    // would bring back nothing.
    push_undo_record(0);
    mo_Undo.back().position = CPos_DrawBeams();
    for (CKT_DrawBeams* d : touched) keep_drawing(d);
    for (auto& pair : pairs) {
        // The span's model name is read before the change and set again after it, so it stays the
        // same whether or not a new section was taken.
        const CString model_name = pair.mo_A->get_model_name();
        take_read_span(*pair.mo_A, *pair.mo_B, static_cast<int>(mb_Edit_Geometry), ml_Import_Option_ID,
                       md_Tol_RebarArea);
        pair.mo_A->set_model_name(model_name.GetString());
    }
    push_undo_record(2);
    // Redrawn once after the last pair, since one drawing can hold several changed spans.
    CKT_DrawBeams::update_drawings(touched);
    set_model_changed(1);
    mo_Pos = here;
    // The file's spans were last needed in the loop over the pairs, so their owners can go now,
    // before the rows are filled again from the building.
    let_go();
    refresh_rows();
    return 1;
}
