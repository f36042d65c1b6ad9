// Built like the shipped exes (product compiler, -fstack-protector-strong,
// system/StackGuard.c): "smash" overruns a local buffer, which must end the
// process with STATUS_STACK_BUFFER_OVERRUN before the damaged frame returns.
#include <cstdio>
#include <cstring>

namespace {

__attribute__((noinline)) int Copy(const char* text, std::size_t length) {
    char buffer[16];
    std::memcpy(buffer, text, length);  // length may run past the buffer
    // The copy must stay whole: the buffer escapes.
    asm volatile("" : : "r"(buffer) : "memory");
    return buffer[0];
}

}  // namespace

int main(int argc, char** argv) {
    static const char text[64] = "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA";
    const bool smash = argc > 1 && std::strcmp(argv[1], "smash") == 0;
    volatile std::size_t length = smash ? sizeof text : 8;
    Copy(text, length);
    std::puts(smash ? "the damaged frame returned" : "intact");
    return smash ? 1 : 0;
}
