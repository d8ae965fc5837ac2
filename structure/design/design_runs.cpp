// The whole-building design runs: the entries hand their worker to the
// progress dialog, which runs it on one worker thread while the caller waits;
// the workers go story by story, write the per-story table to the log file
// and the members' design details to the calculation file, and stop after
// the story in hand when the user asks them to.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <unordered_set>

#include "CKT_Beam_RC.h"
#include "CKT_Beam_RC_Union.h"
#include "CKT_Brace_RC.h"
#include "CKT_Material.h"
#include "CKT_Model.h"
#include "building_design_runs.h"
#include "CKT_Column_RC.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section_Circle.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Database_Channel.h"
#include "CKT_Drawing_Part.h"
#include "CVORN_Capacity_Control.h"
#include "CVORN_Capacity_Table.h"
#include "CVORN_Ctl_Ductile.h"
#include "CVORN_DLG_ProgressCtl_Std.h"
#include "CVORN_DesignCtl_BeamRC.h"
#include "CVORN_DesignCtl_Column_RC.h"
#include "CVORN_RebarTableCtl.h"
#include "MessageService.h"
#include "design_run_collect.h"
#include "design_runs_floor.h"
#include "design_runs_balance.h"
#include "held_calls.h"
#include "reading_threads.h"

namespace {

// Under this many stories a run designs on the calling thread alone.
constexpr size_t FEW_STORIES = 4;

// The steps after the design that change bars, as the check names them.
constexpr const char* kStepWalled = "牆邊梁沿用鄰跨配筋";
constexpr const char* kStepBalance = "相鄰跨配筋一致";

void put(FILE* file, const CString& text) {
    if (file && !text.IsEmpty()) std::fputs(text.GetString(), file);
}

void put_line(FILE* file, char c) {
    if (file) std::fprintf(file, "%s\n", std::string(47, c).c_str());
}

// The head of a run's log table (its title and column names, then a line of
// "="), and the progress over its n members.
void start_run_table(FILE* log, CVORN_DLG_ProgressCtl_Std* dlg, const char* title, const char* columns, long n) {
    if (log) {
        std::fputs(title, log);
        std::fputs(columns, log);
    }
    put_line(log, '=');
    if (dlg) {
        dlg->set_step(1);
        dlg->set_range(0, n);
        dlg->display_txt("");
    }
}


// A text gathered in memory through a FILE*, for the writers that take one.
class Memory_Stream {
public:
    Memory_Stream() : m_file(::open_memstream(&m_memory, &m_size)) {
        if (!m_file) throw std::bad_alloc();
    }
    ~Memory_Stream() {
        if (m_file) std::fclose(m_file);
        std::free(m_memory);
    }
    Memory_Stream(const Memory_Stream&) = delete;
    Memory_Stream& operator=(const Memory_Stream&) = delete;
    FILE* get() const { return m_file; }
    // Closes the stream and answers its text.
    std::string text() {
        std::fclose(m_file);
        m_file = nullptr;
        return std::string(m_memory ? m_memory : "", m_size);
    }

private:
    char* m_memory = nullptr;
    size_t m_size = 0;
    FILE* m_file;
};

// What a story's run gives: what it wrote to the calculation file and the
// log, and the counts of its row in the run's log table (members, RC
// members, RC failed).
struct Story_Result {
    std::string calc, log;
    long all = 0, rc = 0, failed = 0;
    bool done = false;
};

// Runs run(k, calc, log, result) for each story k of floors on `threads`
// threads, each story taken in order by whichever thread is free; a run
// writes to calc and log and fills its row's counts. The files get each
// story's text and then its row in the order of the stories, whatever the
// number of threads: a story's text waits in memory until the stories
// before it are in the files. Before a story is taken the dialog is asked
// whether the user wants to stop: the stories taken are finished, and the
// log tells where the run stopped. The dialog's report lines come in story
// order too. With more than one thread, what a story's run reports or asks
// of the user is held and made here afterwards, in story order (a box gets
// its default answer).
template <class Run>
void run_stories(const std::vector<CKT_Floor*>& floors, size_t threads, CVORN_DLG_ProgressCtl_Std* dlg, FILE* calc,
                 FILE* log, const Run& run) {
    const size_t n = floors.size();
    threads = std::max<size_t>(std::min(threads, n), 1);
    std::vector<Story_Result> results(n);
    std::vector<vorn::HeldCallList> held(threads > 1 ? n : 0);
    CVORN_Progress_Lines_In_Order lines(dlg, n);
    std::mutex lock;
    size_t next = 0, written = 0;
    bool stopped = false;
    // The stories done since the last written, in order (under lock).
    const auto write_done = [&] {
        for (; written < n && results[written].done; ++written) {
            Story_Result& r = results[written];
            if (calc) std::fwrite(r.calc.data(), 1, r.calc.size(), calc);
            if (log) {
                std::fwrite(r.log.data(), 1, r.log.size(), log);
                std::fprintf(log, "%10s  %8ld %8ld %8ld %8ld\n", floors[written]->get_name().GetString(), r.all, r.rc,
                             r.rc - r.failed, r.failed);
            }
            r = Story_Result{};
            r.done = true;
        }
    };
    vorn::on_threads(threads, [&](size_t) {
        for (;;) {
            size_t k = 0;
            {
                const std::lock_guard<std::mutex> hold(lock);
                if (stopped || next >= n) return;
                if (next > 0 && dlg && dlg->user_want_to_abort()) {
                    stopped = true;
                    return;
                }
                k = next++;
            }
            Memory_Stream story_calc, story_log;
            const auto work = [&] {
                const CVORN_Progress_Lines_In_Order::Hold waiting = lines.hold(k);
                run(k, story_calc.get(), story_log.get(), results[k]);
            };
            if (held.empty())
                work();
            else
                vorn::run_holding(held[k], work);
            lines.done(k);
            std::string calc_text = story_calc.text(), log_text = story_log.text();
            const std::lock_guard<std::mutex> hold(lock);
            results[k].calc = std::move(calc_text);
            results[k].log = std::move(log_text);
            results[k].done = true;
            write_done();
        }
    });
    for (vorn::HeldCallList& calls : held) vorn::run_held(calls);
    if (stopped && log)
        std::fprintf(log, "*** 使用者中止: 完成至樓層 %s (%zu/%zu), 其餘樓層未設計\n",
                     floors[next - 1]->get_name().GetString(), next, n);
}

// The NG report of one member list per story.
template <class T>
void NG_report(CKT_Model& building, CRecords<T*>& (CKT_Floor::*list)(), const char* first, const char* header,
               const char* count_line, CString& text) {
    struct Failed {
        CString name, message;
    };
    const std::vector<CKT_Floor*>& stories = building.get_Floors().get_list();
    std::vector<std::vector<Failed>> failed(stories.size());
    for (size_t i = 0; i < stories.size(); ++i)
        for (T* member : (stories[i]->*list)().get_list()) {
            CString message;
            if (!member->validate_data_rebar(0.01, " ", message)) failed[i].push_back({member->get_name(), message});
        }
    text += first;
    text += header;
    text += "===============================================\n";
    for (size_t i = 0; i < stories.size(); ++i)
        text.AppendFormat("%12s    %6lu  %6lu\n", stories[i]->get_name().GetString(),
                          static_cast<unsigned long>((stories[i]->*list)().get_count()),
                          static_cast<unsigned long>(failed[i].size()));
    text += "\n";
    for (size_t i = 0; i < stories.size(); ++i) {
        text.AppendFormat(count_line, stories[i]->get_name().GetString(), static_cast<unsigned long>(failed[i].size()));
        if (failed[i].empty()) continue;
        for (const Failed& f : failed[i])
            text.AppendFormat("%s, %s: %s\n", stories[i]->get_name().GetString(), f.name.GetString(),
                              f.message.GetString());
        text += "\n";
    }
}

}  // namespace

