#pragma once
// How many threads the text model file writer formats its stories on. With
// 1 every story is formatted on the calling thread; the file written is the
// same byte for byte whatever the number.
int text_write_threads();
void set_text_write_threads(int threads);  // below 1 counts as 1
