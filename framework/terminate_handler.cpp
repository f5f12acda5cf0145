// The Windows programs' terminate handler, linked into the program (with
// winmain.cpp, the object library framework_program) and into pwmctl.
// std::terminate ends a program after an exception nothing caught. The C++
// library's default handler first writes the exception's demangled type to
// stderr, which a GUI program does not have, and brings the whole demangler
// with it: about 46 KB, the largest single piece of the program. This one
// ends the program the same way, by abort(), and no more. The library calls
// its default handler by this name, so a definition in the program takes its
// place.
#include <cstdlib>
#include <exception>

namespace __gnu_cxx {

void __verbose_terminate_handler() { std::abort(); }

}  // namespace __gnu_cxx
