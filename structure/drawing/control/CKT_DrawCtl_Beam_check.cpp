// The beam drawing controller's span check (spans still without bars, spans
// whose main bars do not fit their layers) and the comparison that pairs the
// spans of new drawings with the existing spans of the same name.
#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "CKT_Beam_RC.h"
#include "CKT_Database_Channel.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawSheet_Beam.h"
#include "CKT_DrawSpan.h"
#include "span_audit.h"
#include "span_names.h"
#include "CKT_Floor.h"
#include "CKT_Model.h"
#include "CVORN_Diagnostics.h"
#include "KTUI_text_editor.h"
#include "atomic_write.h"
#include "model_folder.h"
#include "model_of.h"
#include "typed_args.h"

namespace {

const char* const kReportName = "tmp_Beam_Plot.txt";

void append_table(CString& out, const std::vector<CKT_DrawSpan*>& spans,
                  const std::map<const CRecord*, long>& sheet_index) {
    out += "序號 圖紙       樓群        編號名稱   對應梁跨\n";
    out += CString(std::string(60, '=').c_str());
    out += "\n";
    long k = 0;
    for (CKT_DrawSpan* span : spans) {
        const CRecord* sheet = span->get_ancestor(RUNTIME_CLASS(CKT_DrawSheet_Beam));
        const auto it = sheet_index.find(sheet);
        const long id = it == sheet_index.end() ? 0 : it->second + 1;
        out.AppendFormat("%4ld %4ld %10s %15s : ", ++k, id, span->get_name_FloorGroup().GetString(),
                         span->get_draw_name(1).GetString());
        std::vector<CKT_Beam_RC*> beams;
        span->get_Beam_RCs(beams);
        for (size_t i = 0; i < beams.size(); ++i) {
            if (i) out += ", ";
            out += beams[i]->get_name();
        }
        out += "\n";
    }
}

long count_audit_ng(const std::vector<CKT_DrawSpan*>& spans) {
    long n = 0;
    for (CKT_DrawSpan* span : spans)
        if (!vorn::beam_drawings::span_audit(*span).IsEmpty()) ++n;
    return n;
}

}  // namespace

void CKT_DrawCtl_Beam::check_spans(std::vector<CKT_DrawSpan*>& all, std::vector<CKT_DrawSpan*>& ng1,
                                   std::vector<CKT_DrawSpan*>& ng2) {
    all.clear();
    ng1.clear();
    ng2.clear();
    search_DrawSpan(all);
    for (CKT_DrawSpan* span : all) {
        const CString marks = span_check_marks(*span);
        if (marks.Find("NG1") >= 0) ng1.push_back(span);
        if (marks.Find("NG2") >= 0) ng2.push_back(span);
    }
}

CString CKT_DrawCtl_Beam::span_check_marks(const CKT_DrawSpan& span) {
    CString marks;
    if (!span.is_ready_rebar(2) || !span.is_ready_rebar(1)) marks = "NG1";
    if (!span.is_ready_rebar(8)) marks += marks.IsEmpty() ? "NG2" : " NG2";
    return marks;
}

CString CKT_DrawCtl_Beam::span_name_marks(const CKT_DrawSpan& span) {
    CString marks, audit;
    vorn::beam_drawings::span_audit(span, &audit);
    if (!audit.IsEmpty()) marks += " " + audit;
    if (const CString checked = span_check_marks(span); !checked.IsEmpty()) marks += " " + checked;
    return marks;
}

CString CKT_DrawCtl_Beam::check_spans_path() {
    CKT_Model* building = model_of(this);
    CString path = building ? model_folder(*building) : CString();
    path += kReportName;
    return path;
}