size_t design_threads(size_t stories, std::string& refused) {
    if (const size_t asked = vorn::threads_asked("VORN_DESIGN_THREADS", refused)) return asked;
    if (!refused.empty() || stories < FEW_STORIES) return 1;
    return std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
}

size_t design_threads(size_t stories) {
    std::string refused;
    return design_threads(stories, refused);
}

namespace {

// The beams a thread takes at a time out of n: some eight batches a thread,
// at most 64 beams each.
size_t batch_size(size_t n, size_t threads) { return std::clamp<size_t>(n / (std::max<size_t>(threads, 1) * 8), 1, 64); }

// The beams' reports written to calc in the order given, formatted side by
// side on `threads` threads a batch at a time (a report reads its own beam
// only); a batch waits in memory until the batches before it are written.
void write_beam_reports(const std::vector<CKT_Beam_RC*>& beams, FILE* calc, size_t threads) {
    if (!calc || beams.empty()) return;
    const size_t BATCH = batch_size(beams.size(), threads);
    const size_t batches = (beams.size() + BATCH - 1) / BATCH;
    threads = std::max<size_t>(std::min(threads, batches), 1);
    if (threads == 1) {
        for (CKT_Beam_RC* beam : beams) beam->output_to_file(calc);
        return;
    }
    std::vector<std::string> texts(batches);
    std::vector<char> done(batches, 0);
    std::mutex lock;
    size_t next = 0, written = 0;
    vorn::on_threads(threads, [&](size_t) {
        std::string one;
        for (;;) {
            size_t k = 0;
            {
                const std::lock_guard<std::mutex> hold(lock);
                if (next >= batches) return;
                k = next++;
            }
            std::string text;
            const size_t end = std::min(beams.size(), (k + 1) * BATCH);
            for (size_t i = k * BATCH; i < end; ++i) {
                one.clear();
                beams[i]->output_report(one);
                text += one;
            }
            const std::lock_guard<std::mutex> hold(lock);
            texts[k] = std::move(text);
            done[k] = 1;
            for (; written < batches && done[written]; ++written) {
                std::fwrite(texts[written].data(), 1, texts[written].size(), calc);
                std::string().swap(texts[written]);
            }
        }
    });
}

// The beams' designs packed as the model file keeps them, side by side on
// `threads` threads (each beam packs its own).
void pack_kept_designs(const std::vector<CKT_Beam_RC*>& beams, size_t threads) {
    const size_t BATCH = batch_size(beams.size(), threads);
    const size_t batches = (beams.size() + BATCH - 1) / BATCH;
    threads = std::max<size_t>(std::min(threads, batches), 1);
    if (threads == 1) {
        for (CKT_Beam_RC* beam : beams) beam->pack_kept_design();
        return;
    }
    std::atomic<size_t> next{0};
    vorn::on_threads(threads, [&](size_t) {
        for (size_t k; (k = next++) < batches;)
            for (size_t i = k * BATCH, end = std::min(beams.size(), i + BATCH); i < end; ++i)
                beams[i]->pack_kept_design();
    });
}

}  // namespace

