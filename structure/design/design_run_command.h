#pragma once
// The headless form of the whole-building design commands: "key=value;"
// arguments, the checks that refuse a run before it starts, the files, the
// run itself and its summary.
//
//   stories=all | <selection such as "1F, 3F~2F">   (default all)
//   method=<number>    beams 1, 2 or 3; columns 4 or 3 (default: from
//                      forces when the model has forces, else 3)
//   combination=0|1, ductile=0|1   columns, method 4 (default 1 and 0)
//   calc=, log=, ng=   the calculation, log and NG files; relative names
//                      are taken in the model folder
#include <functional>
#include <vector>

#include "CString.h"

class CKT_Model;
class CKT_Floor;
class CKT_Member_Line;

enum class Design_Run_Kind { beams, columns };

struct Design_Run_Result {
    long status = 0;     // a KTUI_CMD_* result
    CString summary;     // what the run did, where its files are
    CString words;       // the same for the engineer at the desktop (empty: summary)
    CString calc_path, log_path;
    long members = 0;    // RC members of the kind on the stories run
    long designed = 0;   // how many of them carry a design that succeeded
    // Beams: the drawn spans whose bars the run changed, a line each
    // ("<sheet> <drawing> <span>"), as the log lists them.
    std::vector<CString> changed_spans;
};

// What the output pane shows of the run: its summary in the engineer's
// words in the desktop program, the summary itself (which scripts and
// tests read) in talm.
const CString& design_run_summary_shown(const Design_Run_Result& r);

// The box after a dialog run: "設計完成: 23 根梁設計, 0 根未設計" (柱 for
// columns), the members designed and those not, of the stories run.
CString design_run_done_text(Design_Run_Kind kind, const Design_Run_Result& r);
// A run that ended but designed none of its members: reported as an error
// (the statement that asked for it fails), true; else false.
bool design_run_report_none_designed(Design_Run_Kind kind, const Design_Run_Result& r);

// log_tail, when given, is asked after the design for a text that ends the
// log (what the caller names of the run), before any file is written.
Design_Run_Result run_design_command(CKT_Model* building, Design_Run_Kind kind, const CString& args,
                                     const std::function<CString()>& log_tail = {});

// The run on chosen stories with its method and files (names in the model
// folder unless absolute; no NG file for an empty ng_name): the three files
// checked replaceable before the run (a NG file that cannot be written
// refuses the run before anything changes) and replaced only once all are
// written whole (a failed write refuses the run, naming the file, the last
// run's files kept), refused with the message box
// "請輸入 計算檔 檔名!", "請輸入 Log File 檔名!" or "開檔失敗:%s".
Design_Run_Result run_design_files(CKT_Model* building, Design_Run_Kind kind, std::vector<CKT_Floor*>& floors,
                                   long method, int combination, int ductile, const CString& calc_name,
                                   const CString& log_name, const CString& ng_name,
                                   const std::function<CString()>& log_tail = {});

// What the commands do with it: the run on the command's building, the
// summary shown as the command's output; answers the command's result.
class CCmd3;
long design_run_command_for(CCmd3& command, Design_Run_Kind kind, const char* args);

// The words of a story selection ("2F, 4F~3F") that name no story of the
// building (a name, or a range with an end none has; none for "all"):
// CKT_Model::get_floors passes them over, a run on named stories refuses them.
std::vector<CString> unknown_story_names(CKT_Model& building, const CString& selection);

// Whether the member carries bars of a design run that succeeded (a design
// method is stored and its result is not a failure).
bool design_run_designed(CKT_Member_Line& member);
// Whether the RC beam's last design succeeded.
class CKT_Beam_RC;
bool design_run_beam_designed(CKT_Beam_RC& beam);

// Whether the file is missing or holds nothing.
bool design_run_file_is_empty(const CString& path);

// "全選" (invert false) chooses, "反相" (invert true) inverts the choice of,
// every entry whose count is above 0; the others never change.
void design_run_choose(std::vector<int>& chosen, const std::vector<long>& counts, bool invert);

// The chosen method entry kept within the count of methods offered (0 when
// none is offered).
void design_run_clamp_method(long& method, size_t count);
// The method number of the chosen entry; 0 when it is out of range.
long design_run_method_code(const std::vector<long>& methods, long method);

// The stories of a whole-building dialog: each with its count of members
// of the run's kind, of RC ones among them, and whether the user chose it.
struct Design_Run_Stories {
    std::vector<CKT_Floor*> floors;
    std::vector<long> members, members_RC;
    std::vector<int> chosen;
    // The model the stories belong to: the file it was opened from, else
    // the folder of its analysis files.
    CString model;
    // The building's stories without the dummy and the base (none without a
    // building): none chosen, no members counted.
    void load(CKT_Model* building);
    // Counts every story's members of the kind.
    void count(Design_Run_Kind kind);
    // The chosen stories; with none, the message box "無樓層!".
    std::vector<CKT_Floor*> picked() const;
    // The story's row "name members-RC", choosable when it has RC members;
    // answers the row's item id.
    long dlg_item(CCmd3& command, size_t k);
    // The stories chosen at the last run, kept in the profile section under
    // "stories" as their names with a '|' between two, and the model they
    // were chosen on under "stories_model". On that model restore_choice
    // chooses those of them that can be chosen (with RC members) and no
    // other, and answers true. Another model's names would choose some of
    // this model's stories by chance: a model without a kept choice (and
    // the first run) starts with every story that has RC members, false.
    bool restore_choice(const char* section);
    void keep_choice(const char* section) const;
};

// After a dialog run: the calculation and log files opened as asked when
// the log holds anything, and the run's summary shown as output.
void design_run_show_files(const Design_Run_Result& r, bool open_calc, bool open_log);
