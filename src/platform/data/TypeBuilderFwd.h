#pragma once

namespace rk {

/// Declares the authored fields and bindable methods of T (platform/data/TypeBuilder.h). A
/// header that only declares `static void Describe(TypeBuilder<T>& t);` needs nothing more;
/// the .cpp file that defines it includes platform/data/TypeDescription.h.
template <class T>
class TypeBuilder;

} // namespace rk
