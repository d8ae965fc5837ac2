#include "design_run_command.h"
#include "design_run_keep.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <filesystem>
#include <map>
#include <tuple>
#include <vector>

#include "CCmd3.h"
#include "CKTUI_Manager.h"
#include "KTUI_desktop.h"
#include "CKT_Beam_RC.h"
#include "CKT_Model.h"
#include "building_design_runs.h"
#include "CKT_Column_RC.h"
#include "CKT_Database_Channel.h"
#include "CKT_Floor.h"
#include "CKT_ForceFile.h"
#include "CVORN_Support.h"
#include "CVORN_Diagnostics.h"
#include "KTUI_profile.h"
#include "KTUI_text_editor.h"
#include "atomic_write.h"
#include "binary_model_file.h"
#include "replacing_file.h"
#include "string_helpers.h"
#include "string_table.h"

namespace {

CString in_folder(const CString& folder, const CString& name) {
    if (std::filesystem::path(name.str()).is_absolute()) return name;
    return folder + name;
}

Design_Run_Result refuse(const char* text) {
    CVORN_Diagnostics::sink().report(text, CVORN_Diagnostics::kError);
    Design_Run_Result r;
    r.status = KTUI_CMD_FAILED;
    r.summary = CString("NG: ") + text;
    return r;
}

Design_Run_Result refuse_open(const CString& path) {
    CString text;
    text.Format("開檔失敗:%s", path.GetString());
    return refuse(text);
}

// RC members of the kind on the story, and how many of them carry a design.
void count_designed(CKT_Floor& story, Design_Run_Kind kind, long& rc, long& designed) {
    rc = designed = 0;
    if (kind == Design_Run_Kind::columns) {
        for (CKT_Column* c : story.get_Columns().get_list())
            if (auto* r = dynamic_cast<CKT_Column_RC*>(c)) {
                ++rc;
                if (design_run_designed(*r)) ++designed;
            }
    } else {
        for (CKT_Beam* b : story.get_Beams().get_list())
            if (auto* r = dynamic_cast<CKT_Beam_RC*>(b)) {
                ++rc;
                if (design_run_beam_designed(*r)) ++designed;
            }
    }
}

// The designed RC beams of the stories with an end that rests on nothing
// (no column, girder or wall carries it) and are no cantilevers, each with
// that end ("2F B18 (I端)"): designed from the forces of an analysis that
// had a support there (a girder deleted since), which only a new analysis
// replaces.
CString beams_resting_on_nothing(const std::vector<CKT_Floor*>& floors, long& count) {
    CString text;
    count = 0;
    for (CKT_Floor* story : floors) {
        if (!story) continue;
        for (CKT_Beam* b : story->get_Beams().get_list()) {
            auto* beam = dynamic_cast<CKT_Beam_RC*>(b);
            if (!beam || !design_run_beam_designed(*beam) || beam->is_cantilever()) continue;
            CString ends;
            for (long end = 0; end < 2; ++end) {
                bool carried = false;
                for (long level = 0; level < 2; ++level) {
                    const CVORN_Support& s = beam->inq_support(0, end, level);
                    carried = carried || ((s.get_type() == CVORN_Support::TYPE_C || s.get_type() == CVORN_Support::TYPE_G ||
                                           s.get_type() == CVORN_Support::TYPE_W) &&
                                          s.get_member());
                }
                if (!carried) ends += end == 0 ? "I" : "J";
            }
            if (ends.IsEmpty()) continue;
            ++count;
            text.AppendFormat("%s%s %s (%s端)", text.IsEmpty() ? "" : ", ", story->get_name().GetString(),
                              beam->get_name().GetString(), ends.GetString());
        }
    }
    return text;
}

}  // namespace

std::vector<CString> unknown_story_names(CKT_Model& building, const CString& selection) {
    std::vector<CString> unknown, tokens;
    if (CString(selection).Trim().CompareNoCase("all") == 0) return unknown;
    string_2_tokens(selection, tokens, " ,");
    for (const CString& token : tokens) {
        if (building.get_floor(token)) continue;
        std::vector<CString> parts;
        string_2_tokens(token, parts, "-~", 1);
        bool known = parts.size() == 1 || parts.size() == 2;
        for (const CString& part : parts) known = known && building.get_floor(part) != nullptr;
        if (!known) unknown.push_back(token);
    }
    return unknown;
}

