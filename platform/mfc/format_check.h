#pragma once
// Title and label formats come from the user's settings; before one is
// handed to Format it must take exactly the arguments the caller passes, or
// a bad setting would read arguments that are not there.

// Whether the printf format takes exactly the arguments named by kinds, in
// order: 's' a text, 'f' a double (%f, %e, %g, %a with or without 'l'). Flags,
// a width and a precision are accepted; '*', other conversions and other
// length modifiers are not. "%%" takes no argument.
bool format_takes(const char* format, const char* kinds);