// ---- beams ------------------------------------------------------------------------------

int design_beams(CKT_Model& building, std::vector<CKT_Floor*>& floors, long method, FILE* calc, FILE* log,
                 std::vector<CString>* changed_spans) {
    CString title;
    title.Format("全棟梁設計: 樓層數=%ld", static_cast<long>(floors.size()));
    CVORN_DLG_ProgressCtl_Std dlg(nullptr);
    dlg.set_title(title);
    std::vector<CString> held;
    dlg.mo_Work = [&] {
        _design_beams(building, &dlg, floors, method, calc, log, held, changed_spans);
        dlg.prepare_to_exit();
        return 99u;
    };
    const int ran = dlg.DoModal() == IDCANCEL ? 0 : 1;
    // What the drawings' update had to say on the worker, now that it is over.
    show_held_drawing_messages(held, log);
    return ran;
}

void _design_beams(CKT_Model& building, CVORN_DLG_ProgressCtl_Std* dlg, std::vector<CKT_Floor*>& floors, long method,
                                 FILE* calc, FILE* log, std::vector<CString>& held, std::vector<CString>* changed_spans) {
    std::vector<CKT_Beam_RC*> design;
    for (CKT_Floor* story : floors) collect_below(story, design);
    // The members of continuous beams are designed as part of them.
    CKT_Beam_RC_Union::exclude_member(design, nullptr);
    const long n = static_cast<long>(design.size());
    // The settings in force loaded here, before the stories go side by side.
    CVORN_DesignCtl_BeamRC::get();
    start_run_table(log, dlg, "各樓層設計狀況---RC梁:\n", "      樓層    梁總數   RC梁數   RC成功   RC失敗\n", n);
    // The designed beams' reports wait for their final bars. The stories
    // are designed side by side; each story's beams keep its own order.
    std::vector<std::vector<CKT_Beam_RC*>> designed_of(floors.size());
    run_stories(floors, design_threads(floors.size()), dlg, calc, log,
                [&](size_t k, FILE* story_calc, FILE* story_log, Story_Result& row) {
                    CKT_Floor* story = floors[k];
                    long steel = 0;
                    story->get_beam_count(row.all, row.rc, steel);
                    row.failed = method == 3 ? vorn::story_design::beam_design_by_analyzing_program(
                                                   *story, dlg, story_calc, story_log, &designed_of[k])
                                             : vorn::story_design::beam_design_by_forces(
                                                   *story, dlg, story_calc, story_log, method == 2 ? 1 : 0,
                                                   &designed_of[k]);
                    // Short beams along walls take their neighbours' bars,
                    // checked again.
                    story->WalledBeam_adjust();
                    const Bars_Checked_Again walled = check_bars_again(designed_of[k], kStepWalled);
                    row.failed += static_cast<long>(walled.failed.size());
                    put(story_log, bars_checked_again_text(walled, kStepWalled));
                    // The story's designs packed as the model file keeps
                    // them: what follows reads them packed, and 80 stories
                    // of them unpacked take some 250 MB.
                    for (CKT_Beam_RC* beam : designed_of[k]) beam->pack_kept_design();
                });
    std::vector<CKT_Beam_RC*> designed;
    for (const std::vector<CKT_Beam_RC*>& of_story : designed_of)
        designed.insert(designed.end(), of_story.begin(), of_story.end());
    put_line(log, '-');
    // The bars of neighbouring spans made to agree, also after an abort,
    // over every beam collected above. The drawings are brought up to date
    // and the report of the groups that changed goes to the log.
    balance_beams_of_run(building, design);
    // Every beam whose bars the balancing changed is checked again: it
    // takes bars, or is NG with the reason.
    const Bars_Checked_Again checked = check_bars_again(design, kStepBalance);
    put(log, bars_checked_again_text(checked, kStepBalance));
    // The hinge zones of the ductile girders follow their final bars; then
    // every designed beam's report, with the bars it ended with, and the
    // girders whose final bars failed.
    const Hinge_Zones_Again again = design_hinge_zones_again(design);
    // The reports in the order of one thread: the designed beams, then the
    // girders designed again and those whose final bars failed, each once.
    std::vector<CKT_Beam_RC*> reports = designed;
    std::unordered_set<CKT_Beam_RC*> reported(designed.begin(), designed.end());
    for (CKT_Beam_RC* beam : again.designed)
        if (reported.insert(beam).second) reports.push_back(beam);
    for (CKT_Beam_RC* beam : checked.added)
        if (reported.insert(beam).second) reports.push_back(beam);
    for (const auto& failed : checked.failed)
        if (reported.insert(failed.first).second) reports.push_back(failed.first);
    if (log && !again.designed.empty())
        std::fprintf(log, "韌性區箍筋依最終配筋重新設計 (hinge zones designed again from the final bars): %zu\n",
                     again.designed.size());
    for (const auto& [beam, reason] : again.failed) {
        if (log) {
            auto* story = static_cast<CKT_Floor*>(beam->get_ancestor(RUNTIME_CLASS(CKT_Floor)));
            std::fprintf(log, "%s %s: %s\n", story ? story->get_name().GetString() : "", beam->get_name().GetString(),
                         reason.GetString());
        }
        if (reported.insert(beam).second) reports.push_back(beam);
    }
    const size_t threads = design_threads(floors.size());
    CString message;
    CKT_Drawing_Part& drawings = CKT_Drawing_Part::get();
    drawings.update_beam_drawings(building, design, message, held);
    // The spans whose bars changed ("**") go to the log; their marks are
    // then cleared and the span checks close the drawings' report.
    CString changed, checks;
    drawings.close_beam_design_run(building, changed, checks, changed_spans);
    // The reports after the drawings' check of their bars on each beam:
    // a beam it made NG says so in its report.
    write_beam_reports(reports, calc, threads);
    put(log, changed);
    if (dlg) {
        CString done;
        done.Format("設計完成,梁數= %ld", n);
        dlg->append_txt(done);
    }
    message += checks;
    if (log) std::fprintf(log, "\n%s", message.GetString());
    // The reports are written and the drawings brought up to date: the
    // designs are packed as the model file keeps them, their records let
    // go until one is asked for (some 150 MB for 80 stories).
    pack_kept_designs(design, threads);
}

