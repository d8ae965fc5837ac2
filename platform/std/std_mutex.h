#pragma once
// std::mutex and std::lock_guard without the rest of <mutex> (the timed and
// recursive mutexes, std::call_once, std::scoped_lock and what they bring
// in). A header that holds a mutex member needs no more; a source that uses
// more includes <mutex> itself. libstdc++ keeps these two in a header of
// their own; another library gets the whole of <mutex>.
#include <version>

#if defined(__GLIBCXX__) && __has_include(<bits/std_mutex.h>)
#include <bits/std_mutex.h>
#else
#include <mutex>
#endif
