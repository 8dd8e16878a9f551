# Warnings are errors everywhere in our own code. -Wnull-dereference is left
# out: at -O2 GCC 12 raises it inside the standard library's own headers.
add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
                    -Wcast-align -Woverloaded-virtual -Werror)
