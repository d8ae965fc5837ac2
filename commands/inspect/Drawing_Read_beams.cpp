#include "Drawing_Read_beams.h"

#include <memory>
#include <vector>

#include "CKT_Building.h"
#include "CKT_DrawBeams.h"
#include "CKT_Floor.h"
#include "input_file.h"

namespace {

void print(std::string& out, const std::vector<std::unique_ptr<CKT_DrawBeams>>& drawings) {
    for (size_t i = 0; i < drawings.size(); ++i) {
        if (i) out += "\n\n";
        CKT_Floor* floor = drawings[i]->get_floor_start();
        drawings[i]->write_TYPE_K_1(out, floor ? floor->get_name() : CString(), CString());
    }
}

}  // namespace

bool drawing_read_is_beam_form(const CString& form) {
    return form.CompareNoCase("TYPE_K") == 0 || form.CompareNoCase("SKETRA") == 0 ||
           form.CompareNoCase("Vandex") == 0;
}

int drawing_read_beams(CKT_Building* building, const CString& form, const CString& path, std::string& out,
                       CString& why) {
    out.clear();
    if (form.CompareNoCase("Vandex") == 0) {
        std::vector<std::unique_ptr<CKT_DrawBeams>> drawings;
        try {
            CKT_DrawBeams::import_Vandex(building, path, drawings);
        } catch (const CString& text) {
            why.Format("NG: Drawing_Read: file=%s: %s", path.GetString(), text.GetString());
            return 0;
        }
        print(out, drawings);
        return 1;
    }
    std::string text, reason;
    if (!vorn::read_input(path.str(), vorn::kInputMaxText, text, reason)) {
        why.Format("NG: 開檔失敗, file=%s: %s", path.GetString(), reason.c_str());
        return 0;
    }
    if (form.CompareNoCase("SKETRA") == 0) {
        std::vector<std::unique_ptr<CKT_DrawBeams>> drawings;
        try {
            CKT_DrawBeams::read_SKETRA(text, drawings);
        } catch (const CString& message) {
            why.Format("NG: Drawing_Read: file=%s:\n%s", path.GetString(), message.GetString());
            return 0;
        }
        print(out, drawings);
        return 1;
    }
    std::vector<CKT_DrawBeams::TypeK_Block> blocks;
    try {
        CKT_DrawBeams::read_TYPE_K(text, blocks);
    } catch (const CString& message) {
        why.Format("NG: Drawing_Read: file=%s:\n%s", path.GetString(), message.GetString());
        return 0;
    }
    // Each block's story must be the building's (a block without one
    // stands on no story).
    for (size_t i = 0; i < blocks.size(); ++i) {
        CKT_DrawBeams::TypeK_Block& block = blocks[i];
        if (block.floor.IsEmpty()) continue;
        CKT_Floor* floor = building ? building->get_floor(block.floor) : nullptr;
        if (!floor) {
            why.Format("NG: Drawing_Read: file=%s: 第%ld連續梁 (F.NO=%s) 的樓層 %s 不在建物中", path.GetString(),
                       static_cast<long>(i + 1), block.frame.GetString(), block.floor.GetString());
            return 0;
        }
        block.drawing->set_floor_start(floor, 1);
    }
    for (size_t i = 0; i < blocks.size(); ++i) {
        if (i) out += "\n\n";
        blocks[i].drawing->write_TYPE_K_1(out, blocks[i].floor, blocks[i].frame);
    }
    return 1;
}
