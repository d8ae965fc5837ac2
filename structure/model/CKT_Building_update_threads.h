#pragma once
// How many threads the building's update pass completes its members on.
// With 1 every member is completed on the calling thread, story after story;
// with more, stories that share nothing the pass changes are completed at
// once. The model completed is the same whatever the number. By default
// one a core, up to eight.
int update_threads();
void set_update_threads(int threads);  // below 1 counts as 1
