#pragma once
// std::function without the rest of <functional>. Most of our headers hold a
// callback and nothing else of <functional>, which in C++20 also brings in
// the searchers, the algorithms and the hash containers (about 13 000 lines
// in every source that includes them). libstdc++ keeps std::function in a
// header of its own; another library gets the whole of <functional>.
// A source that uses more of <functional> (std::bind, std::invoke, the
// function objects) includes <functional> itself.
#include <version>

#if defined(__GLIBCXX__) && __has_include(<bits/std_function.h>)
#include <bits/std_function.h>
#else
#include <functional>
#endif
