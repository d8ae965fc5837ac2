#include "CKTUI_FilePath.h"

IMPLEMENT_DYNAMIC(CKTUI_FilePath, CObject)

CKTUI_FilePath* CKTUI_FilePath::find_in(const std::vector<CObject*>& objects) {
    for (CObject* o : objects)
        if (o && o->IsKindOf(RUNTIME_CLASS(CKTUI_FilePath))) return static_cast<CKTUI_FilePath*>(o);
    return nullptr;
}
