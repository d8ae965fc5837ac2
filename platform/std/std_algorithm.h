#pragma once
// The algorithms on iterators (std::sort, std::find, std::lower_bound ...)
// without the ranges versions that <algorithm> also brings in since C++20
// (about 5 000 lines in every source that includes them). A source that
// uses std::ranges includes <algorithm> itself. libstdc++ keeps the classic
// algorithms in a header of their own; another library gets the whole of
// <algorithm>.
#include <version>

#if defined(__GLIBCXX__) && __has_include(<bits/stl_algo.h>)
#include <bits/stl_algo.h>
#else
#include <algorithm>
#endif
