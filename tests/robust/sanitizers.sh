# Sourced by the robustness tests: how a program built with the sanitizers must behave under them. Any
# report ends it with a non-zero code; leaks count too, except those of the system libraries the program
# does not own (lsan.supp). A normal build ignores these variables.
export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
export LSAN_OPTIONS=suppressions=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