Design_Run_Result run_design_command(CKT_Model* building, Design_Run_Kind kind, const CString& args,
                                     const std::function<CString()>& log_tail) {
    const bool columns = kind == Design_Run_Kind::columns;
    if (!building || building->get_Floors().get_count() == 0) return refuse("No data!");
    std::map<CString, CString> table;
    CString text = args;
    string_2_table(text, table, "=", ";");
    auto arg = [&](const char* key, const char* fallback) {
        for (const auto& [k, v] : table)
            if (k.CompareNoCase(key) == 0) return v;
        return CString(fallback);
    };
    CKT_Database_Channel* channel = building->get_database_channel();
    const bool forces = !channel->get_forcefile_array().empty();
    const bool rebar = channel->rebarfiles_are_ready() != 0;
    if (!forces && !rebar) return refuse("無內力資料, 亦無配筋資料!");

    const long by_forces = columns ? 4 : 1;
    const CString method_text = arg("method", "");
    long method = forces ? by_forces : 3;
    if (!method_text.IsEmpty() && !text_to_long(method_text.str(), method)) method = 0;
    const bool known = columns ? (method == 4 || method == 3) : (method >= 1 && method <= 3);
    if (!known) return refuse(columns ? "NG: method= 4 或 3" : "NG: method= 1, 2 或 3");
    if (method == 3 && !rebar) return refuse("無配筋資料!");
    if (method != 3 && !forces) return refuse("無內力資料!");
    // A switch is 0 or 1, typed whole: "1x" or "yes" is refused, not read as a part.
    int combination = 1, ductile = 0;
    for (auto [key, fallback, out] : {std::tuple{"combination", "1", &combination}, std::tuple{"ductile", "0", &ductile}}) {
        const CString value = arg(key, fallback);
        long v = 0;
        if (!text_to_long(value.str(), v) || (v != 0 && v != 1)) {
            CString why;
            why.Format("%s=%s: 0 或 1", key, value.GetString());
            return refuse(why);
        }
        *out = static_cast<int>(v);
    }
    if (columns && method == 4 && !combination && !ductile) return refuse("無組合載重或韌性載重\n");

    // The stories: all that hold RC members of the kind, or the selection.
    std::vector<CKT_Floor*> floors;
    const CString selection = arg("stories", "all");
    if (selection.CompareNoCase("all") == 0) {
        std::vector<CKT_Floor*> all;
        building->get_FloorVector_No_Dummy_Base(all);
        for (CKT_Floor* story : all) {
            long rc = 0, designed = 0;
            count_designed(*story, kind, rc, designed);
            if (rc > 0) floors.push_back(story);
        }
    } else {
        // A story named is one designed: a name no story has refuses the run.
        if (const std::vector<CString> unknown = unknown_story_names(*building, selection); !unknown.empty()) {
            CString why = "stories=" + selection + ": 無此樓層";
            for (const CString& name : unknown) why += " " + name;
            return refuse(why.GetString());
        }
        building->get_floors(selection, 0, floors);
    }
    if (floors.empty()) return refuse("無樓層!");

    return run_design_files(building, kind, floors, method, combination, ductile,
                            arg("calc", columns ? "result_column.txt" : "result.txt"),
                            arg("log", columns ? "log_column.txt" : "log.txt"),
                            arg("ng", columns ? "ng_column.txt" : "ng_beam.txt"), log_tail);
}

