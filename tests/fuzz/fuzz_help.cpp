// "help.txt", the help book: the pages are read as the help window reads them, then every
// page is drawn (texts through the shared text drawer, pictures at their offsets) and the
// book is paged past both ends as the window's buttons do.
// fuzz-dict: ini.dict
#include "FuzzSupport.h"
#include "screens/HelpWindow.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::UseRenderer();
    fuzzsupport::Input input(data, size);
    HelpBook book;
    book.Load(input.Write("fuzz/help.txt"));
    fuzzsupport::KeepLoadedPictures();
    book.mX = 100;
    book.mY = 50;
    for (int page = -1; page <= book.PageCount(); ++page) book.DrawPage(1.0f, page);
    return 0;
}
