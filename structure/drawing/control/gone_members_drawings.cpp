// The beam drawings after members left the model: the drawn spans of a beam
// that a story of their run no longer holds are taken out, so that no
// drawing draws a member that is not there.
#include <set>

#include "CKT_DrawBeams.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawSheet_Beam.h"
#include "CKT_DrawSpan.h"
#include "CKT_Floor.h"
#include "CKT_Model.h"
#include "building_drawings.h"

long drop_drawn_spans_of_gone_beams(CKT_Model& building, std::vector<CString>& said) {
    CKT_DrawCtl_Beam* control = building.get_DrawCtl_Beam();
    if (!control) return 0;
    std::vector<CKT_DrawBeams*> drawings;
    control->get_DrawBeams(drawings);
    long dropped = 0;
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
            CRecord::del_record(drawing);
            continue;
        }
        for (CKT_DrawSpan* span : gone) CRecord::del_record(span);
        drawing->update();
    }
    return dropped;
}