Design_Run_Result run_design_files(CKT_Model* building, Design_Run_Kind kind, std::vector<CKT_Floor*>& floors,
                                   long method, int combination, int ductile, const CString& calc_name,
                                   const CString& log_name, const CString& ng_name,
                                   const std::function<CString()>& log_tail) {
    const bool columns = kind == Design_Run_Kind::columns;
    const CString folder = building->get_filepath();
    if (calc_name.IsEmpty()) return refuse("請輸入 計算檔 檔名!");
    if (log_name.IsEmpty()) return refuse("請輸入 Log File 檔名!");
    // A thread count that is not a number refuses the run before anything is written.
    std::string threads_refused;
    design_threads(floors.size(), threads_refused);
    if (!threads_refused.empty()) return refuse(threads_refused.c_str());
    const CString calc_path = in_folder(folder, calc_name), log_path = in_folder(folder, log_name),
                  ng_path = ng_name.IsEmpty() ? CString() : in_folder(folder, ng_name);
    // Both files must be replaceable before the run starts. What the run
    // writes gathers in memory; the files of the last run stay until both
    // new ones are written whole (a full disk keeps them).
    // The NG file too: a run whose NG file cannot be written is refused
    // before it designs anything or touches a drawing.
    // Never over the files the model reads, nor over a model file.
    for (const CString* path : {&calc_path, &log_path, &ng_path})
        if (const CString why = refusal_to_write_over(building, *path); !why.IsEmpty())
            return refuse(why.Mid(why.Left(4) == "NG: " ? 4 : 0));
    vorn::ReplacingFile calc_file, log_file, ng_file;
    if (!calc_file.open(calc_path.str())) return refuse_open(calc_path);
    if (!log_file.open(log_path.str())) return refuse_open(log_path);
    std::string error;
    if (!ng_path.IsEmpty() && !ng_file.open(ng_path.str(), &error))
        return refuse(("NG 檔寫入失敗: " + error).c_str());

    // What the run changes is kept: a write that fails after the design
    // (a disk filling up) gives the model and its drawings back as they
    // were, and the run is refused.
    Design_Run_Keep kept(*building, kind);
    const auto fail = [&](const char* what, const std::string& why) {
        kept.restore();
        Design_Run_Result failed = refuse((what + why + "\n設計未保留, 模型與配筋圖不變").c_str());
        return failed;
    };
    Design_Run_Result r;
    r.status = KTUI_CMD_FINISHED;
    if (columns) {
        design_columns(*building, floors, method, combination, ductile, calc_file.stream(), log_file.stream());
    } else if (!design_beams(*building, floors, method, calc_file.stream(), log_file.stream(), &r.changed_spans)) {
        r.summary += "run cancelled\n";
        r.words += "設計已中止\n";
    }
    CString ng;
    if (columns)
        NG_message_inq_column(*building, ng);
    else
        NG_message_inq_beam(*building, ng);
    // The same bytes as the calculation and log files (no conversion).
    if (!ng_path.IsEmpty() && !ng.IsEmpty()) std::fwrite(ng.GetString(), 1, ng.str().size(), ng_file.stream());
    if (log_tail) {
        const CString tail = log_tail();
        std::fwrite(tail.GetString(), 1, tail.str().size(), log_file.stream());
    }
    // Every file written whole before any replaces the last run's.
    try {
        calc_file.Finish();
        log_file.Finish();
    } catch (const CString& why) {
        return fail("計算檔或 Log File 寫入失敗: ", why.str());
    }
    try {
        if (!ng_path.IsEmpty()) ng_file.Finish();
    } catch (const CString& why) {
        return fail("NG 檔寫入失敗: ", why.str());
    }
    try {
        calc_file.Close();
        log_file.Close();
    } catch (const CString& why) {
        return fail("計算檔或 Log File 寫入失敗: ", why.str());
    }
    try {
        if (!ng_path.IsEmpty()) ng_file.Close();
    } catch (const CString& why) {
        return fail("NG 檔寫入失敗: ", why.str());
    }

    long all_rc = 0, all_designed = 0;
    CString by_story;
    for (CKT_Floor* story : floors) {
        long rc = 0, designed = 0;
        count_designed(*story, kind, rc, designed);
        all_rc += rc;
        all_designed += designed;
        by_story.AppendFormat(" %s %ld", story->get_name().GetString(), rc - designed);
    }
    // The method as the design dialog names it.
    CString method_name;
    const CString program = building->get_database_channel()->get_AnalyzingProgram_Name();
    if (method == 3)
        method_name.Format(columns ? "%s 配筋" : "採用%s之配筋", program.GetString());
    else
        method_name = method == 4 ? "VORN 內力配筋" : method == 2 ? "VORN 韌性配筋" : "VORN 非韌性配筋";
    const char* member = columns ? "柱" : "梁";
    r.summary.AppendFormat("%s design, method %ld, %ld stories\n", columns ? "Column" : "Beam", method,
                           static_cast<long>(floors.size()));
    r.words.AppendFormat("%s設計: %s, %ld 層\n", member, method_name.GetString(), static_cast<long>(floors.size()));
    r.summary.AppendFormat("  calculation file: %s\n  log file: %s\n", calc_path.GetString(), log_path.GetString());
    r.words.AppendFormat("  計算檔: %s\n  Log File: %s\n", calc_path.GetString(), log_path.GetString());
    if (!ng_path.IsEmpty()) {
        r.summary.AppendFormat("  NG file: %s\n", ng_path.GetString());
        r.words.AppendFormat("  NG 檔: %s\n", ng_path.GetString());
    }
    r.summary.AppendFormat("  RC %s designed: %ld of %ld\n", columns ? "columns" : "beams", all_designed, all_rc);
    r.words.AppendFormat("  RC%s已設計: %ld 根, 共 %ld 根\n", member, all_designed, all_rc);
    r.members = all_rc;
    r.designed = all_designed;
    r.summary.AppendFormat("  not designed by story:%s\n", by_story.GetString());
    r.words.AppendFormat("  各樓層未設計根數:%s\n", by_story.GetString());
    if (method != 3) {
        // A force file none of whose combinations is switched on (載重組合開關
        // all off, as older model files may hold) is designed for every one
        // of them: said, so that the engineer knows which were taken.
        for (CKT_ForceFile* file : building->get_database_channel()->get_forcefile_array()) {
            std::vector<long> on, off;
            if (file) file->get_LoadingCombination_EQs2(on, off);
            if (!file || !on.empty() || off.empty()) continue;
            CString line;
            line.Format("  載重組合開關全部關閉 (%s): 設計取全部 %ld 組載重組合\n", file->get_filename().GetString(),
                        static_cast<long>(off.size()));
            r.summary += line;
            r.words += line;
        }
    }
    if (!columns) {
        long resting = 0;
        const CString beams = beams_resting_on_nothing(floors, resting);
        if (resting > 0)
            r.summary.AppendFormat("NOTE: 一端無支承之梁 %ld 支, 依原分析模型之內力設計 (其支承如已刪除, 請重新分析後再設計): %s\n",
                                   resting, beams.GetString());
        // Each drawn span whose bars the run changed, as the log lists them.
        r.summary.AppendFormat("  drawn spans whose bars changed: %ld\n", static_cast<long>(r.changed_spans.size()));
        r.words.AppendFormat("  配筋量異動之繪圖梁跨: %ld 跨\n", static_cast<long>(r.changed_spans.size()));
        for (const CString& line : r.changed_spans) {
            r.summary += "    " + line + "\n";
            r.words += "    " + line + "\n";
        }
    }
    r.calc_path = calc_path;
    r.log_path = log_path;
    return r;
}

