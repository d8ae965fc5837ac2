/*
 * Reaches the model by a null-guarded ancestor search from a record, or by a checked cast from a
 * database object.
 */
#include "model_of.h"

#include "CKT_Building.h"

CKT_Model* model_of(const CRecord* record) {
    return record ? static_cast<CKT_Model*>(record->get_ancestor(RUNTIME_CLASS(CKT_Building))) : nullptr;
}

CKT_Model* model_of_database(CObject* database) { return dynamic_cast<CKT_Model*>(database); }
