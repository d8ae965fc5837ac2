#pragma once
// std::unique_ptr and std::make_unique without the rest of <memory> (the
// shared pointers, allocators and raw-storage algorithms, about 7 000 lines
// in every source that includes them). A header that owns members through
// unique_ptr needs no more; a source that uses more includes <memory>
// itself. libstdc++ keeps unique_ptr in a header of its own; another
// library gets the whole of <memory>.
#include <version>

#if defined(__GLIBCXX__) && __has_include(<bits/unique_ptr.h>)
#include <bits/unique_ptr.h>
#else
#include <memory>
#endif
