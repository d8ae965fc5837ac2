/*
 * Keeps a view's two on/off display switches: cloning, profile storage, dialog rows and toggling.
 * duplicate() creates an object of the run-time class and fills it through the virtual copy(), so
 * a derived set can carry its own switches along. The static mp_Active is shared by all sets, and
 * the destructor is the one place here that clears it.
 */
#include "CVORN_DisplayOption.h"

#include "CVORN_DLGx.h"
#include "KTUI_profile.h"

IMPLEMENT_DYNCREATE(CVORN_DisplayOption, CObject)

CVORN_DisplayOption* CVORN_DisplayOption::mp_Active = nullptr;

namespace {

// An on/off switch kept as "%ld"; a stored text that is no number leaves it.
void load_switch(const char* section, const char* key, int& flag) {
    // "%ld" needs a long, so the number goes through a local instead of straight into the int.
    long value = flag;
    if (ini_read(section, key, "1", nullptr, "%ld", &value) == 1) flag = static_cast<int>(value);
}

}  // namespace

CVORN_DisplayOption::~CVORN_DisplayOption() {
    // Destroying a set that is not active, such as a duplicate, must leave the pointer alone.
    if (mp_Active == this) mp_Active = nullptr;
}

CVORN_DisplayOption* CVORN_DisplayOption::duplicate() {
    CObject* object = GetRuntimeClass()->CreateObject();
    auto* copy_of_this = dynamic_cast<CVORN_DisplayOption*>(object);
    // Null here means either that nothing was created or that the object is of another class;
    // deleting a null pointer does nothing.
    if (!copy_of_this) {
        delete object;
        return nullptr;
    }
    copy_of_this->copy(this);
    return copy_of_this;
}

void CVORN_DisplayOption::copy(CVORN_DisplayOption* other) {
    if (!other || other == this) return;
    mb_Item_Display = other->mb_Item_Display;
    mb_Rebar_Display = other->mb_Rebar_Display;
}

long CVORN_DisplayOption::profile_io(const char* section, long mode) {
    if (!section) return 0;
    if (mode == 0) {
        load_switch(section, "mbItem_Display", mb_Item_Display);
        load_switch(section, "mbRebar_Display", mb_Rebar_Display);
        return 1;
    }
    if (mode != 1) return 1;
    int ok = ini_write(section, "mbItem_Display", nullptr, "%ld", static_cast<long>(mb_Item_Display));
    // Both writes run even if the first fails, and a 0 from either one makes the result 0.
    ok &= ini_write(section, "mbRebar_Display", nullptr, "%ld", static_cast<long>(mb_Rebar_Display));
    return ok;
}

long CVORN_DisplayOption::edit_ui(CVORN_DLGx* dlg) {
    if (!dlg) return 0;
    dlg->dlg_item_group("0. 顯示");
    dlg->dlg_item_checkbox("0.1 顯示物件", mb_Item_Display, 1);
    dlg->dlg_item_checkbox("0.2 顯示配筋", mb_Rebar_Display, 1);
    // The group heading counts as a row: one heading plus two check boxes.
    return 3;
}

// Any non-zero value counts as shown, so a loaded 2 flips to 0 and then to 1.
void CVORN_DisplayOption::switch_item_display() { mb_Item_Display = mb_Item_Display ? 0 : 1; }

void CVORN_DisplayOption::switch_rebar_display() { mb_Rebar_Display = mb_Rebar_Display ? 0 : 1; }
