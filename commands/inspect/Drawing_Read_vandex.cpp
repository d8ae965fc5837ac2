#include "Drawing_Read_vandex.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "text_model_file.h"
#include "CKT_Building_text_buffer.h"
#include "CKT_DrawColumns.h"
#include "CKT_DrawColumns_Stack.h"
#include "CKT_DrawCtl_Column.h"
#include "CKT_DrawGrid_Column.h"
#include "CKT_DrawSheet_Column.h"
#include "CKT_Floor.h"
#include "CVORN_Ctl_CStdioFile.h"
#include "text_codec.h"

int drawing_read_vandex_columns(CKT_Model* building, const CString& path, std::string& out, CString& why,
                                int cp950) {
    std::vector<std::unique_ptr<CKT_DrawColumns>> owned;
    {
        std::vector<CKT_DrawColumns*> read;
        CString p = path;
        try {
            CKT_DrawColumns::import_Vandex(building, p, read);
        } catch (const CString& text) {
            for (CKT_DrawColumns* d : read) delete d;
            why = text;
            return 0;
        }
        for (CKT_DrawColumns* d : read) owned.emplace_back(d);
    }
    // A workbook whose every row was skipped (each named) gave nothing to print.
    if (owned.empty()) {
        why.Format("NG: Drawing_Read: file=%s: 柱 沒有讀入任何一列", path.GetString());
        return 0;
    }

    // The drawings laid in one table of one sheet of a controller of their
    // own: a row per story ("?" for a row whose story the model lacks) and a
    // column line per name, each in the order the workbook first names it.
    std::vector<CString> rows, lines;
    std::map<CString, long> row_of, line_of;
    std::map<long, std::vector<CKT_DrawColumns*>> by_line;
    for (auto& d : owned) {
        const CString story = d->get_floor_start() ? d->get_floor_start()->get_name() : CString("?");
        auto r = row_of.emplace(story, static_cast<long>(rows.size()));
        if (r.second) rows.push_back(story);
        auto l = line_of.emplace(d->get_name(), static_cast<long>(lines.size()));
        if (l.second) lines.push_back(d->get_name());
        d->set_row(static_cast<short>(r.first->second));
        by_line[l.first->second].push_back(d.get());
    }
    CKT_DrawCtl_Column control;
    auto* sheet = new CKT_DrawSheet_Column;
    sheet->set_name("p-1");
    auto* table = new CKT_DrawGrid_Column;
    table->get_names_FloorGroup() = rows;
    std::set<CKT_DrawColumns*> added;
    for (long k = 0; k < static_cast<long>(lines.size()); ++k) {
        CKT_DrawColumns_Stack stack;
        stack.set_name(lines[static_cast<size_t>(k)]);
        for (CKT_DrawColumns* d : by_line[k])
            if (stack.add_record(d)) added.insert(d);
        table->add_columns_stack(k, &stack);
        stack.reset();
    }
    // The table owns the drawings it was given.
    for (auto& d : owned)
        if (added.count(d.get())) d.release();
    sheet->add_record(table);
    control.add_record(sheet);

    CKT_TextFileBuffer buffer(CString("print"));
    if (!cp950) buffer.SetEncoding(vorn::Encoding::utf8);
    CVORN_Ctl_CStdioFile print;
    init_FileCtl(print, &buffer);
    control.write_data(print, 1, 0);
    out = buffer.bytes();
    return 1;
}