// ---- columns ----------------------------------------------------------------------------

void design_columns(CKT_Model& building, std::vector<CKT_Floor*>& floors, long method, int load_combination,
                                  int ductile_load, FILE* calc, FILE* log) {
    CString convention;
    CKT_Member_Line::ColumnBrace_output_design_convention(convention);
    put(calc, convention);
    // The ductile loads' refusal (missing or repeated load cases) is shown
    // once a run, not once a column.
    if (ductile_load) building.Ductile_get_ctl()->begin_run();
    if (method == 4) {
        std::vector<CKT_Column_RC*> columns;
        for (CKT_Floor* story : floors) collect_below(story, columns);
        if (prepare_RC_Column_tables_UI(building, columns) < 0) return;
    }
    CString title;
    title.Format("全棟柱設計: 樓層數=%ld", static_cast<long>(floors.size()));
    CVORN_DLG_ProgressCtl_Std dlg(nullptr);
    dlg.set_title(title);
    dlg.mo_Work = [&] {
        _design_columns(building, &dlg, floors, method, load_combination, ductile_load, calc, log);
        dlg.prepare_to_exit();
        return 99u;
    };
    dlg.DoModal();
}

void _design_columns(CKT_Model& building, CVORN_DLG_ProgressCtl_Std* dlg, std::vector<CKT_Floor*>& floors, long method,
                                   int load_combination, int ductile_load, FILE* calc, FILE* log) {
    std::vector<CKT_Member_Line*> members;
    for (CKT_Floor* story : floors) collect_RC_braces_columns(story, members);
    const long n = static_cast<long>(members.size());
    // The settings in force loaded here, before the stories go side by side.
    CVORN_DesignCtl_Column_RC::get();
    CVORN_DesignCtl_BeamRC::get();
    start_run_table(log, dlg, "各樓層設計狀況---RC柱:\n", "      樓層    柱總數   RC柱數   RC成功   RC失敗\n", n);
    // The stories are designed side by side; with the ductile loads on one
    // thread, as every column works them out in the building's one set of
    // ductile settings and working lists.
    run_stories(floors, ductile_load ? 1 : design_threads(floors.size()), dlg, calc, log,
                [&](size_t k, FILE* story_calc, FILE* story_log, Story_Result& row) {
                    CKT_Floor* story = floors[k];
                    long steel = 0;
                    story->get_column_count(row.all, row.rc, steel);
                    row.failed = method == 3 ? vorn::story_design::column_design_by_analyzing_program(
                                                   *story, dlg, story_calc, story_log)
                                             : vorn::story_design::column_design_by_forces(
                                                   *story, dlg, story_calc, story_log, load_combination,
                                                   ductile_load);
                });
    put_line(log, '-');
    CString message;
    CKT_Drawing_Part::get().update_column_drawings(building, members, message);
    put(log, message);
    if (dlg) {
        CString done;
        done.Format("設計完成,柱&斜撐數= %ld", n);
        dlg->append_txt(done);
    }
}

