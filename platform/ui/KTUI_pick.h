#pragma once
// A command's pick in a view: the records of the given classes (and their
// kinds) that lie under the mouse, through the pick tester the caller of
// the command's event installed (the view under the mouse, or a headless
// driver's). The first hit is taken; nothing hit is answered with a
// warning beep and null. The thread's selection rules are as they were
// afterwards.
#include <initializer_list>

#include "CObject.h"

class CRecord;

CRecord* KTUI_pick_first(CObject* root, std::initializer_list<const CRuntimeClass*> classes);
