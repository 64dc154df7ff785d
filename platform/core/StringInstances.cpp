// The one instantiation of each string that String.h declares extern. It stands alone, outside the
// unity batches and without String.h: g++ leaves out of an explicit instantiation the inline
// members that its translation unit had already used under the extern declaration, and those
// would then be missing from every program.
#include <string>

template class std::basic_string<char16_t>;
template class std::basic_string<char>;