const CString& design_run_summary_shown(const Design_Run_Result& r) {
    return KTUI_has_desktop_window() && !r.words.IsEmpty() ? r.words : r.summary;
}

CString design_run_done_text(Design_Run_Kind kind, const Design_Run_Result& r) {
    const char* member = kind == Design_Run_Kind::columns ? "柱" : "梁";
    CString text;
    text.Format("設計完成: %ld 根%s設計, %ld 根未設計", r.designed, member, r.members - r.designed);
    return text;
}

bool design_run_report_none_designed(Design_Run_Kind kind, const Design_Run_Result& r) {
    if (r.status == KTUI_CMD_FAILED || r.members <= 0 || r.designed > 0) return false;
    // A run that designed none of its members did nothing asked of it; the
    // files it wrote say why member by member.
    CKTUI_Manager::get()->report_error(design_run_summary_shown(r) + "NG: " + design_run_done_text(kind, r));
    return true;
}

long design_run_command_for(CCmd3& command, Design_Run_Kind kind, const char* args) {
    const Design_Run_Result r =
        run_design_command(dynamic_cast<CKT_Model*>(command.get_database()), kind, CString(args ? args : ""));
    if (r.status == KTUI_CMD_FAILED) {
        CKTUI_Manager::get()->report_error(r.summary);
    } else if (!design_run_report_none_designed(kind, r)) {
        CKTUI_Manager::get()->KTUI_output_strings(design_run_summary_shown(r));
    }
    return r.status;
}

bool design_run_beam_designed(CKT_Beam_RC& beam) {
    return beam.is_designed() && beam.get_design_method(nullptr) != 0 && beam.ml_Fail_Moment == 0 &&
           beam.ml_Fail_Shear == 0 && beam.ml_Fail_Torsion == 0 && beam.get_status_text().IsEmpty();
}

bool design_run_designed(CKT_Member_Line& member) {
    return member.get_design_method(nullptr) != 0 && member.get_design_result() == 0 && member.is_designed();
}

bool design_run_file_is_empty(const CString& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path.str(), ec);
    return ec || size == 0;
}