int CKT_DrawCtl_Beam::check_spans(CString* text) {
    std::vector<CKT_DrawBeams*> drawings;
    get_DrawBeams(drawings);
    if (drawings.empty()) return 0;
    std::vector<CKT_DrawSheet_Beam*> sheets;
    get_DrawSheets_Beam(sheets);
    std::map<const CRecord*, long> sheet_index;
    for (size_t i = 0; i < sheets.size(); ++i) sheet_index.emplace(sheets[i], static_cast<long>(i));

    std::vector<CKT_DrawSpan*> all, ng1, ng2;
    check_spans(all, ng1, ng2);

    CString report;
    report.AppendFormat("圖紙數目= %ld\n", static_cast<long>(sheets.size()));
    report.AppendFormat("連續梁數= %ld\n", static_cast<long>(drawings.size()));
    report.AppendFormat("梁跨數目= %ld\n", static_cast<long>(all.size()));
    report.AppendFormat("NG1 數目= %ld %s\n", static_cast<long>(ng1.size()), ng1.empty() ? "OK" : "***");
    report.AppendFormat("NG2 數目= %ld %s\n", static_cast<long>(ng2.size()), ng2.empty() ? "OK" : "***");
    const long ng3_count = count_audit_ng(all);
    report.AppendFormat("NG3 數目= %ld %s\n", ng3_count, ng3_count == 0 ? "OK" : "***");
    report.AppendFormat("\nNG1: 尚無配筋之梁跨數目= %ld\n", static_cast<long>(ng1.size()));
    append_table(report, ng1, sheet_index);
    report.AppendFormat("\nNG2: 主筋太多,雙層無法容納之梁跨數目= %ld\n", static_cast<long>(ng2.size()));
    append_table(report, ng2, sheet_index);
    // Every drawn span checked on each beam it stands for.
    CString audit;
    long ng3 = 0;
    for (CKT_DrawSpan* span : all) {
        const CString why = vorn::beam_drawings::span_audit(*span);
        if (why.IsEmpty()) continue;
        ++ng3;
        const CRecord* sheet = span->get_ancestor(RUNTIME_CLASS(CKT_DrawSheet_Beam));
        const auto it = sheet_index.find(sheet);
        audit.AppendFormat("%4ld %4ld %10s %15s : %s\n", ng3, it == sheet_index.end() ? 0 : it->second + 1,
                           span->get_name_FloorGroup().GetString(), span->get_draw_name(1).GetString(), why.GetString());
    }
    report.AppendFormat("\nNG3: 配筋不足所代表之梁或設計失敗之梁跨數目= %ld\n", ng3);
    report += audit;

    if (text) {
        *text += report;
        return 1;
    }

    // The report goes beside the model (never into the current folder).
    const CString path = check_spans_path();
    CString file;
    CKT_Model* building = model_of(this);
    CKT_Database_Channel* channel = building ? building->get_database_channel() : nullptr;
    // The file the model was opened from; a model imported and not opened
    // from a file of its own names its analysis model's file.
    if (building && !building->get_model_path().IsEmpty()) {
        file.Format("Data File: %s\n", building->get_model_path().GetString());
    } else {
        const CString folder = channel ? vorn::folder_with_separator(channel->get_filepath()) : CString();
        file.Format("Data File: %s%s\n", folder.GetString(),
                    channel ? channel->get_filename_model().GetString() : "");
    }
    file += report;
    std::string error;
    if (!vorn::write_file_atomically(path.GetString(), file.str(), &error)) {
        CVORN_Diagnostics::sink().report(("NG: " + error).c_str(), CVORN_Diagnostics::kError);
        CVORN_Diagnostics::sink().report(report.GetString(), CVORN_Diagnostics::kInfo);
        return -1;
    }
    KTUI_invoke_text_editor(path.GetString());
    return 1;
}

