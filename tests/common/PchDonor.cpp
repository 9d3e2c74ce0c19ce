// Compiles the tests' shared precompiled headers; the program itself does nothing.
