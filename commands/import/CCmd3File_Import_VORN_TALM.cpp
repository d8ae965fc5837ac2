#include "CCmd3File_Import_VORN_TALM.h"

#include <cstdio>
#include <initializer_list>
#include <unordered_set>
#include <vector>

#include "CKTUI_FilePath.h"
#include "CKTUI_Manager.h"
#include "KTUI_desktop.h"
#include "CKT_Building.h"
#include "CKT_Floor.h"
#include "binary_model_file.h"
#include "CVORN_Error.h"
#include "MessageService.h"
#include "typed_path.h"
#include "command_args.h"

namespace {
const vorn::ArgTable kArgs("CCmd3File_Import_VORN_TALM", {
    {.name = "path", .type = vorn::ArgType::Path, .help = "the model file read; a bare text is the path"},
});
}  // namespace

IMPLEMENT_DYNCREATE(CCmd3File_Import_VORN_TALM, CCmd3File)

namespace {

// Keeps the text of the last error report made while it lives; the reports
// still go where they went before.
class last_report {
public:
    last_report() {
        m_previous = CVORN_Error::set_sink([this](const CVORN_Error::Report& r) {
            m_text = r.text;
            if (m_previous)
                m_previous(r);
            else
                std::fprintf(stderr, "%s\n", CVORN_Error::format(r).GetString());
        });
    }
    ~last_report() { CVORN_Error::set_sink(m_previous); }
    last_report(const last_report&) = delete;
    last_report& operator=(const last_report&) = delete;

    const CString& text() const { return m_text; }

private:
    CVORN_Error::Sink m_previous;
    CString m_text;
};

// The records under root of each class (by name) or a subclass, in one walk
// of the model. A record without fields of its own (a link in a list: a
// numbered model holds a beam's link to every span of its group) leads
// nowhere else, and is looked at without being remembered unless it counts.
std::vector<long> count_kinds(CRecord* root, std::initializer_list<const char*> class_names) {
    std::vector<const CRuntimeClass*> classes;
    for (const char* name : class_names) classes.push_back(CRuntimeClass::FromName(name));
    std::vector<long> counts(classes.size(), 0);
    if (!root) return counts;
    std::vector<CRecord*> open{root};
    std::unordered_set<CRecord*> seen;
    std::vector<size_t> kinds;
    while (!open.empty()) {
        CRecord* record = open.back();
        open.pop_back();
        kinds.clear();
        for (size_t k = 0; k < classes.size(); ++k)
            if (classes[k] && record->IsKindOf(classes[k])) kinds.push_back(k);
        const long n = record->get_fieldcount();
        const bool leaf = n == 0 || (n == 1 && record->get_field(0L) == record);
        if (leaf && kinds.empty()) continue;
        if (!seen.insert(record).second) continue;
        for (size_t k : kinds) ++counts[k];
        for (long i = 0; i < n; ++i)
            if (CRecord* f = record->get_field(i); f && f != record) open.push_back(f);
    }
    return counts;
}

long count_walls(CKT_Building& building) {
    long walls = 0;
    for (CKT_Floor* story : building.get_Floors().get_list()) walls += story->get_Walls().get_count();
    return walls;
}

}  // namespace

long CCmd3File_Import_VORN_TALM::DoCmd() { return DoCmd_by_args(nullptr); }

long CCmd3File_Import_VORN_TALM::DoCmd_by_args(char* args) {
    CKTUI_FilePath* file = CKTUI_FilePath::find_in(mo_Messenger);
    CString path, refused;
    if (file) path = file->mo_Path;
    else if (!typed_path(*this, args, path, refused)) return file_command_failed(file, refused);
    if (path.IsEmpty()) return file_command_failed(file, "NG: Import_VORN_TALM: 沒有指定檔案");
    auto* building = dynamic_cast<CKT_Building*>(get_database());
    if (!building) return file_command_failed(file, "NG: Import_VORN_TALM: 沒有模型可讀入");

    const size_t boxes_before = vorn::MessageService::get().records().size();
    last_report report;
    // A binary model file brings its own drawing settings: the profile keeps
    // those in use before it.
    if (is_binary_model_file(path)) building->save_drawing_settings();
    if (building->load_file(path)) {
        const std::vector<long> drawings = count_kinds(building, {"CKT_DrawBeams", "CKT_DrawColumns"});
        CString line;
        line.Format(KTUI_has_desktop_window()
                        ? "開啟模型: %s: 基礎以上 %ld 層, 柱 %ld 根, 梁 %ld 根, 斜撐 %ld 根, 牆 %ld 片, 節點 %ld 個, "
                          "梁配筋圖 %ld 個, 柱配筋圖 %ld 個\n"
                        : "Import_VORN_TALM: %s: %ld stories over the base, %ld columns, %ld beams, %ld braces, "
                          "%ld walls, %ld joints, %ld beam drawings, %ld column drawings\n",
                    path.GetString(), building->get_floor_num_No_Dummy_Base(), building->get_columns(nullptr),
                    building->get_beams(nullptr), building->get_braces(nullptr), count_walls(*building),
                    building->get_JPoints().get_count(), drawings[0], drawings[1]);
        CKTUI_Manager::get()->KTUI_output_strings(line);
        if (file) file->set_done();
        return KTUI_CMD_FINISHED;
    }
    // Why it failed: the report or the message that load_file gave, if any.
    CString reason;
    reason.Format("NG: 無法讀取模型檔 %s", path.GetString());
    CString detail = report.text();
    const auto boxes = vorn::MessageService::get().records();
    if (detail.IsEmpty() && boxes.size() > boxes_before) detail = CString(boxes.back().text);
    detail.Trim();
    if (!detail.IsEmpty()) reason += CString("\n") + detail;
    return file_command_failed(file, reason);
}
