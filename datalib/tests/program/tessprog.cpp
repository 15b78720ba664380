// A program linked against TESSARO: it starts only when TESSARO does, and
// then says so on standard output.
#include "classlib.h"
#include "tessaro/tessaro.h"

#include <cstdio>

class CTessProgApp : public CWinApp {
public:
    BOOL InitInstance() override
    {
        std::printf("started, valid %d\n", GETVYNVALID());
        return FALSE;
    }
};

CTessProgApp theApp;
