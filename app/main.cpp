#include "boot.h"

// The program lives in horalto_core; calling into it here also keeps the
// linker from dropping that library, and with it the toolkit, whose static
// initialisers register the resources and tables.
int main(int argc, char* argv[])
{
    return qMain(argc, argv);
}
