#pragma once
// What the property pane shows of a selected record while no command's
// dialog takes the pane: caption and value rows, read only. A line member
// describes itself through its own get_info (story, kind, name, group,
// section) with its material, lengths and joints, and an RC beam or column
// what its last design gave (method, bars, stirrups, NG reason); a story its height and
// elevation; a joint its point; a material its strengths; any other record
// its name, kind and its own listing.
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

class CRecord;

using property_rows = std::vector<std::pair<QString, QString>>;

property_rows record_properties(CRecord* record);

// The engineer's word for one of the model's own lists and parts ("Floors",
// "mline", the building "Building"), as the tree and the pane show them;
// null for a record that is shown by its own name.
const char* model_word_for(CRecord* r);
