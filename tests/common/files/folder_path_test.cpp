// Folder texts as settings hold them: one trailing separator, backslashes kept for a
// Windows server's folder.
#include "common/files/folder_path.h"

#include <gtest/gtest.h>

TEST(FolderPath, AddsTheFolderOwnSeparatorOnce)
{
    struct Caso {
        const char* pasta;
        const char* esperado;
    };
    const Caso casos[] = {
        {"/dados", "/dados/"},
        {"/dados/", "/dados/"},
        {"  /dados  ", "/dados/"},
        {"C:\\dados", "C:\\dados\\"},
        {"C:\\dados\\", "C:\\dados\\"},
        {"\\\\servidor\\carga", "\\\\servidor\\carga\\"},
        {"", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.pasta);
        EXPECT_EQ(FolderWithSeparator(QString::fromUtf8(c.pasta)), QString::fromUtf8(c.esperado));
    }
}
