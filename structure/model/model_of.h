#pragma once
// The model a record stands in, or the one a command works on, for code that
// only reads the model: it includes CKT_Model.h and this header, not the
// building's.
class CObject;
class CRecord;
class CKT_Model;

// The building the record stands in (its nearest building ancestor) as its
// model; null for no record or one outside a building.
CKT_Model* model_of(const CRecord* record);
inline CKT_Model* model_of(const CRecord& record) { return model_of(&record); }
// The document's database (a command's get_database()) as the model when it
// is a building; null otherwise.
CKT_Model* model_of_database(CObject* database);