void prepare_RC_Column_tables(CKT_Model& building, std::vector<CKT_Column_RC*>& columns,
                                            std::vector<CVORN_Capacity_Table*>& needed,
                                            std::vector<CVORN_Capacity_Table*>& created, std::vector<CString>& others) {
    CVORN_Capacity_Control& control = CVORN_Capacity_Control::get_control();
    auto add = [](std::vector<CVORN_Capacity_Table*>& list, CVORN_Capacity_Table* t) {
        if (std::find(list.begin(), list.end(), t) == list.end()) list.push_back(t);
    };
    const long program = building.get_database_channel()->ml_Program;
    std::map<CKT_Column_RC*, CKT_Floor*> story_of;
    for (CKT_Floor* story : building.get_Floors().get_list()) {
        std::vector<CKT_Column_RC*> below;
        collect_below(story, below);
        for (CKT_Column_RC* c : below) story_of.emplace(c, story);
    }
    for (CKT_Column_RC* column : columns) {
        CKT_Frame_Section* section = column->get_pFrame_Section();
        CKT_Material* material = section ? section->get_pMaterial() : nullptr;
        auto found = story_of.find(column);
        CKT_Floor* story = found == story_of.end() ? nullptr : found->second;
        auto other = [&] {
            CString line;
            line.Format("柱位= %s %s, 斷面=%s %s", story ? story->get_name().GetString() : "?", column->get_name().GetString(),
                        section ? section->get_name_shape(program).GetString() : "?",
                        section ? section->get_name().GetString() : "?");
            others.push_back(line);
        };
        if (!material || !story) {
            other();
            continue;
        }
        CKT_Parameter_RC_Column& parameter = *story->get_mpParameter_RC_Column();
        const double cover = story->get_Material_Properties().get(CVORN_Material_Properties::COVER_COLUMN);
        const double db = REBAR_DIAMETER(parameter.get_Rebar(0));
        const double dt = REBAR_DIAMETER(parameter.get_Stirrup(CKT_Parameter_RC_Column::ZONE_CONFINED));
        const double fc = material->get_fc(), fy = material->get_fy(), m1 = material->get_Es(),
                     m2 = material->get_ecu();
        CVORN_Capacity_Table* t = nullptr;
        try {
            if (auto* rect = dynamic_cast<CKT_Frame_Section_Rectangle*>(section)) {
                double gx = 0, gy = 0, ratio = 0;
                CVORN_Capacity_Control::key_RECT(rect->get_Width(), rect->get_Depth(), db, dt, cover, gx, gy, ratio);
                t = control.inq_table_RECT(fc, fy, m1, m2, gx, gy, ratio);
                if (!t) add(created, t = control.new_table_RECT(fc, fy, m1, m2, gx, gy, ratio));
            } else if (auto* circle = dynamic_cast<CKT_Frame_Section_Circle*>(section)) {
                const long tie = CVORN_DesignCtl_Column_RC::get()->ml_Circle_Hoop_Kind;
                const double g = CVORN_Capacity_Control::key_CIRC(circle->get_diameter(), db, dt, cover);
                t = control.inq_table_CIRC(fc, fy, m1, m2, g, tie);
                if (!t) add(created, t = control.new_table_CIRC(fc, fy, m1, m2, g, tie));
            }
        } catch (const CString&) {
            t = nullptr;
        }
        if (!t) {
            other();
            continue;
        }
        add(needed, t);
    }
    auto by_name = [](CVORN_Capacity_Table* a, CVORN_Capacity_Table* b) { return a->inq_name() < b->inq_name(); };
    std::stable_sort(needed.begin(), needed.end(), by_name);
    std::stable_sort(created.begin(), created.end(), by_name);
}

