/*
 * Picks one of two file paths: the database channel's when there is a channel with a non-empty
 * path, otherwise the building's own.
 */
#include "model_folder.h"

#include "CKT_Model.h"
#include "CKT_Database_Channel.h"
#include "typed_args.h"

CString model_folder(CKT_Model& building) {
    CKT_Database_Channel* channel = building.get_database_channel();
    return vorn::folder_with_separator(channel && !channel->get_filepath().IsEmpty() ? channel->get_filepath()
                                                                                     : building.get_filepath());
}
