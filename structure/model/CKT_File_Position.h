#pragma once
// A position in an analysis program's text file: two 32-bit values (the
// line number and the entry within it, as the reader counts them) and the
// 64-bit byte offset of the line. All 0 until a reader sets them.
#include <cstdint>

class CKT_File_Position {
public:
    int32_t ml_Line = 0;
    int32_t ml_Entry = 0;
    int64_t ml_Offset = 0;
};
