/*
 * Writes the contents of one drawing record as text, to a file or to the output pane.
 * DoCmd_by_args checks the form first, then finds the record either by story and column line or
 * through find_record, which takes a bare name or a slash path. The form picks the writer: the
 * beam exchange texts, the span lists or the generic record dump. They all add to the same dump
 * string, and a file is written only once that string is complete and not empty. Failures go
 * through fail, which reports the message and gives the failing result.
 */
#include "CCmd3_Drawing_Dump.h"

#include <algorithm>
#include <map>
#include <string>
#include <unordered_set>

#include "CKTUI_Manager.h"
#include "CKT_Building_text_buffer.h"
#include "CKT_DrawColumns.h"
#include "CKT_DrawCtl_Column.h"
#include "CKT_DrawGrid_Column.h"
#include "CKT_Model.h"
#include "CVORN_Ctl_CStdioFile.h"
#include "text_codec.h"
#include "text_model_file.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawBeams_Exchange.h"
#include "CKT_DrawSpan.h"
#include "CKT_Frame.h"
#include "CRecord.h"
#include "atomic_write.h"
#include "draw_dump.h"
#include "string_helpers.h"
#include "command_args.h"
#include "binary_model_file.h"

namespace {
// DoCmd_by_args asks for these items by the same names, so a renamed entry has to be renamed there
// as well.
const vorn::ArgTable kArgs("CCmd3_Drawing_Dump", {
    {.name = "record", .type = vorn::ArgType::Text, .help = "the record dumped, by its path in the model tree"},
    {.name = "column", .type = vorn::ArgType::Text,
     .help = "a drawn column by <story> <column line> (2F C1): its record and its primitives"},
    {.name = "file", .type = vorn::ArgType::Path, .help = "the file written; the output when none"},
    {.name = "form", .type = vorn::ArgType::Text, .help = "dump, list, TYPE_K, TYPE_K_2 or TYPE_K_3", .def = "dump"},
});
}  // namespace

IMPLEMENT_DYNCREATE(CCmd3_Drawing_Dump, CCmd3)

namespace {

// The fields below r, depth first, each record once.
void collect_named(CRecord& r, const CString& name, std::vector<CRecord*>& found,
                   std::unordered_set<CRecord*>& seen) {
    const long fields = r.get_fieldcount();
    for (long i = 0; i < fields; ++i) {
        CRecord* c = r.get_field(i);
        // A record enters seen before its name is compared, so one reachable through two parents
        // is counted once and a cycle ends the descent instead of recursing forever. Null fields
        // and a field that is the record itself are passed over.
        if (!c || c == &r || !seen.insert(c).second) continue;
        if (c->get_name() == name) found.push_back(c);
        collect_named(*c, name, found, seen);
    }
}

// Looks at the direct fields only and takes the first match, so among siblings of the same name a
// path reaches the earliest one in field order.
CRecord* field_named(CRecord& r, const CString& name) {
    const long fields = r.get_fieldcount();
    for (long i = 0; i < fields; ++i) {
        CRecord* c = r.get_field(i);
        if (c && c != &r && c->get_name() == name) return c;
    }
    return nullptr;
}

// The drawn spans at and below r, depth first in field order, each once.
void collect_spans(CRecord& r, std::vector<CKT_DrawSpan*>& found, std::unordered_set<CRecord*>& seen) {
    if (!seen.insert(&r).second) return;
    if (auto* span = dynamic_cast<CKT_DrawSpan*>(&r)) {
        found.push_back(span);
        // The search stops at a span, so a span nested inside another would not be listed on its
        // own.
        return;
    }
    // Every field (a list's fields are its items, from 0).
    const long fields = r.get_fieldcount();
    for (long i = 0; i < fields; ++i)
        if (CRecord* c = r.get_field(i); c && c != &r) collect_spans(*c, found, seen);
}

// The beam drawings at and below r, depth first in field order, each once.
void collect_drawings(CRecord& r, std::vector<CKT_DrawBeams*>& found, std::unordered_set<CRecord*>& seen) {
    if (!seen.insert(&r).second) return;
    if (auto* drawing = dynamic_cast<CKT_DrawBeams*>(&r)) {
        found.push_back(drawing);
        // As with spans, nothing below a drawing is searched.
        return;
    }
    const long fields = r.get_fieldcount();
    for (long i = 0; i < fields; ++i)
        if (CRecord* c = r.get_field(i); c && c != &r) collect_drawings(*c, found, seen);
}

// The beam drawings' texts: TYPE_K (the editable text), TYPE_K_2 (short
// listing), TYPE_K_3 (boxed table); "" for another form.
bool beam_text_form(const CString& form) {
    return form.CompareNoCase("TYPE_K") == 0 || form.CompareNoCase("TYPE_K_2") == 0 ||
           form.CompareNoCase("TYPE_K_3") == 0;
}

// Answers the number of beam drawings written.
size_t dump_beam_texts(CRecord& record, const CString& form, std::string& dump) {
    std::vector<CKT_DrawBeams*> drawings;
    std::unordered_set<CRecord*> seen;
    collect_drawings(record, drawings, seen);
    if (drawings.empty()) return 0;
    // write_TYPE_K takes the whole set in one call, while the two listings are written drawing by
    // drawing with a running number from 0.
    if (form.CompareNoCase("TYPE_K") == 0) {
        CKT_DrawBeams_Exchange::write_TYPE_K(dump, drawings);
        return drawings.size();
    }
    long number = 0;
    for (CKT_DrawBeams* drawing : drawings) {
        CKT_Frame* frame = drawing->get_frame();
        const CString title = frame ? frame->get_name() : CString("?");
        if (form.CompareNoCase("TYPE_K_2") == 0)
            CKT_DrawBeams_Exchange(*drawing).write_TYPE_K_2(dump, title.GetString(), number++);
        else
            CKT_DrawBeams_Exchange(*drawing).write_TYPE_K_3(dump, title.GetString(), number++);
    }
    return drawings.size();
}

long fail(const CString& message) {
    CKTUI_Manager::get()->report_error(message);
    return KTUI_CMD_FAILED;
}

}  // namespace

