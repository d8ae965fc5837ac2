#pragma once
// What a sheet-creating run made on a drawing controller: taken before the
// run (the sheets and drawings there then) and counted after it (those that
// are new). A replacing run's new drawings count as made, the drawings it
// took away do not. The line it gives goes to the output pane (talm's
// standard output).
#include <unordered_set>
#include <vector>

#include "CRecord.h"
#include "CString.h"
#include "std_function.h"

class drawings_made {
public:
    // The drawings on a sheet (a beam drawing, a column drawing), and the
    // parts of a drawing counted too (a beam drawing's spans; unset: none).
    using drawings_of = std::function<void(CRecord* sheet, std::vector<CRecord*>& out)>;
    using parts_of = std::function<long(CRecord* drawing)>;

    drawings_made(CRecord* control, drawings_of drawings, parts_of parts = {})
        : mp_Control(control), mo_Drawings(std::move(drawings)), mo_Parts(std::move(parts)) {
        if (!mp_Control) return;
        for (CRecord* sheet : mp_Control->get_children()) {
            if (!sheet) continue;
            mo_Before.insert(sheet->get_serial());
            std::vector<CRecord*> drawn;
            mo_Drawings(sheet, drawn);
            for (CRecord* d : drawn)
                if (d) mo_Before.insert(d->get_serial());
        }
    }

    // Counts what is new since the construction.
    void count() {
        ml_Sheets = ml_Drawings = ml_Parts = 0;
        mp_Shown = nullptr;
        if (!mp_Control) return;
        for (CRecord* sheet : mp_Control->get_children()) {
            if (!sheet) continue;
            if (!mo_Before.count(sheet->get_serial())) {
                ++ml_Sheets;
                if (!mp_Shown) mp_Shown = sheet;
            }
            std::vector<CRecord*> drawn;
            mo_Drawings(sheet, drawn);
            for (CRecord* d : drawn) {
                if (!d || mo_Before.count(d->get_serial())) continue;
                ++ml_Drawings;
                if (mo_Parts) ml_Parts += mo_Parts(d);
                // New drawings on a sheet that was there: that sheet.
                if (!mp_Shown) mp_Shown = sheet;
            }
        }
    }

    long sheets() const { return ml_Sheets; }
    long drawings() const { return ml_Drawings; }
    long parts() const { return ml_Parts; }
    // The sheet to show: the first new one, else the first holding a new
    // drawing; null when nothing was made.
    CRecord* shown() const { return mp_Shown; }

    // "新增<what>: 圖紙 2 張, <drawings> 14 個, <parts> 30 跨 (共 5 張圖紙)";
    // part_caption null leaves the parts out.
    CString line(const char* what, const char* drawing_caption, const char* part_caption) const {
        CString text;
        text.Format("新增%s: 圖紙 %ld 張, %s %ld 個", what, ml_Sheets, drawing_caption, ml_Drawings);
        if (part_caption) {
            CString parts;
            parts.Format(", %s %ld 跨", part_caption, ml_Parts);
            text += parts;
        }
        CString total;
        total.Format(" (共 %ld 張圖紙)", mp_Control ? static_cast<long>(mp_Control->get_children().size()) : 0L);
        return text + total;
    }

private:
    CRecord* mp_Control;
    drawings_of mo_Drawings;
    parts_of mo_Parts;
    std::unordered_set<ULONGLONG> mo_Before;
    long ml_Sheets = 0, ml_Drawings = 0, ml_Parts = 0;
    CRecord* mp_Shown = nullptr;
};
