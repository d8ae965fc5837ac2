/*
 * Supplies the texts that the building checks put into their reports. The path and name come from
 * the model and its analysis channel, which may be absent. For the drawing notice the stories are
 * walked once, looking for RC members and asking the drawing part whether at least one of each
 * wanted kind is drawn.
 */
#include "check_report.h"

#include <cstdarg>

#include "CKT_Beam_RC.h"
#include "CKT_Column_RC.h"
#include "CKT_Database_Channel.h"
#include "CKT_Drawing_Part.h"
#include "CKT_Floor.h"
#include "CKT_Model.h"

CString vorn::check_report::model_path(CKT_Model& building) {
    CString path;
    if (CKT_Database_Channel* channel = building.get_database_channel()) {
        path = channel->get_filepath();
        // An empty folder gets no separator, as the file name would otherwise turn into a path
        // from the root. Either kind of slash at the end counts as one already there.
        if (!path.IsEmpty() && path[path.GetLength() - 1] != '/' && path[path.GetLength() - 1] != '\\') path += "/";
        path += channel->get_filename_model();
    }
    return path;
}

CString vorn::check_report::building_name(CKT_Model& building) {
    CString name = building.get_name();
    if (name.IsEmpty())
        if (CKT_Database_Channel* channel = building.get_database_channel()) name = channel->get_filename_model();
    return name;
}

CString vorn::check_report::missing_drawings(CKT_Model& building, bool columns, bool beams) {
    CKT_Drawing_Part& part = CKT_Drawing_Part::get();
    bool rc_columns = false, drawn_columns = false, rc_beams = false, drawn_beams = false;
    for (CKT_Floor* story : building.get_Floors().get_list()) {
        // One drawing on one story settles the kind: the flag ends this loop and skips the kind on
        // the stories that follow.
        if (columns && !drawn_columns)
            for (CKT_Column* column : story->get_Columns().get_list())
                if (auto* rc = dynamic_cast<CKT_Column_RC*>(column)) {
                    rc_columns = true;
                    if (part.find_DrawColumns(*rc)) {
                        drawn_columns = true;
                        break;
                    }
                }
        if (beams && !drawn_beams)
            for (CKT_Beam* beam : story->get_Beams().get_list())
                if (auto* rc = dynamic_cast<CKT_Beam_RC*>(beam)) {
                    rc_beams = true;
                    if (part.search_DrawSpan(*rc)) {
                        drawn_beams = true;
                        break;
                    }
                }
    }
    CString text;
    if (columns && rc_columns && !drawn_columns)
        text += "NG: 尚無柱配筋圖: 本檢核依柱配筋圖之鋼筋, 請先以 RC柱 › 新增配筋圖 (RC.DrawSheet_Column.Create) 建立\n";
    if (beams && rc_beams && !drawn_beams)
        text += "NG: 尚無梁配筋圖: 本檢核依梁配筋圖之鋼筋, 請先以 RC梁 › 新增-配筋圖 (RC.DrawSheet_Beam.Create) 建立\n";
    return text;
}

CString vorn::check_report::formatted(const char* format, ...) {
    va_list args;
    va_start(args, format);
    CString out;
    out.FormatV(format, args);
    va_end(args);
    return out;
}
