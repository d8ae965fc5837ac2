#pragma once
// Small helpers every command of the structure plug-in shares: the records
// among a command's argument objects, the nearest ancestor of a class, and a
// grid row that chooses among records.
#include <vector>

#include "CRecord.h"

class CVORN_DLGx;

// Empties out and copies the entries of objects into it, in order, while
// each is a record. At the first entry that is not, says "NG: pointer_2_objects"
// and stops. A null list gives nothing. The number of records taken.
long pointer_2_objects(const std::vector<CObject*>* objects, std::vector<CRecord*>& out);

// The first record of class T (derived classes too) on the chain from record
// up through its parents, record itself first; null when there is none.
template <class T>
void find_ancestor(CRecord* record, T*& found) {
    found = nullptr;
    for (CRecord* r = record; r; r = r->get_father()) {
        if (auto* t = dynamic_cast<T*>(r)) {
            found = t;
            return;
        }
    }
}

// Adds to the command's grid a row choosing among records; the choice is
// written to *chosen. The new row's id, or -1 when the command has no grid.
long dlg_item_records(CVORN_DLGx* command, const char* caption, const std::vector<CRecord*>& records,
                      CRecord** chosen, int flag);