CRecord* CCmd3_Drawing_Dump::find_record(CRecord& root, const CString& name_or_path, CString& why) {
    const std::string text = name_or_path.str();
    if (text.find('/') == std::string::npos) {
        std::vector<CRecord*> found;
        // The root is marked as seen and compared by hand, because collect_named tests only the
        // fields below the record it is given and a link back to the root must not count a second
        // time.
        std::unordered_set<CRecord*> seen{&root};
        if (root.get_name() == name_or_path) found.push_back(&root);
        collect_named(root, name_or_path, found, seen);
        // Zero or several matches both leave the result null, but with different messages; the
        // second gives the count and asks for a path.
        if (found.size() == 1) return found.front();
        if (found.empty())
            why.Format("NG: Drawing_Dump: 找不到記錄 %s", name_or_path.GetString());
        else
            why.Format("NG: Drawing_Dump: %zu 個記錄名為 %s, 請給樹狀路徑", found.size(), name_or_path.GetString());
        return nullptr;
    }
    // A path from the root; a first part naming the root itself is skipped.
    CRecord* at = &root;
    // For DrawCtl_Beam/2F-1 (17 characters) the first part ends at 12 and pos becomes 13; the next
    // search finds no slash, so end is 17, the part is 2F-1 and the loop stops after it. A leading
    // slash is skipped by starting at 1.
    size_t pos = text.front() == '/' ? 1 : 0;
    bool first = true;
    while (pos <= text.size()) {
        const size_t end = std::min(text.find('/', pos), text.size());
        const CString part(text.substr(pos, end - pos).c_str());
        pos = end + 1;
        // Doubled slashes are ignored and a trailing slash ends the path, so a lone / answers the
        // root itself.
        if (part.IsEmpty()) {
            if (end == text.size()) break;
            continue;
        }
        CRecord* next = field_named(*at, part);
        // A child with the root's name wins over the root, and only the first non-empty part may
        // name the root.
        if (!next && first && root.get_name() == part) next = &root;
        first = false;
        if (!next) {
            why.Format("NG: Drawing_Dump: 找不到記錄 %s (路徑 %s)", part.GetString(), name_or_path.GetString());
            return nullptr;
        }
        at = next;
        if (end == text.size()) break;
    }
    return at;
}

long CCmd3_Drawing_Dump::DoCmd() {
    return fail("NG: Drawing_Dump: 需要 record=<名稱或樹狀路徑>;file=<檔案>;[form=list|TYPE_K|TYPE_K_2|TYPE_K_3;]");
}

