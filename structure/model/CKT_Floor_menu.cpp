// The context menus of a story and of a floor frame, and the story's own
// menu command.
#include <algorithm>

#include "CKT_Floor.h"
#include "CKT_FloorFrame.h"
#include "CKT_Frame.h"
#include "CKT_Model.h"
#include "CVORN_Diagnostics.h"
#include "CVORN_MenuCtl.h"
#include "CVORN_MenuItem.h"
#include "model_of.h"
#include "string_helpers.h"

namespace {

// Builds the context menus of a story and of a floor frame, and runs the story's own commands.
// Both menus open with a name line and take their stock entries by key through this helper, which
// adds an entry when Menuitem_append1 accepts the key. The story also offers a command that shows
// just the frames passing through the picked stories. Choosing it leads to Menuitem_execute, which
// passes other commands on to the union code or to CKT_Structure.
void standard(CRecord* record, const char* key, std::vector<CVORN_MenuItem>& items) {
    CVORN_MenuItem item;
    if (record->Menuitem_append1(key, item)) items.push_back(item);
}

}  // namespace

long CKT_Floor::Menuitem_append(CRBD_Manager*, std::vector<CVORN_MenuItem>& items) {
    CVORN_MenuItem item;
    item.mo_Label.Format("%s E%s, H%s", get_name().GetString(), value_2_string(md_Elevation, "%.2lf").GetString(),
                         value_2_string(md_Height, "%.2lf").GetString());
    if (Menuitem_append1("NAME", item)) items.push_back(item);
    for (const char* key : {"SEPARATOR", "TreeNode_Expand2", "visible.only", "invisible.only"})
        standard(this, key, items);
    // The command text must equal the one Menuitem_execute compares with, or the choice falls
    // through to CKT_Structure.
    CVORN_MenuItem frames("單開本樓構架", "visible.only.CKT_Floor.frame");
    frames.mp_Record = this;
    items.push_back(frames);
    standard(this, "SEPARATOR", items);
    items.push_back(CVORN_MenuItem("匯出計算書-梁", "RC.Beam.Export.Compute.Details"));
    const long level = CVORN_MenuCtl::get();
    if (level == 1 || level == 2) standard(this, "RENAME", items);
    // The begin and end keys bracket the submenu, so its entries have to be pushed between them.
    standard(this, "menu.popup.begin=輸入", items);
    items.push_back(CVORN_MenuItem("輸入梁位", "floor.beam.input", "?"));
    standard(this, "menu.popup.end", items);
    return 0;
}

long CKT_Floor::Menuitem_execute(CVORN_MenuItem& item, std::vector<CRecord*>& selected) {
    if (item.mo_Command == "CKT_Beam_RC_Union.disassemble") return disassemble_union_beams(selected);
    if (item.mo_Command != "visible.only.CKT_Floor.frame") return CKT_Structure::Menuitem_execute(item, selected);
    std::vector<CKT_Floor*> stories;
    std::vector<CKT_Frame*> gathered;
    for (CRecord* record : selected) {
        auto* story = dynamic_cast<CKT_Floor*>(record);
        if (!story) continue;
        stories.push_back(story);
        for (CKT_Beam* beam : story->mo_Beams.get_list())
            if (CKT_Frame* frame = beam->get_frame()) gathered.push_back(frame);
        for (CKT_Column* column : story->mo_Columns.get_list()) {
            std::vector<CKT_Frame*> frames;
            column->get_frames(frames);
            gathered.insert(gathered.end(), frames.begin(), frames.end());
        }
    }
    // Sorting by pointer brings repeats together for unique, and the binary_search below relies on
    // the same order. A frame reached through four beams is kept once.
    std::sort(gathered.begin(), gathered.end());
    gathered.erase(std::unique(gathered.begin(), gathered.end()), gathered.end());
    // Frames from columns are inserted unchecked, so nulls are taken out here; gathered.front() is
    // dereferenced further down.
    gathered.erase(std::remove(gathered.begin(), gathered.end(), nullptr), gathered.end());
    // With nothing gathered the view stays as it was; going on would hide every frame of the
    // model.
    if (gathered.empty()) {
        CVORN_Diagnostics::sink().report("No frame", CVORN_Diagnostics::kWarning);
        return 1;
    }
    auto* building = model_of(this);
    if (building) {
        // Every frame of the model is set, so those not gathered are switched off. With 2F picked,
        // a frame running through 2F and 3F is shown with its 2F part on and its 3F part off.
        for (CKT_Frame* frame : building->get_Frames().get_list()) {
            const bool shown = std::binary_search(gathered.begin(), gathered.end(), frame);
            frame->set_visible(shown ? 1 : 0, 1);
            if (!shown) continue;
            for (CKT_FloorFrame* f : frame->get_FloorFrames().get_list()) {
                const bool mine = std::find(stories.begin(), stories.end(), f->get_mpFloor()) != stories.end();
                f->set_visible(mine ? 1 : 0, 1);
            }
        }
        // The lines must show: so must the records above them.
        for (CRecord* r = gathered.front()->get_father(); r; r = r->get_father())
            if (!r->get_mmVisible()) r->set_visible(1, 0);
    }
    redraw_window();
    return 1;
}

long CKT_FloorFrame::Menuitem_append(CRBD_Manager*, std::vector<CVORN_MenuItem>& items) {
    CVORN_MenuItem item;
    item.mo_Label.Format("%s", get_name().GetString());
    if (Menuitem_append1("NAME", item)) items.push_back(item);
    for (const char* key : {"SEPARATOR", "TreeNode_Expand2", "goTree", "visible.only", "invisible.only"})
        standard(this, key, items);
    return 0;
}
