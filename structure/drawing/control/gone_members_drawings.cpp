// The beam drawings after the members changed: the drawn spans of a beam
// that a story of their run no longer holds are taken out, so that no
// drawing draws a member that is not there; a span takes the section of the
// beam it draws.
#include <set>

#include "CKT_Beam.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawSheet_Beam.h"
#include "CKT_DrawSpan.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section.h"
#include "CKT_Model.h"
#include "building_drawings.h"

long drop_drawn_spans_of_gone_beams(CKT_Model& building, std::vector<CString>& said) {
    CKT_DrawCtl_Beam* control = building.get_DrawCtl_Beam();
    if (!control) return 0;
    std::vector<CKT_DrawBeams*> drawings;
    control->get_DrawBeams(drawings);
    long dropped = 0;
    // What goes is gathered first and deleted together, so that the links
    // to it are let go of in one walk of the model, not one per span; the
    // drawings that keep spans are laid out again after that.
    std::vector<CRecord*> deleted;
    std::vector<CKT_DrawBeams*> shortened;
    for (CKT_DrawBeams* drawing : drawings) {
        std::vector<CKT_DrawSpan*> spans;
        drawing->get_DrawSpans(spans);
        std::vector<CKT_DrawSpan*> gone;
        for (CKT_DrawSpan* span : spans) {
            const CString& model = span->get_model_name();
            if (model.IsEmpty()) continue;
            std::vector<CKT_Floor*> floors;
            span->get_floors(floors);
            CString stories;
            for (CKT_Floor* floor : floors)
                if (floor && !floor->get_beam(model.GetString())) stories += (stories.IsEmpty() ? "" : ",") + floor->get_name();
            if (stories.IsEmpty()) continue;
            gone.push_back(span);
            const CRecord* sheet = drawing->get_ancestor(RUNTIME_CLASS(CKT_DrawSheet_Beam));
            CString line;
            line.Format("圖紙%s %s: 梁跨 %s 刪除 (%s %s 已不在模型中)", sheet ? sheet->get_name().GetString() : "",
                        drawing->get_name().GetString(), span->get_name().GetString(), stories.GetString(),
                        model.GetString());
            said.push_back(line);
        }
        if (gone.empty()) continue;
        dropped += static_cast<long>(gone.size());
        if (gone.size() == spans.size()) {
            CString line;
            line.Format("  梁配筋圖 %s 已無梁跨, 刪除", drawing->get_name().GetString());
            said.push_back(line);
            deleted.push_back(drawing);
            continue;
        }
        deleted.insert(deleted.end(), gone.begin(), gone.end());
        shortened.push_back(drawing);
    }
    {
        CRecord::deletion_batch batch;
        for (CRecord* r : deleted) CRecord::del_record(r);
    }
    for (CKT_DrawBeams* drawing : shortened) drawing->update();
    return dropped;
}

long match_drawn_sections(CKT_Model& building, std::vector<CString>& said) {
    CKT_DrawCtl_Beam* control = building.get_DrawCtl_Beam();
    if (!control) return 0;
    std::vector<CKT_DrawBeams*> drawings;
    control->get_DrawBeams(drawings);
    long changed = 0;
    for (CKT_DrawBeams* drawing : drawings) {
        std::vector<CKT_DrawSpan*> spans;
        drawing->get_DrawSpans(spans);
        bool redraw = false;
        for (CKT_DrawSpan* span : spans) {
            const CString& model = span->get_model_name();
            if (model.IsEmpty()) continue;
            std::vector<CKT_Floor*> floors;
            span->get_floors(floors);
            // The section of the span's own beam on every story of its run.
            double width = 0.0, depth = 0.0;
            bool one = true, any = false;
            for (CKT_Floor* floor : floors) {
                CKT_Beam* beam = floor ? floor->get_beam(model.GetString()) : nullptr;
                CKT_Frame_Section* section = beam ? beam->get_pFrame_Section() : nullptr;
                if (!section || section->get_Width() <= 0 || section->get_Depth() <= 0) continue;
                if (any && (section->get_Width() != width || section->get_Depth() != depth)) one = false;
                width = section->get_Width();
                depth = section->get_Depth();
                any = true;
            }
            if (!any || (span->get_width() == width && span->get_depth() == depth && one)) continue;
            CString line;
            if (!one) {
                line.Format("NG: 梁配筋圖跨 %s: 各樓層之梁斷面不同, 一圖無法表示, 請調整樓群或重新產生圖紙",
                            span->get_name().GetString());
            } else {
                line.Format("梁配筋圖跨 %s: 斷面 %gx%g 改為 %gx%g (配筋未變, 請重新設計並檢查配筋)",
                            span->get_name().GetString(), span->get_width(), span->get_depth(), width, depth);
                span->set_dimension(width, depth);
                redraw = true;
                ++changed;
            }
            said.push_back(line);
        }
        if (redraw) drawing->update();
    }
    return changed;
}
