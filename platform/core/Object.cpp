/*
 * Turns a compiler's type name into readable text, or returns it unchanged when it cannot be
 * demangled.
 */
#include "platform/core/Object.h"

#include <cxxabi.h>

#include <cstdlib>

namespace platform {

std::string demangle(const char* name) {
    int status = 0;
    char* out = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string result = (status == 0 && out) ? out : name;
    std::free(out);
    return result;
}

}  // namespace platform