long prepare_RC_Column_tables_UI(CKT_Model& building, std::vector<CKT_Column_RC*>& columns) {
    std::vector<CVORN_Capacity_Table*> needed, created;
    std::vector<CString> others;
    prepare_RC_Column_tables(building, columns, needed, created, others);
    if (created.empty()) return 0;
    CString text = CVORN_Capacity_Control::tables_needed_text("本棟建築須用柱表資料:", needed, created, others);
    CVORN_Capacity_Control& control = CVORN_Capacity_Control::get_control();
    const long count = static_cast<long>(created.size());
    // The box asks what Yes and No do.
    text.AppendFormat("\n立即新增 %ld 個柱表, 並繼續設計?\n是: 新增柱表並設計\n否: 中止設計\n", count);
    if (vorn::MessageService::get().ask(text, MB_YESNO) != IDYES) {
        for (CVORN_Capacity_Table* t : created) control.delete_table(t);
        return -count;
    }
    control.compute_and_write_tables_step1(created);
    return count;
}

// ---- NG messages ------------------------------------------------------------------------

void NG_message_inq_beam(CKT_Model& building, CString& text) {
    NG_report(building, &CKT_Floor::get_Beams, "各樓層設計訊息---RC梁:\n", "        樓層    梁總數    異常\n",
              "%s: NG beam= %lu\n", text);
}

void NG_message_inq_column(CKT_Model& building, CString& text) {
    NG_report(building, &CKT_Floor::get_Columns, "各樓層設計訊息---RC柱:\n", "        樓層    柱總數    異常\n",
              "%s: NG column= %lu\n", text);
}
