#pragma once
// Holds the tree's record-by-record upkeep off while many records go in or
// go away (a model read, freed or swapped), and puts the setting back when
// it goes, also when the work throws.
#include "CRecord.h"

class tree_sync_off {
public:
    tree_sync_off() : m_saved(CRecord::mbSync_Maintain_CTreeCtrlKT_Doc) {
        CRecord::mbSync_Maintain_CTreeCtrlKT_Doc = 0;
    }
    ~tree_sync_off() { CRecord::mbSync_Maintain_CTreeCtrlKT_Doc = m_saved; }
    tree_sync_off(const tree_sync_off&) = delete;
    tree_sync_off& operator=(const tree_sync_off&) = delete;

private:
    int m_saved;
};
