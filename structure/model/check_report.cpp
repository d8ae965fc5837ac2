#include "check_report.h"

#include <cstdarg>

#include "CKT_Database_Channel.h"
#include "CKT_Model.h"

CString vorn::check_report::model_path(CKT_Model& building) {
    CString path;
    if (CKT_Database_Channel* channel = building.get_database_channel()) {
        path = channel->get_filepath();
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

CString vorn::check_report::formatted(const char* format, ...) {
    va_list args;
    va_start(args, format);
    CString out;
    out.FormatV(format, args);
    va_end(args);
    return out;
}
