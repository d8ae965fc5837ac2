#pragma once
// What the collections' context-menu commands read of their item and ask of
// the user, kept out of the collection's template bodies (CRecords_tree_impl.h)
// so that the message service and the key tables stay out of the sources
// that hold a collection.
class CString;
class CVORN_MenuItem;

// Whether the item's arguments ("key=value;...") hold confirm=yes.
bool menu_item_confirms(const CVORN_MenuItem& item);
// Asks a yes/no question: the answer (IDYES, IDNO).
int menu_ask_yes_no(const CString& question);
