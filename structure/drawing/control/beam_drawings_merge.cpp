#include "beam_drawings_merge.h"

#include <algorithm>
#include <string>
#include <vector>

#include "CKT_Beam_RC.h"
#include "CKT_Column.h"
#include "CKT_Draw.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawSheet_Beam.h"
#include "CKT_DrawSpan.h"
#include "CKT_Floor.h"
#include "CTALM_Building2.h"
#include "CVORN_Support.h"
#include "beam_drawing_talm.h"

namespace {

// Every drawing container in the record's tree (the record included) takes
// the table of entity attributes. A record's field 0 is the record itself, a
// collection's is its first item.
void point_to_attributes(CRecord* record, std::vector<CTALM_Entity_Attribute>* table) {
    if (!record) return;
    if (auto* draw = dynamic_cast<CKT_Draw*>(record)) draw->set_entity_attributes(table);
    const long n = record->get_fieldcount();
    for (long i = 0; i < n; ++i)
        if (CRecord* field = record->get_field(i); field && field != record) point_to_attributes(field, table);
}

// The support's member as its match in the destination; none for a member
// without a match and for a wall. A support without a member (typed in by
// hand) is left as it is.
void convert_support(CVORN_Support& support, const CTALM_Building2& pair, long& cleared) {
    CRecord* member = support.get_member();
    if (!member) return;
    CRecord* match = nullptr;
    switch (support.get_type()) {
        case CVORN_Support::TYPE_C:
            if (auto* column = dynamic_cast<CKT_Column*>(member)) match = pair.convert_2_des(column);
            break;
        case CVORN_Support::TYPE_B:
        case CVORN_Support::TYPE_G:
            if (auto* beam = dynamic_cast<CKT_Beam*>(member)) match = pair.convert_2_des(beam);
            break;
        default:
            break;
    }
    if (match) {
        support.set_member(match);
        return;
    }
    support.reset();
    ++cleared;
}

// A sheet name without its number ("3F" of "3F-2"); a name that ends in no
// number is its own head.
CString name_head(const CString& name) {
    const std::string text = name.str();
    const size_t dash = text.rfind('-');
    if (dash == std::string::npos || dash + 1 == text.size() ||
        text.find_first_not_of("0123456789", dash + 1) != std::string::npos)
        return name;
    return CString(text.substr(0, dash).c_str());
}

}  // namespace

void merge_beam_drawings(CKT_DrawCtl_Beam& destination, CKT_DrawCtl_Beam& source, CTALM_Building2& pair,
                         CString& report) {
    std::vector<CKT_DrawSheet*> all;
    source.get_DrawSheets(all);
    std::vector<CKT_DrawSheet_Beam*> sheets;
    for (CKT_DrawSheet* sheet : all)
        if (auto* beams = dynamic_cast<CKT_DrawSheet_Beam*>(sheet)) sheets.push_back(beams);
    if (sheets.empty()) return;
    // The source keeps no sheet: each is detached from it, not deleted.
    for (CKT_DrawSheet_Beam* sheet : sheets) source.rem_record(sheet);

    std::vector<CTALM_Entity_Attribute>* table = &destination.get_array_entity_attribute();
    long drawings = 0, spans = 0, renamed = 0, cleared = 0;
    std::vector<CString> dropped;
    CString sheet_names;
    for (CKT_DrawSheet_Beam* sheet : sheets) {
        std::vector<CKT_DrawBeams*> list;
        beam_drawing_talm::drawings_below(sheet, list);
        std::vector<CKT_DrawBeams*> gone;
        for (CKT_DrawBeams* drawing : list) {
            CKT_Floor* story = pair.convert_2_des(drawing->get_floor_start());
            if (!story) {
                gone.push_back(drawing);
                continue;
            }
            std::vector<CKT_DrawSpan*> drawn;
            drawing->get_DrawSpans(drawn);
            for (CKT_DrawSpan* span : drawn) {
                std::vector<CKT_Beam_RC*> matches;
                pair.convert_src_2_des_beams(span->inq_beam_RCs(), matches);
                span->set_Beam_RCs(matches);
                const bool named = std::any_of(matches.begin(), matches.end(), [span](CKT_Beam_RC* b) {
                    return b->get_name() == span->get_model_name();
                });
                if (!matches.empty() && !named) {
                    span->set_model_name(matches.front()->get_name());
                    ++renamed;
                }
                convert_support(span->get_support_LD(), pair, cleared);
                ++spans;
            }
            convert_support(drawing->get_support_RD(), pair, cleared);
            drawing->set_floor_start(story, drawing->get_floor_count());
            ++drawings;
        }
        for (CKT_DrawBeams* drawing : gone) {
            CString text;
            text.Format("%s (%s)", drawing->get_name().GetString(),
                        drawing->get_floor_start() ? drawing->get_floor_start()->get_name().GetString() : "");
            dropped.push_back(text);
            CRecord::del_record(drawing);
        }
        point_to_attributes(sheet, table);
        // A sheet whose name the model has already (both "3F-2") takes the
        // next free number of its story: two sheets of one name are not told
        // apart on export.
        const CString name = sheet->get_name();
        std::vector<CKT_DrawSheet*> there;
        destination.get_DrawSheets(there);
        if (std::any_of(there.begin(), there.end(), [&name](CKT_DrawSheet* s) {
                return dynamic_cast<CKT_DrawSheet_Beam*>(s) && s->get_name() == name;
            })) {
            const CString free = destination.free_sheet_name(name_head(name), static_cast<long>(there.size()) + 1);
            sheet_names += (sheet_names.IsEmpty() ? "" : ", ") + name + " → " + free;
            sheet->set_name(free);
        }
        destination.add_record(sheet);
        destination.cal_sheet_location(sheet);
    }

    // The destination's drawings are drawn again, hidden meanwhile when shown.
    const int visible = destination.get_mmVisible();
    // (the drawings' own flags: the views' switch stays as it is).
    if (visible) destination.CRecord::set_visible(0, 1);
    destination.update();
    if (visible) destination.CRecord::set_visible(1, 1);

    report.AppendFormat("  梁配筋圖: 併入圖紙 %ld 張, 連續梁 %ld 組, 梁跨 %ld 跨", static_cast<long>(sheets.size()),
                        drawings, spans);
    if (renamed > 0) report.AppendFormat(", 改用匹配梁名稱 %ld 跨", renamed);
    if (cleared > 0) report.AppendFormat(", 支承無匹配改為 X %ld 處", cleared);
    if (!sheet_names.IsEmpty()) report += ", 圖紙同名改名: " + sheet_names;
    report += "\n";
    if (!dropped.empty()) {
        report.AppendFormat("  梁配筋圖: 本模型無此樓層, 未併入 %ld 組:\n", static_cast<long>(dropped.size()));
        for (const CString& name : dropped) report.AppendFormat("    %s\n", name.GetString());
    }
}
