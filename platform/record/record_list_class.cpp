// The stored class of a list of any records: a plot list in the building's
// "Else" is an item of a list, written by the archive as an object, and
// must read back as a list (its items after the record part), not as the
// plain record its run-time class names.
#include "CObject.h"
#include "CRecords.h"

namespace {

CObject* create_record_list() { return new CRecords<CRecord*>; }

const CRuntimeClass* record_class() { return RUNTIME_CLASS(CRecord); }

const CRuntimeClass g_record_list_class = {"CRecords<CRecord*>", static_cast<int>(sizeof(CRecords<CRecord*>)), 0,
                                           &create_record_list, &record_class};
const CRuntimeClassRegistrar g_record_list_registrar(&g_record_list_class);

}  // namespace

const CRuntimeClass* record_list_stored_class() { return &g_record_list_class; }