long CCmd3_Drawing_Dump::DoCmd_by_args(char* args) {
    vorn::ArgValues a;
    if (!read_arguments(args, a)) return fail(a.error());
    const CString name = a.text("record"), file = a.text("file");
    const CString form = a.has("form") ? a.text("form") : CString();
    const CString column = a.text("column");
    if (name.IsEmpty() && column.IsEmpty()) return DoCmd();
    if (!form.IsEmpty() && form.CompareNoCase("list") != 0 && form.CompareNoCase("dump") != 0 &&
        !beam_text_form(form)) {
        CString message;
        message.Format("NG: Drawing_Dump: form=%s 不明, 請用 form=dump, list, TYPE_K, TYPE_K_2 或 TYPE_K_3",
                       form.GetString());
        return fail(message);
    }
    auto* root = dynamic_cast<CRecord*>(get_database());
    if (!root) return fail("NG: Drawing_Dump: 沒有模型");
    CString why;
    std::string dump;
    CRecord* record = nullptr;
    // When both are given, column decides and record is not looked up.
    if (!column.IsEmpty()) {
        // "<story> <column line>": one drawn column, its standard record
        // (bars bundle by bundle) before its primitives.
        CString story = CString(column).Trim(), line;
        // 2F C1 has its blank at index 2, so line becomes C1 and story becomes 2F. Without a
        // blank, line stays empty and the request is refused below.
        const int blank = story.FindOneOf(" \t");
        if (blank > 0) {
            line = story.Mid(blank + 1).Trim();
            story = story.Left(blank);
        }
        auto* building = dynamic_cast<CKT_Model*>(root);
        CKT_DrawCtl_Column* control = building ? building->get_DrawCtl_Column() : nullptr;
        if (line.IsEmpty() || !control) {
            CString message;
            message.Format("NG: Drawing_Dump: column=%s: 請寫 column=<樓層> <柱線>;", column.GetString());
            return fail(message);
        }
        CKT_DrawColumns* drawing = control->find_DrawColumns(story, line, why);
        if (!drawing) return fail(CString("NG: Drawing_Dump: ") + why);
        record = drawing;
        // A column drawing without a grid ancestor gets no standard record; the text of the chosen
        // form still follows.
        if (auto* table = dynamic_cast<CKT_DrawGrid_Column*>(drawing->get_ancestor(RUNTIME_CLASS(CKT_DrawGrid_Column)))) {
            // The standard record is printed through the text file writer into memory, and its
            // bytes are put in front of what the chosen form adds.
            CKT_TextFileBuffer buffer(CString("dump"));
            buffer.SetEncoding(vorn::Encoding::utf8);
            CVORN_Ctl_CStdioFile text;
            init_FileCtl(text, &buffer);
            table->write_data_1_DrawColumn(text, 1, 0, drawing);
            dump += buffer.bytes();
        }
    } else {
        record = find_record(*root, name, why);
        if (!record) return fail(why);
    }

    if (beam_text_form(form)) {
        if (dump_beam_texts(*record, form, dump) == 0) {
            CString message;
            message.Format("NG: Drawing_Dump: %s: 沒有梁配筋圖, form=%s 只寫梁配筋圖", name.GetString(),
                           form.GetString());
            return fail(message);
        }
    } else if (form.CompareNoCase("list") == 0) {
        // Each drawn span's list text, in the tree's order.
        std::vector<CKT_DrawSpan*> spans;
        std::unordered_set<CRecord*> seen;
        collect_spans(*record, spans, seen);
        if (spans.empty()) {
            // A list of nothing is no output: the statement fails and an
            // earlier file is left as it was.
            CString message;
            message.Format("NG: Drawing_Dump: %s: 沒有梁配筋跨, form=list 只列梁跨 (其他記錄請用 form=dump)",
                           name.GetString());
            return fail(message);
        }
        for (CKT_DrawSpan* span : spans) {
            CString text;
            span->list_2_string(text);
            dump += text.str();
        }
    } else {
        vorn::draw::dump_record(*record, dump);
    }
    // A record may be found and still yield no text; failing here keeps an empty dump from
    // replacing an existing file.
    if (dump.empty()) {
        CString message;
        message.Format("NG: Drawing_Dump: %s: 沒有可輸出的內容 (form=%s)", record->get_name().GetString(),
                       form.IsEmpty() ? "dump" : form.GetString());
        return fail(message);
    }
    if (file.IsEmpty()) {
        CKTUI_Manager::get()->KTUI_output_strings(CString(dump.c_str()));
        return KTUI_CMD_FINISHED;
    }
    // Asked before anything is written: a non-empty answer is the reason not to overwrite the file
    // and ends the command.
    if (const CString why = refusal_to_write_over(dynamic_cast<CKT_Model*>(root), file); !why.IsEmpty())
        return fail(why);
    std::string error;
    if (!vorn::write_file_atomically(file.str(), dump, &error)) {
        CString message;
        message.Format("NG: Drawing_Dump: 寫檔失敗, file=%s: %s", file.GetString(), error.c_str());
        return fail(message);
    }
    CString done;
    done.Format("Drawing_Dump: %s -> %s\n", name.GetString(), file.GetString());
    CKTUI_Manager::get()->KTUI_output_strings(done);
    return KTUI_CMD_FINISHED;
}
