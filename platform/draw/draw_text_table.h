#pragma once
// A table of texts laid out in display columns (lines "\n" apart, blanks
// aligning the columns), drawn into a drawing with its current attribute as
// one text per cell: each run of characters without a blank stands where its
// line puts it, the lines placed on (x, y) as one text of them would be (by
// the attribute's sizes and placement). No drawn text leans on blanks for its
// place, so every reader sets the columns where the table has them (readers
// drop or measure leading blanks each their own way).
class CKT_Draw;

void push_text_table(CKT_Draw& drawing, double x, double y, const char* text);