void CKT_DrawCtl_Beam::compare_DrawBeams(_EditOption::mode mode, long option,
                                         std::vector<std::vector<CKT_Floor*>>& floors,
                                         std::vector<CKT_DrawBeams*>& drawings,
                                         std::vector<CVORN_T_Object<CKT_DrawSpan*, CKT_DrawSpan*>>& pairs,
                                         std::vector<CKT_DrawBeams*>& touched) {
    pairs.clear();
    touched.clear();
    // The existing drawings in the order a rebar file lists them: sheet by
    // sheet, each sheet's by location; any other drawing after them.
    std::vector<CKT_DrawBeams*> existing;
    {
        std::vector<CKT_DrawSheet_Beam*> sheets;
        get_DrawSheets_Beam(sheets);
        for (CKT_DrawSheet_Beam* sheet : sheets) sheet->get_DrawBeams_by_location(existing);
        std::vector<CKT_DrawBeams*> all;
        get_DrawBeams(all);
        for (CKT_DrawBeams* d : all)
            if (std::find(existing.begin(), existing.end(), d) == existing.end()) existing.push_back(d);
    }
    // Each existing drawing's spans and floors (sorted), found once.
    struct Existing {
        CKT_DrawBeams* drawing = nullptr;
        std::vector<CKT_DrawSpan*> spans;
        std::vector<CKT_Floor*> floors;
    };
    std::vector<Existing> table;
    for (CKT_DrawBeams* d : existing) {
        if (!d) continue;
        Existing e;
        e.drawing = d;
        d->get_DrawSpans(e.spans);
        d->get_floors(e.floors);
        std::sort(e.floors.begin(), e.floors.end());
        table.push_back(std::move(e));
    }
    auto shares_floor = [](const std::vector<CKT_Floor*>& a, const std::vector<CKT_Floor*>& b) {
        std::vector<CKT_Floor*> common;
        std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(common));
        return !common.empty();
    };
    // Spans pair by name on a story in common. A drawn span's name carries
    // its floor group in front ("(4~R)GX01"); a workbook names the span as
    // the beam's group or name alone ("GX01", "<B1>"). The floors are
    // matched apart, so the floor group in front is left out of the name.
    auto same_name = [](const CString& a, const CString& b) {
        return a == b || vorn::span_names::without_floor_group(a) == vorn::span_names::without_floor_group(b);
    };
    // An existing span answers one new span at most: in a numbered building
    // many spans share a group name, and each is paired with the one at its
    // own place, never with every span of its name.
    std::set<CKT_DrawSpan*> used;
    auto offer = [&](CKT_DrawSpan* e, CKT_DrawSpan* n) {
        used.insert(e);
        bool take = false;
        switch (static_cast<long>(mode)) {
            case 0: take = true; break;
            case 1: take = n->is_greater(e, option, 1, 1, 1) == 1; break;
            case 2: take = e->is_greater(n, option, 1, 1, 1) == 1; break;
            default: break;
        }
        if (take) pairs.emplace_back(e, n);
    };
    for (size_t i = 0; i < drawings.size(); ++i) {
        if (!drawings[i]) continue;
        std::vector<CKT_Floor*> F = i < floors.size() ? floors[i] : std::vector<CKT_Floor*>();
        std::sort(F.begin(), F.end());
        std::vector<CKT_DrawSpan*> spans;
        drawings[i]->get_DrawSpans(spans);
        // First the whole drawing: the first existing drawing, none of its
        // spans answered yet, with the same spans by name in the same order
        // on a floor in common; its spans pair place by place.
        const Existing* whole = nullptr;
        for (const Existing& e : table) {
            if (e.spans.size() != spans.size() || spans.empty() || !shares_floor(e.floors, F)) continue;
            bool same = true;
            for (size_t k = 0; k < spans.size() && same; ++k)
                same = !used.count(e.spans[k]) && same_name(e.spans[k]->get_name(), spans[k]->get_name());
            if (!same) continue;
            whole = &e;
            break;
        }
        if (whole) {
            for (size_t k = 0; k < spans.size(); ++k) offer(whole->spans[k], spans[k]);
            continue;
        }
        // Else span by span: the first existing span of the name, not yet
        // answered, on a floor in common.
        for (CKT_DrawSpan* n : spans) {
            CKT_DrawSpan* found = nullptr;
            for (const Existing& e : table) {
                if (!shares_floor(e.floors, F)) continue;
                for (CKT_DrawSpan* s : e.spans)
                    if (!used.count(s) && same_name(s->get_name(), n->get_name())) {
                        found = s;
                        break;
                    }
                if (found) break;
            }
            if (found) offer(found, n);
        }
    }
    std::set<CKT_DrawBeams*> seen;
    for (const auto& pair : pairs) {
        CKT_DrawBeams* drawing = pair.mo_A->get_DrawBeams();
        if (drawing && seen.insert(drawing).second) touched.push_back(drawing);
    }
}
