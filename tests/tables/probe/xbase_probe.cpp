// libxbase64's reading and writing of NTX, for the interoperability tests.
// Built 32-bit: the library keeps page offsets in a C long and only works
// where that is 4 bytes.
//   xbase_probe walk T.DBF T.NTX          record numbers in the index's order
//   xbase_probe index T.DBF T.NTX EXPR    builds the index over the table
#include <xbase64/xbase64.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc < 4) return 64;
    xbXBase x;
    xbDbf d(&x);
    if (d.OpenDatabase(argv[2]) != XB_NO_ERROR) return 2;
    xbNtx i(&d);
    if (std::strcmp(argv[1], "walk") == 0) {
        if (i.OpenIndex(argv[3]) != XB_NO_ERROR) return 3;
        int rc = i.GetFirstKey();
        for (; rc == XB_NO_ERROR; rc = i.GetNextKey()) std::printf("%ld\n", (long)d.GetCurRecNo());
        return rc == XB_EOF ? 0 : 4;
    }
    if (std::strcmp(argv[1], "rwalk") == 0) {
        if (i.OpenIndex(argv[3]) != XB_NO_ERROR) return 3;
        int rc = i.GetLastKey();
        for (; rc == XB_NO_ERROR; rc = i.GetPrevKey()) std::printf("%ld\n", (long)d.GetCurRecNo());
        // It reports the start of the index as its end.
        return rc == XB_BOF || rc == XB_EOF ? 0 : 4;
    }
    if (std::strcmp(argv[1], "check") == 0) {
        if (i.OpenIndex(argv[3]) != XB_NO_ERROR) return 3;
        return i.CheckIndexIntegrity(0) == XB_NO_ERROR ? 0 : 7;
    }
    if (std::strcmp(argv[1], "index") == 0 && argc == 5) {
        if (i.CreateIndex(argv[3], argv[4], XB_NOT_UNIQUE, XB_OVERLAY) != XB_NO_ERROR) return 5;
        if (i.ReIndex() != XB_NO_ERROR) return 6;
        d.CloseDatabase();
        return 0;
    }
    return 64;
}