void design_run_choose(std::vector<int>& chosen, const std::vector<long>& counts, bool invert) {
    for (size_t k = 0; k < chosen.size() && k < counts.size(); ++k)
        if (counts[k] > 0) chosen[k] = invert ? !chosen[k] : 1;
}

void design_run_clamp_method(long& method, size_t count) {
    if (method > static_cast<long>(count) - 1) method = static_cast<long>(count) - 1;
    if (method < 0) method = 0;
}

long design_run_method_code(const std::vector<long>& methods, long method) {
    if (method < 0 || method >= static_cast<long>(methods.size())) return 0;
    return methods[static_cast<size_t>(method)];
}

void Design_Run_Stories::load(CKT_Model* building) {
    floors.clear();
    model.Empty();
    if (building) {
        building->get_FloorVector_No_Dummy_Base(floors);
        model = building->get_model_path();
        if (model.IsEmpty()) model = building->get_filepath();
    }
    chosen.assign(floors.size(), 0);
    members.assign(floors.size(), 0);
    members_RC.assign(floors.size(), 0);
}

void Design_Run_Stories::count(Design_Run_Kind kind) {
    for (size_t k = 0; k < floors.size(); ++k) {
        long steel = 0;
        if (kind == Design_Run_Kind::beams)
            floors[k]->get_beam_count(members[k], members_RC[k], steel);
        else
            floors[k]->get_column_count(members[k], members_RC[k], steel);
    }
}

std::vector<CKT_Floor*> Design_Run_Stories::picked() const {
    std::vector<CKT_Floor*> out;
    for (size_t k = 0; k < floors.size() && k < chosen.size(); ++k)
        if (chosen[k]) out.push_back(floors[k]);
    if (out.empty()) CVORN_Diagnostics::sink().report("無樓層!", CVORN_Diagnostics::kWarning);
    return out;
}

long Design_Run_Stories::dlg_item(CCmd3& command, size_t k) {
    CString caption;
    caption.Format("%6s %ld-%ld", floors[k]->get_name().GetString(), members[k], members_RC[k]);
    return command.dlg_item_checkbox(caption, chosen[k], members_RC[k] > 0);
}

namespace {
constexpr const char* kStoriesKey = "stories";
constexpr const char* kModelKey = "stories_model";
}  // namespace

bool Design_Run_Stories::restore_choice(const char* section) {
    // A key never written reads as the default, which no list of names is.
    const CString kept = ini_read(section, kStoriesKey, "\x01", nullptr);
    const CString kept_model = ini_read(section, kModelKey, "", nullptr);
    if (kept == "\x01" || model.IsEmpty() || kept_model != model) {
        for (size_t k = 0; k < floors.size() && k < chosen.size(); ++k)
            chosen[k] = k < members_RC.size() && members_RC[k] > 0 ? 1 : 0;
        return false;
    }
    std::vector<std::string> names;
    const std::string text = kept.str();
    for (size_t start = 0; start <= text.size();) {
        const size_t bar = text.find('|', start);
        names.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    for (size_t k = 0; k < floors.size() && k < chosen.size(); ++k) {
        const std::string name = floors[k]->get_name().str();
        const bool was = !name.empty() && std::find(names.begin(), names.end(), name) != names.end();
        chosen[k] = was && k < members_RC.size() && members_RC[k] > 0 ? 1 : 0;
    }
    return true;
}

void Design_Run_Stories::keep_choice(const char* section) const {
    std::string text;
    for (size_t k = 0; k < floors.size() && k < chosen.size(); ++k) {
        if (!chosen[k]) continue;
        if (!text.empty()) text += '|';
        text += floors[k]->get_name().str();
    }
    ini_write(section, kStoriesKey, nullptr, "%s", text.c_str());
    // A path the profile cannot hold (a line break in it) leaves no model
    // kept, and the next run starts with every story.
    if (!ini_write(section, kModelKey, nullptr, "%s", model.GetString()))
        WritePrivateProfileStringKT(section, kModelKey, nullptr, nullptr);
}

void design_run_show_files(const Design_Run_Result& r, bool open_calc, bool open_log) {
    if (!design_run_file_is_empty(r.log_path)) {
        if (open_calc) KTUI_invoke_text_editor(r.calc_path.GetString(), 0);
        if (open_log) KTUI_invoke_text_editor(r.log_path.GetString(), 0);
    }
    CKTUI_Manager::get()->KTUI_output_strings(design_run_summary_shown(r));
}
