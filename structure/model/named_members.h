#pragma once
// The members a headless command names instead of picking them in a view:
// "members=<story> <name>, <story> <name>, ...;" among the command's
// arguments. Each entry is looked up in its story, beams first when asked,
// then columns, then braces; entries whose story or member is missing are
// passed over.
#include <vector>

class CKT_Model;
class CRecord;

void collect_named_members(CKT_Model& building, const char* args, bool with_beams, std::vector<CRecord*>& out);
